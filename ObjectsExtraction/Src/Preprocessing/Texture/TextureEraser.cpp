#include "ObjectsExtraction/Src/Preprocessing/Texture/TextureEraser.h"

#include "ObjectsExtraction/Inc/ObjectsExtractionParams.h"
#include "ObjectsExtraction/Src/Preprocessing/RegionImageMerging.h"
#include "ObjectsExtraction/Src/Preprocessing/Texture/SmallBlackAreas.h"
#include "ObjectsExtraction/Src/Preprocessing/Texture/TextureAreaRemoval.h"
#include "ObjectsExtraction/Src/Preprocessing/Texture/TextureKind.h"
#include "Toolset/Images/ImageTransforms.h"
#include "Toolset/Images/Regions.h"
#include "Toolset/Images/RleMorphology.h"

#include <array>
#include <optional>

namespace Pagora {
namespace {

using CImagePtr = Korv::CPtr<const Image::IImage>;
using CRegionList = std::vector<const ITextureRegion*>;

// Strokes of 63 pixels and more are no texture and are not counted.
constexpr int StrokeLengthCells = 64;
// Of the scores of stroke lengths, those within four fifths of the best so far make a peak.
constexpr int PeakScoreNumerator = 4;
constexpr int PeakScoreDenominator = 5;
constexpr int MaxStrokeLengthPeak = StrokeLengthCells * PeakScoreNumerator / PeakScoreDenominator;

// What is left of a fine pattern after erasing may be clean dots, which are print of a kind, not text.
constexpr CPoints MaxDotTestAreaSize{50};
constexpr CPoints MaxDotExtent{5};

struct CErasureContext {
    bool IsAggressiveMode = false;
};

Korv::CRect imageRectOf(const Image::IImage& image)
{
    return {0, 0, image.GetWidth(), image.GetHeight()};
}

// The image's strokes inside the region's copy cut to the image, one line at a time.
template<class Visitor>
void forEachStrokeInRegion(const Image::IImage& image, const ITextureRegion& region, Visitor&& visit)
{
    const Image::CRleImageReader reader(image);
    const auto inside = [&]() -> Korv::CPtr<Image::IRegion> {
        if (region.IsRectangular())
            return CreateRegionFromRect(region.GetRect().ToRect() & imageRectOf(image));
        return IntersectRegions(*region.GetRegion(), *CreateRegionFromRect(imageRectOf(image)));
    }();
    const Korv::CRect bounds = inside->GetBoundingRect();
    Korv::Assert(!bounds.IsEmpty());
    CRleLineBuffer mask;
    CRleLineBuffer common;
    for (int y = bounds.Top; y < bounds.Bottom; ++y) {
        IntersectRleLines(reader.Line(y), inside->GetRleLine(y, mask), common);
        visit(y, common.Line());
    }
}

std::array<int, StrokeLengthCells> buildStrokeLengthHistogram(const Image::IImage& image, const ITextureRegion& region)
{
    std::array<int, StrokeLengthCells> histogram{};
    forEachStrokeInRegion(image, region, [&histogram](int /*y*/, CRleLine line) {
        for (const CRleStroke stroke : line) {
            if (stroke.Length() < StrokeLengthCells - 1)
                ++histogram[stroke.Length()];
        }
    });
    return histogram;
}

// The last stroke length whose score comes within four fifths of the running maximum.
int findStrokeLengthPeak(std::span<const int> histogram, int lengthLimit)
{
    int peak = 0;
    int64_t best = 0;
    for (int length = 1; length < lengthLimit; ++length) {
        const int64_t score =
            3 * int64_t{histogram[length]} + (length < StrokeLengthCells - 1 ? histogram[length + 1] : 0);
        best = std::max(best, score);
        if (PeakScoreNumerator * best < PeakScoreDenominator * score)
            peak = length;
    }
    return peak;
}

// After erasing, the dominant length of the strokes left inside the region must be at least the threshold: the
// strokes of text, not the crumbs of a pattern.
bool isErasureAccepted(const Image::IImage& image, const ITextureRegion& region, int threshold)
{
    const auto histogram = buildStrokeLengthHistogram(image, region);
    int64_t mass = 0;
    int64_t moment = 0;
    for (int length = 0; length < StrokeLengthCells; ++length) {
        mass += histogram[length];
        moment += int64_t{length} * histogram[length];
    }
    if (mass == 0)
        return true;
    const int64_t mean = (2 * moment + mass) / (2 * mass);
    const int lengthLimit = static_cast<int>(std::min<int64_t>(3 * mean / 2, StrokeLengthCells));
    return std::min(MaxStrokeLengthPeak, findStrokeLengthPeak(histogram, lengthLimit)) >= threshold;
}

// Whether what is left in the region is mostly dots, by the extent of its 4-connected areas.
bool isDotLike(const CErasureContext& context, const Image::IImage& image, const ITextureRegion& region)
{
    const int resolution = Image::GetImageResolution(image.GetInfo());
    const int maxAreaSize = MaxDotTestAreaSize.ToPositivePixels(resolution);
    CSmallConnectedBlackAreasPropertiesCalculator calculator(
        {.MaxPixelCount = maxAreaSize, .MaxExtent = maxAreaSize, .SinglePixelsCount = false}, context.IsAggressiveMode);

    const CConnected4TextureChecker checker;
    std::optional<CBlackAreasExtractor> extractor;
    const auto handOver = [&calculator](const CBlackAreasList& areas) { calculator.ProcessFinishedAreas(areas); };
    forEachStrokeInRegion(image, region, [&](int y, CRleLine line) {
        if (!extractor.has_value())
            extractor.emplace(checker, TLineKeeping::None, y);
        extractor->AddLine(line);
        if (y % CBlackAreasExtractor::LinesBetweenFinishing == 0)
            extractor->FinishUnreferencedAreas(handOver);
    });
    extractor->FinishAllAreas(handOver);
    return calculator.FindMainPeakEnd(calculator.ExtentHistogram(), true) < MaxDotExtent.ToPositivePixels(resolution);
}

CImagePtr replaceImageInRegion(const ITextureRegion& region, const Image::IImage& inside, const Image::IImage& outside)
{
    if (region.IsRectangular())
        return MergeImagesByRect(region.GetRect(), inside, outside);
    return MergeImagesByRegion(*region.GetRegion(), inside, outside);
}

// A group's image, white outside the union of its regions and eroded there by a distance. It stays white outside
// the union, since erosion takes only black away, so the eroded image needs no merging back into the union.
struct CErodedGroup {
    Korv::CPtr<const Image::IRegion> United;
    CInterval Rows;
    CImagePtr Work;
    int Erosion = 0;
};

CErodedGroup paintGroup(const Image::IImage& image, const CRegionList& regions)
{
    Korv::Assert(!regions.empty());
    const auto united = regions.front()->GetRegion()->Clone();
    for (size_t i = 1; i < regions.size(); ++i)
        united->Unite(*regions[i]->GetRegion());
    united->Intersect(imageRectOf(image));
    const Korv::CRect bounds = united->GetBoundingRect();
    return {.United = united, .Rows = {bounds.Top, bounds.Bottom}, .Work = PaintWhiteOutsideRegion(image, *united)};
}

// Eroding by one distance and then by another is eroding by their sum, along and across alike, and the two
// directions may go in either order; so a group eroded by less is a step on the way to one eroded by more.
CErodedGroup erodeInRegion(const CErodedGroup& group, int distance)
{
    Korv::Assert(distance >= 0);
    CErodedGroup result = group;
    if (distance > 0) {
        result.Work = ErodeVerticallyInRange(
            *ErodeHorizontally(*group.Work, distance), group.Rows.Begin, group.Rows.End, distance);
        result.Erosion += distance;
    }
    return result;
}

// The group's erosion undone on an image of it. The black that spills out of the union is for the caller to drop.
CImagePtr dilateInRegion(const CErodedGroup& group, const Image::IImage& image)
{
    if (group.Erosion == 0)
        return &image;
    return DilateVerticallyInRange(
        *DilateHorizontally(image, group.Erosion), group.Rows.Begin, group.Rows.End, group.Erosion);
}

// Hairlines and lone pixels would tie the elements together, or be taken for strokes. Only black goes, so the image
// stays white outside the union.
CImagePtr removeIsolatedPixelsInRegion(const CErodedGroup& group)
{
    return RemoveVerticallyIsolatedPixels(*RemoveShortStrokes(*group.Work, 1));
}

// Eroded first, and dilated back after erasing, so that a fine pattern falls apart into elements. The dilated black
// that spills out of the union goes in the final merge, which takes only the union from the work image.
CImagePtr eraseTexturesInErodedGroup(const Image::IImage& image, const CRegionList& regions, const CErodedGroup& group)
{
    const CImagePtr erased =
        EraseTextureAreas(*removeIsolatedPixelsInRegion(group), regions, CStrongConnectedTextureChecker());
    return MergeImagesByRegion(*group.United, *dilateInRegion(group, *erased), image);
}

CImagePtr eraseTexturesInRegions(const Image::IImage& image, const CRegionList& regions, int erosion)
{
    if (regions.empty())
        return &image;
    return eraseTexturesInErodedGroup(image, regions, erodeInRegion(paintGroup(image, regions), erosion));
}

// Without painting and erosion, with areas that hold together through single pixels. A threshold of -1 takes the
// result as it is.
CImagePtr eraseTexturesWith4Connectivity(const Image::IImage& image, const CRegionList& regions, int threshold)
{
    const CImagePtr erased = EraseTextureAreas(image, regions, CConnected4TextureChecker());
    if (threshold == -1)
        return erased;
    CImagePtr result = &image;
    for (const ITextureRegion* region : regions) {
        if (isErasureAccepted(*erased, *region, threshold))
            result = replaceImageInRegion(*region, *erased, *result);
    }
    return result;
}

// Clean dots that an erosion by two pixels leaves looking wrong are tried again with one.
constexpr int CleanDotsFallbackErosion = 1;

// How hard each kind is rubbed first, what the result must pass, and what is done where it fails.
struct CKindStrategy {
    int Erosion = 0;
    int MinStrokeLengthPeak = 0;
    bool RejectsDots = false;
};

CImagePtr eraseKind(
    const CErasureContext& context, TTextureKind kind, const Image::IImage& image, const CRegionList& regions)
{
    static constexpr std::array<CKindStrategy, ITextureRegion::KindCount> Strategies{{
        {.Erosion = 0, .MinStrokeLengthPeak = 4},
        {.Erosion = 0, .MinStrokeLengthPeak = 4},
        {.Erosion = 1, .MinStrokeLengthPeak = 4},
        {.Erosion = 2, .MinStrokeLengthPeak = 5, .RejectsDots = true},
    }};
    if (regions.empty())
        return &image;
    const CKindStrategy& strategy = Strategies[static_cast<int>(kind)];

    // The clean dots' fallback erodes by less, and its group is kept from the way to the first erosion: when every
    // region fails on the unchanged image, the fallback works on the same image and the same union.
    CErodedGroup group = paintGroup(image, regions);
    std::optional<CErodedGroup> gentler;
    if (kind == TTextureKind::CleanDots) {
        group = erodeInRegion(group, CleanDotsFallbackErosion);
        gentler = group;
    }
    group = erodeInRegion(group, strategy.Erosion - group.Erosion);
    const CImagePtr erased = eraseTexturesInErodedGroup(image, regions, group);
    group = {};
    CImagePtr result = &image;
    CRegionList failed;
    for (const ITextureRegion* region : regions) {
        const bool isAccepted = isErasureAccepted(*erased, *region, strategy.MinStrokeLengthPeak)
            && !(strategy.RejectsDots && isDotLike(context, *erased, *region));
        if (isAccepted) {
            result = replaceImageInRegion(*region, *erased, *result);
            // The fallback now runs on another image, and its group would not be this one.
            gentler.reset();
        } else {
            failed.push_back(region);
        }
    }
    if (failed.empty())
        return result;
    switch (kind) {
    case TTextureKind::CleanDots:
        // Kept only while no region passed: the fallback's image and union are then those of the first erasure.
        if (gentler.has_value())
            return eraseTexturesInErodedGroup(image, regions, *gentler);
        return eraseTexturesInRegions(*result, failed, CleanDotsFallbackErosion);
    case TTextureKind::Fine:
        return eraseTexturesInRegions(*result, failed, 0);
    case TTextureKind::CoarseTouching:
        return eraseTexturesWith4Connectivity(*result, failed, -1);
    case TTextureKind::Coarse:
        return eraseTexturesWith4Connectivity(*result, failed, 2);
    }
    Korv::GenerateInternalError();
}

// The finest kinds go first, each on the result of the one before.
CImagePtr eraseTextureGroup(const CErasureContext& context, const Image::IImage& image, const CRegionList& regions)
{
    std::array<CRegionList, ITextureRegion::KindCount> byKind;
    for (const ITextureRegion* region : regions)
        byKind[static_cast<int>(GetTextureKind(*region))].push_back(region);

    CImagePtr result = &image;
    for (int kind = ITextureRegion::KindCount - 1; kind >= 0; --kind)
        result = eraseKind(context, static_cast<TTextureKind>(kind), *result, byKind[kind]);
    return result;
}

CImagePtr runTextureErasure(const CErasureContext& context, const Image::IImage& image, const ITextureRegions& regions)
{
    const Korv::CRect imageRect = imageRectOf(image);
    std::array<CRegionList, 2> byPolarity;
    for (const ITextureRegion* entry : regions.GetAll()) {
        const ITextureRegion& region = Korv::NotNull(entry);
        if (!region.GetRect().ToRect().Intersects(imageRect))
            continue;
        if (!region.IsRectangular() && !region.GetRegion()->Intersects(imageRect))
            continue;
        const int inverted = region.GetInverted();
        Korv::Assert(inverted == 0 || inverted == 1);
        byPolarity[inverted].push_back(&region);
    }

    CImagePtr result = &image;
    if (!byPolarity[0].empty())
        result = eraseTextureGroup(context, *result, byPolarity[0]);
    if (!byPolarity[1].empty()) {
        // A light pattern on a dark ground is erased as a dark one on the inverted page: its pixels become black.
        const auto whole = CreateRegionFromRect(imageRect);
        result = InvertImage(*result, *whole);
        result = eraseTextureGroup(context, *result, byPolarity[1]);
        result = InvertImage(*result, *whole);
    }
    return result;
}

} // namespace

Korv::CPtr<const Image::IImage> EraseTextureRegions(
    const IObjectsExtractionParams& params, const Image::IImage& image, const ITextureRegions& regions)
{
    if (regions.GetCount() == 0)
        return &image;
    return runTextureErasure({.IsAggressiveMode = params.GetAggressiveTextExtraction()}, image, regions);
}

} // namespace Pagora
