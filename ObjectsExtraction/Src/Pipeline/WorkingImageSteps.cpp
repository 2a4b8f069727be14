// The working frame: the page halved while it is large and finely resolved, and the images that the steps share in it.
#include "Inc/Points.h"
#include "ObjectsExtraction/Src/Model/CallFrame.h"
#include "ObjectsExtraction/Src/Pipeline/ObjectsExtractor.h"
#include "ObjectsExtraction/Src/Pipeline/PageAreas.h"
#include "Toolset/Images/ImageFunctions.h"
#include "Toolset/Images/ImageMargins.h"
#include "Toolset/Images/ImageTransforms.h"
#include "Toolset/Images/Regions.h"
#include "Toolset/Images/RleMeasures.h"
#include "Toolset/Images/RleMorphology.h"

namespace Pagora {

namespace {

// A smaller page holds too little detail to lose any.
constexpr int MinReducedPageSide = 2048;
// The finest resolution that the steps work at, and the one of the fast mode.
constexpr int MaxWorkingResolution = 400;
constexpr int MaxFastWorkingResolution = 239;

// A page read from its born-digital content alone is kept at its own resolution, whatever its size.
bool isReductionAllowed(const IObjectsExtractionParams& params, Korv::CSize pageSize)
{
    return params.GetInfoProcessingMode() != TInfoProcessingMode::OnlyXInfo
        && std::max(pageSize.Width, pageSize.Height) >= MinReducedPageSide;
}

struct CWorkingFrame {
    int Resolution;
    int ReductionLevel;
};

// The first resolution, after no halving, one, two and so on, that is no finer than the limit. The resolution is
// halved as the image services halve the image.
CWorkingFrame reduceResolution(int pageResolution, int limit)
{
    for (int level = 0;; ++level) {
        const int resolution = ScaleLengthByPowerOfTwo(pageResolution, level);
        if (resolution <= limit)
            return {.Resolution = resolution, .ReductionLevel = level};
    }
}

// The page without black separators, with the inverted zones brought back as they look on the page.
Korv::CPtr<const Image::IImage> makePreparedImage(
    const CExtendedRleImage& page, const CExtendedRleImage& zonesImage, const CInvertedZones& zones)
{
    Korv::CPtr<const Image::IImage> prepared = &Korv::NotNull(page.GetImage());
    const int border = InvertedZoneBorder.ToPositivePixels(Image::GetImageResolution(*prepared));
    const Korv::CPtr<Image::IRegion> region = RegionOfInvertedZones(zones, border);
    region->Intersect(Image::GetImageRect(*prepared));
    if (!region->IsEmpty())
        prepared = UniteRleImages(*prepared, *InvertImage(Korv::NotNull(zonesImage.GetImage()), *region));
    return prepared;
}

} // namespace

void CObjectsExtractor::CalculateWorkingResolution()
{
    const CStepFlag flag(*this, TExtractionStep::WorkingResolution);
    // Every later step builds run-length lines of the page's width, so the page must fit into one.
    const Image::IImage& pageImage = Korv::NotNull(data.Page->GetPageImage());
    const Korv::CSize size = Image::GetImageSize(pageImage);
    Korv::Assert(0 < size.Width && size.Width <= MaxImageSide);
    Korv::Assert(0 < size.Height && size.Height <= MaxImageSide);
    const int pageResolution = Image::GetImageResolution(pageImage);

    CWorkingFrame frame{.Resolution = pageResolution, .ReductionLevel = 0};
    if (isReductionAllowed(*data.Params, size))
        frame = reduceResolution(
            pageResolution, data.Params->GetFastMode() ? MaxFastWorkingResolution : MaxWorkingResolution);

    const CResultHeapSwitcher resultHeap;
    Korv::Assert(data.Resolution == NotComputed);
    data.Resolution = frame.Resolution;
    Korv::Assert(data.ReductionLevel == NotComputed);
    data.ReductionLevel = frame.ReductionLevel;
}

void CObjectsExtractor::CalculatePageRect()
{
    const CStepFlag flag(*this, TExtractionStep::PageRect);
    const Image::IImage& pageImage = Korv::NotNull(data.Page->GetPageImage());
    ensureResolution();
    const CSRect rect = ScaleImageRectByPowerOfTwo(CSRect(Image::GetImageRect(pageImage)), data.ReductionLevel);

    const CResultHeapSwitcher resultHeap;
    Korv::Assert(data.PageRect.IsEmpty());
    data.PageRect = rect;
}

Korv::CPtr<const Image::IImage> CObjectsExtractor::scalePageImage(const Image::IImage& image) const
{
    const Korv::CPtr<Image::IRegion> outside = CreateRegion();
    if (data.Region != nullptr) {
        outside->SetRect(Image::GetImageRect(image));
        outside->Subtract(*data.Region);
    }
    const Korv::CPtr<const Image::IImage> painted = PaintWhiteUnlessEmpty(image, *outside);
    Korv::CPtr<const Image::IImage> scaled = ScaleImageByPowerOfTwo(*painted, data.ReductionLevel);

    const CSRect expectedRect = ScaleImageRectByPowerOfTwo(CSRect(Image::GetImageRect(image)), data.ReductionLevel);
    Korv::Assert(CSRect(Image::GetImageRect(*scaled)) == expectedRect);
    Korv::Assert(Image::GetImageResolution(*scaled)
        == ScaleLengthByPowerOfTwo(Image::GetImageResolution(image), data.ReductionLevel));
    return scaled;
}

void CObjectsExtractor::ExtractWorkingImage()
{
    const CStepFlag flag(*this, TExtractionStep::WorkingImage);
    ensureResolution();
    // The page may come without one, which nothing before this step would notice.
    const Image::IImage& bwImage = Korv::NotNull(data.Page->GetBWImage());
    const Korv::CPtr<const Image::IImage> scaled = scalePageImage(bwImage);

    const CResultHeapSwitcher resultHeap;
    Korv::Assert(data.WorkingImage == nullptr);
    data.WorkingImage = CopyImage(*scaled);
}

void CObjectsExtractor::ExtractTransposedWorkingImage()
{
    ensureWorkingImage();

    const CResultHeapSwitcher resultHeap;
    Korv::Assert(data.TransposedWorkingImage == nullptr);
    data.TransposedWorkingImage = TransposeBWImage(Korv::NotNull(data.WorkingImage.Get()));
}

void CObjectsExtractor::ExtractPreparedImage()
{
    const CStepFlag flag(*this, TExtractionStep::PreparedImage);
    ensureRasterObjects();
    ensureInvertedZones();
    const Korv::CPtr<const Image::IImage> prepared =
        makePreparedImage(*data.RleImage, *data.InvertedZonesRleImage, *data.InvertedZones);

    const CResultHeapSwitcher resultHeap;
    Korv::Assert(data.PreparedImage == nullptr);
    data.PreparedImage = CopyImage(*prepared);
}

void CObjectsExtractor::ExtractTransposedImage()
{
    if (data.PreparedImage == nullptr)
        ExtractPreparedImage();

    // The prepared image differs from the working image where black separators, inverted zones and specks were. When
    // the working image has been transposed already and those differences are few, as on most pages, only they are
    // transposed; on a page of noise, where the specks are most of the page, the prepared image itself is.
    constexpr int MaxDifferenceShare = 4;
    const Image::IImage* const transposedWorking = data.TransposedWorkingImage.Get();
    Korv::CPtr<const Image::IImage> transposedDifferences;
    if (transposedWorking != nullptr && data.WorkingImage->GetInfo() == data.PreparedImage->GetInfo()) {
        const Korv::CPtr<const Image::IImage> differences = XorRleImages(*data.PreparedImage, *data.WorkingImage);
        if (MaxDifferenceShare * CountBlackRuns(*differences) <= CountBlackRuns(*data.PreparedImage))
            transposedDifferences = TransposeBWImage(*differences);
    }

    const CResultHeapSwitcher resultHeap;
    Korv::Assert(data.TransposedImage == nullptr);
    data.TransposedImage = transposedDifferences != nullptr ? XorRleImages(*transposedWorking, *transposedDifferences)
                                                            : TransposeBWImage(*data.PreparedImage);
}

void CObjectsExtractor::EnsureColorWorkingImage()
{
    if (data.ColorWorkingImage == nullptr && data.Page->GetColorImage() != nullptr)
        ExtractColorWorkingImage();
}

void CObjectsExtractor::ExtractColorWorkingImage()
{
    const CStepFlag flag(*this, TExtractionStep::ColorWorkingImage);
    storeWorkingImage(Korv::NotNull(data.Page->GetColorImage()), data.ColorWorkingImage);
}

void CObjectsExtractor::storeWorkingImage(const Image::IImage& pageImage, Korv::CPtr<const Image::IImage>& member)
{
    ensureResolution();
    const Korv::CPtr<const Image::IImage> scaled = scalePageImage(pageImage);

    const CResultHeapSwitcher resultHeap;
    Korv::Assert(member == nullptr);
    member = CopyImage(*scaled);
}

} // namespace Pagora
