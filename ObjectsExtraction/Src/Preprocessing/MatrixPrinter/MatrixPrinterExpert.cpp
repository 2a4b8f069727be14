/*
 * Narrows a page down to dot-matrix regions in steps of rising cost, and closes the dots of such
 * regions. ExtractRegions goes from components to crowded zones, from the page's words to rated
 * zones, and then compares those words with the words of the closed zones; it returns an empty
 * list as soon as a step finds nothing. ProcessImage takes nothing from that work but the regions,
 * and closes each with the length stored in it. The fast mode must be set before ExtractRegions,
 * since building the words reads it.
 */
#include "ObjectsExtraction/Src/Preprocessing/MatrixPrinter/MatrixPrinterExpert.h"

#include "ObjectsExtraction/Src/Classifiers/ObjectClassifier.h"
#include "ObjectsExtraction/Src/Model/PageRegions.h"
#include "ObjectsExtraction/Src/Preprocessing/MatrixPrinter/MatrixPrinterExtractor.h"
#include "ObjectsExtraction/Src/Preprocessing/RegionImageMerging.h"
#include "ObjectsExtraction/Src/Preprocessing/RegionsRework.h"
#include "ObjectsExtraction/Src/Text/ExactRegionCalculator.h"
#include "ObjectsExtraction/Src/Text/WordsBuilder.h"
#include "Toolset/Images/ImageFunctions.h"
#include "Toolset/Images/ImageTransforms.h"
#include "Toolset/Images/Regions.h"
#include "Toolset/Images/RleMorphology.h"

namespace Pagora {

namespace {

// Dots lie about a point apart.
constexpr CPoints ClosingLength{1};

} // namespace

CMatrixPrinterExpert::CMatrixPrinterExpert(const Image::IImage& image, TTextGraphicsType script) :
    CDebugInfoLogger(Image::GetImageResolution(image)), script(script), image(&image)
{}

Korv::CPtr<IMatrixPrinterRegions> CMatrixPrinterExpert::ExtractRegions(
    const Image::IRegion* processingRegion, bool skip) const
{
    const Korv::CPtr<IMatrixPrinterRegions> result = CreatePageRegions<IMatrixPrinterRegion>();
    if (skip)
        return result;
    const int resolution = Image::GetImageResolution(*image);
    // A point is 1/72 inch, so at 300 dpi gaps of about 4 pixels are closed.
    const int length = ClosingLength.ToPositivePixels(resolution);
    const CMatrixPrinterExtractor extractor(resolution, CSRect(Image::GetImageRect(*image)), processingRegion, script);

    const CComponentsWithRasters components = extractMatrixComponents(*image, true);
    const CMatrixPrinterExtractor::CComponentZones zones = extractor.BuildMatrixZones(components.Components);
    if (!zones.IsFound)
        return result;
    // Small zones are checked on their own before the words of the whole page are built.
    if (!zones.IsLarge && !verifySmallZones(extractor, *zones.Region, length))
        return result;
    // The reading before closing covers the whole page and not just the crowded zones, since
    // BuildZonesRegion rates a fresh grid.
    const CWordFragmentsList words = buildMatrixWords(*image, components);
    const Korv::CPtr<Image::IRegion> rated = extractor.BuildZonesRegion(words, *image);
    if (rated->IsEmpty())
        return result;
    // Everything outside the rated zones is whitened, so the second set of words comes from those
    // zones alone.
    const CMatrixPageWords closed = ExtractComponentsAndWords(*MaskImageOutsideRegion(*image, *rated, length), true);
    // The closed words go first and the open ones second. Both have the same type, so a swap would
    // compile and turn the comparison round.
    const Korv::CPtr<Image::IRegion> selected =
        selectMatrixRegions(extractor, *rated, closed.Words, words, zones.IsLarge);
    if (!selected->IsEmpty())
        fillMatrixPrinterRegions(*selected, length, *result);
    return result;
}

// Stores the closing length as PixelsPerPoint, from which ProcessImage takes it back, and 0 as
// inverted, which puts the region on its dark list.
void CMatrixPrinterExpert::fillMatrixPrinterRegions(
    const Image::IRegion& selected, int length, IMatrixPrinterRegions& regions)
{
    Korv::Assert(!selected.IsEmpty());
    for (const Korv::CPtr<Image::IRegion>& part : selected.GetConnectedParts()) {
        const Korv::CPtr<IMatrixPrinterRegion> region = CreatePageRegion<IMatrixPrinterRegion>();
        region->SetRegion(*part);
        region->SetInverted(0);
        region->SetPixelsPerPoint(length);
        AppendRegion(regions, region);
    }
}

// The ratio is halved before the extraction reads it. The one pass at the full ratio is the
// reading before closing in verifySmallZones.
CComponentsWithRasters CMatrixPrinterExpert::extractMatrixComponents(
    const Image::IImage& source, bool isAreaRatioHalved) const
{
    CRasterComponentsExtractor extractor(source);
    if (isAreaRatioHalved)
        extractor.Params.AreaRatio /= 2;
    return extractor.ExtractWithRasters();
}

// Builds the words, then their exact regions, then classifies them. The components must come from
// this same source, since the exact regions are calculated on the RLE image kept with them.
CWordFragmentsList CMatrixPrinterExpert::buildMatrixWords(
    const Image::IImage& source, const CComponentsWithRasters& components) const
{
    const int resolution = Image::GetImageResolution(source);
    const bool isCjk = IsCjkTextGraphicsType(script);
    CWordsBuilderingParams params;
    params.Resolution = resolution;
    params.TextGraphicsType = script;
    params.IsPhoto = IsPhotoImage(source);
    if (isCjk)
        params.MinFragmentHeight = CPoints{1};
    params.BuildLetters = isCjk;
    params.IsAggressiveMode = false;
    params.UseLowResClassifiers = isFastMode || isCjk;

    CWordFragmentsList words;
    BuildWordFragmentsFromNodes(CWordsBuilder(params), components.Components, words);
    CExactRegionCalculator(*components.RleImage).Calculate(words);
    if (!words.IsEmpty())
        CObjectClassifier(resolution, {.UseLowResClassifiers = params.UseLowResClassifiers}, script).Classify(words);
    return words;
}

CMatrixPageWords CMatrixPrinterExpert::ExtractComponentsAndWords(
    const Image::IImage& source, bool isAreaRatioHalved) const
{
    CMatrixPageWords page{.Components = extractMatrixComponents(source, isAreaRatioHalved)};
    page.Words = buildMatrixWords(source, page.Components);
    return page;
}

// Runs a trial on the page whitened outside the zones: its words as they are against its words
// after closing. A pass selects nothing yet, it lets ExtractRegions go on; a failure ends that
// with an empty result.
bool CMatrixPrinterExpert::verifySmallZones(
    const CMatrixPrinterExtractor& extractor, const Image::IRegion& zones, int length) const
{
    Korv::Assert(!zones.IsEmpty());
    const Korv::CPtr<const Image::IImage> masked = PaintWhiteOutsideRegion(*image, zones);
    const CMatrixPageWords before = ExtractComponentsAndWords(*masked, false);
    const CMatrixPageWords after = ExtractComponentsAndWords(*CloseImageInsideRegion(*masked, zones, length), true);
    return extractor.IsMatrixText(zones, TMatrixTextTest::LinesFound, after.Words, before.Words);
}

Korv::CPtr<Image::IRegion> CMatrixPrinterExpert::selectMatrixRegions(const CMatrixPrinterExtractor& extractor,
    const Image::IRegion& zones, const CWordFragmentsList& afterWords, const CWordFragmentsList& beforeWords,
    bool isLarge) const
{
    Korv::Assert(!zones.IsEmpty());
    const Korv::CPtr<Image::IRegion> result = CreateRegion();
    // The large parts are judged as a whole, the rest part by part.
    const CZoneParts parts = splitLargeZoneParts(zones);
    const Korv::CPtr<Image::IRegion> kept = keepMatrixTextParts(extractor, *parts.Rest, afterWords, beforeWords);
    // The flag tells of the crowded zones, not of these rated ones, so large parts can exist while
    // it is false. They are then judged only if some part of the rest has passed.
    if (kept->IsEmpty() && !isLarge)
        return result;
    result->Unite(*kept);
    if (!parts.Large->IsEmpty()
        && extractor.IsMatrixText(*parts.Large, TMatrixTextTest::WordGains, afterWords, beforeWords))
        result->Unite(*parts.Large);
    return result;
}

// Large and Rest do not overlap and together cover the zones. Two parts of 0.4 square inch make
// 0.8, so both go to Rest; three make 1.2 and stay in Large.
auto CMatrixPrinterExpert::splitLargeZoneParts(const Image::IRegion& zones) const -> CZoneParts
{
    const int resolution = Image::GetImageResolution(*image);
    CZoneParts parts{.Large = GetLargeRegionParts(zones, resolution), .Rest = zones.Clone()};
    parts.Rest->Subtract(*parts.Large);
    // Large parts that hold less than a square inch in all are judged with the rest.
    if (IsSmallerThanSquareInch(*parts.Large, resolution)) {
        parts.Rest->Unite(*parts.Large);
        parts.Large = CreateRegion();
    }
    return parts;
}

Korv::CPtr<Image::IRegion> CMatrixPrinterExpert::keepMatrixTextParts(const CMatrixPrinterExtractor& extractor,
    const Image::IRegion& region, const CWordFragmentsList& afterWords, const CWordFragmentsList& beforeWords) const
{
    const Korv::CPtr<Image::IRegion> kept = CreateRegion();
    for (const Korv::CPtr<Image::IRegion>& part : region.GetConnectedParts()) {
        if (extractor.IsMatrixText(*part, TMatrixTextTest::LinesFound, afterWords, beforeWords))
            kept->Unite(*part);
    }
    return kept;
}

Korv::CPtr<const Image::IImage> CMatrixPrinterExpert::ProcessImage(const IMatrixPrinterRegions& regions) const
{
    std::vector<const IMatrixPrinterRegion*> dark, light;
    for (const IMatrixPrinterRegion* region : regions.GetAll()) {
        Korv::Assert(region != nullptr);
        const int inverted = region->GetInverted();
        Korv::Assert(inverted == 0 || inverted == 1);
        (inverted == 0 ? dark : light).push_back(region);
    }
    for (std::vector<const IMatrixPrinterRegion*>* list : {&dark, &light}) {
        // The longest closing goes first because the first region decides an overlap. Regions of
        // equal length keep the order in which they were listed.
        std::ranges::stable_sort(*list, std::greater{}, &IMatrixPrinterRegion::GetPixelsPerPoint);
    }
    Korv::CPtr<const Image::IImage> result = image;
    if (!dark.empty())
        result = closeRegionsInOrder(*result, dark);
    // Works on the result of the dark pass. On the negative the light dots are black, so the same
    // closing joins them, and the second inversion turns the filled gaps white.
    if (!light.empty()) {
        // Light dots are joined on the negative.
        result = closeRegionsInOrder(*InvertImage(*result), light);
        result = InvertImage(*result);
    }
    return result;
}

Korv::CPtr<const Image::IImage> CMatrixPrinterExpert::closeRegionsInOrder(
    const Image::IImage& source, std::span<const IMatrixPrinterRegion* const> regions) const
{
    return ReworkRegionsInOrder(source, regions,
        [](const Image::IImage& current, const Image::IRegion& part, const IMatrixPrinterRegion& region) {
            return CloseImageInsideRegion(current, part, region.GetPixelsPerPoint());
        });
}

// Each pass is a dilation and an erosion by the same length. With length 4, four single dots at
// the corners of a square with gaps of 3 become two strokes of 5 pixels along the rows, and the
// column pass fills these to a block of 5 by 5.
Korv::CPtr<const Image::IImage> CloseImageInsideRegion(
    const Image::IImage& image, const Image::IRegion& region, int length)
{
    if (region.IsEmpty())
        return &image;
    // Without this whitening, dots outside the region could be bridged to dots inside it.
    const Korv::CPtr<const Image::IImage> inside = PaintWhiteOutsideRegion(image, region);
    const Korv::CPtr<const Image::IImage> rows = ErodeHorizontally(*DilateHorizontally(*inside, length), length);
    const Korv::CPtr<const Image::IImage> closed = ErodeVertically(*DilateVertically(*rows, length), length);
    // The closed image is white outside the region; the union brings the rest of the page back.
    return UniteRleImages(image, *closed);
}

// The union in CloseImageInsideRegion is taken here with the whitened image, so nothing black
// outside the region remains. An empty region gives the image back unwhitened.
Korv::CPtr<const Image::IImage> MaskImageOutsideRegion(
    const Image::IImage& image, const Image::IRegion& region, int length)
{
    if (region.IsEmpty())
        return &image;
    return CloseImageInsideRegion(*PaintWhiteOutsideRegion(image, region), region, length);
}

} // namespace Pagora
