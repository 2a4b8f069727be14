#include "ObjectsExtraction/Src/Pipeline/ObjectsExtractor.h"

#include "ObjectsExtraction/Src/BornDigital/XObjects.h"
#include "ObjectsExtraction/Src/Model/CallFrame.h"
#include "ObjectsExtraction/Src/Pipeline/XScaling.h"
#include "Toolset/Images/Regions.h"

namespace Pagora {

Korv::rational GetReductionScale(int level)
{
    static constexpr int MaxHalvings = 31;
    Korv::Assert(-MaxHalvings <= level && level <= MaxHalvings);
    if (level >= 0)
        return {1, int64_t{1} << level};
    return {int64_t{1} << -level, 1};
}

void CObjectsExtractor::ensureResolution()
{
    if (data.Resolution == NotComputed || data.ReductionLevel == NotComputed)
        CalculateWorkingResolution();
}

void CObjectsExtractor::ensurePageRect()
{
    if (data.PageRect.IsEmpty())
        CalculatePageRect();
}

void CObjectsExtractor::ensureWorkingImage()
{
    if (data.WorkingImage == nullptr)
        ExtractWorkingImage();
}

void CObjectsExtractor::ensureTransposedWorkingImage()
{
    if (data.TransposedWorkingImage == nullptr)
        ExtractTransposedWorkingImage();
}

void CObjectsExtractor::ensureInvertedZones()
{
    if (data.InvertedZones == nullptr)
        ExtractInvertedZones();
}

void CObjectsExtractor::ensureRasterObjects()
{
    if (data.RasterComponents == nullptr || data.RleImage == nullptr || data.InvertedZonesRleImage == nullptr)
        ExtractRasterObjects();
}

void CObjectsExtractor::ensureFastBlackSeparators()
{
    EnsureBlackSeparators(TBlackSeparatorsMode::Fast, TOrientation::Horizontal);
    EnsureBlackSeparators(TBlackSeparatorsMode::Fast, TOrientation::Vertical);
}

void CObjectsExtractor::ensureDottedSeparators()
{
    if (data.DottedSeparators.Horizontal == nullptr || data.DottedSeparators.Vertical == nullptr)
        ExtractDottedSeparators();
}

void CObjectsExtractor::ensureWordFragments(TOrientation orientation)
{
    if (data.WordFragments[orientation] == nullptr)
        ExtractWordFragments(orientation);
}

void CObjectsExtractor::ensureXWordFragments()
{
    if (data.XWordFragments.Horizontal == nullptr || data.XWordFragments.Vertical == nullptr)
        ExtractXWordFragments();
}

void CObjectsExtractor::ensureTextureAreas()
{
    if (data.TextureAreas == nullptr)
        ExtractTextureAreas();
}

void CObjectsExtractor::ensureGradientSeparators()
{
    if (data.GradientSeparators.Horizontal == nullptr || data.GradientSeparators.Vertical == nullptr)
        ExtractGradientSeparators();
}

void CObjectsExtractor::ensureWorkingImageComponents()
{
    if (data.WorkingImageRasterComponents == nullptr)
        ExtractRasterComponents();
}

void CObjectsExtractor::EnsureXObjects()
{
    if (data.XObjects == nullptr && data.Content != nullptr && !data.IsOnlyRasterInfo())
        ExtractXObjects();
}

void CObjectsExtractor::ExtractXObjects()
{
    const CStepFlag flag(*this, TExtractionStep::XObjects);
    makeXObjects(data.XObjects, data.XObjectsForXWords, false);
}

void CObjectsExtractor::ExtractXObjectsForXWords()
{
    const CStepFlag flag(*this, TExtractionStep::XObjectsForXWords);
    makeXObjects(data.XObjectsForXWords, data.XObjects, true);
}

// The set keeps its region, which is therefore made on the result heap. The extractors of born-digital objects need
// one also where the caller gave none, and it is the page image's rectangle cut to the caller's region: the content
// and the caller's region may both reach beyond the image, and what lies there is no object of the page. The caller's
// region alone would hand out annotations and drawings outside the image, in pixels that the page does not have.
void CObjectsExtractor::makeXObjects(
    Korv::CPtr<CXObjects>& target, const Korv::CPtr<CXObjects>& other, bool isForXWords)
{
    const Image::IImage& pageImage = Korv::NotNull(data.Page->GetPageImage());
    const int resolution = Image::GetImageResolution(pageImage);
    const TXFiltering filtering = isForXWords || data.IsOnlyXInfo() ? TXFiltering::Loose : TXFiltering::Strict;

    const CResultHeapSwitcher resultHeap;
    Korv::Assert(target == nullptr);
    // Sets that agree in their filtering hold the same objects; in OnlyXInfo both members are one object.
    if (other != nullptr && other->IsStrict() == (filtering == TXFiltering::Strict)) {
        target = other;
    } else {
        const Korv::CPtr<Image::IRegion> region = CreateRegionFromRect(Image::GetImageRect(pageImage));
        if (data.Region != nullptr)
            region->Intersect(*data.Region);
        const IPreprocessingImage& imageSet = Korv::NotNull(data.Page->GetImageSet());
        target = Korv::MakeObject<CXObjects>(Korv::NotNull(data.Content.Get()),
            Korv::NotNull(imageSet.GetContentConverter()), region.Get(), resolution, *data.Params, filtering);
    }
    target->SetMessageSink(dynamic_cast<IMessageSink*>(owner.GetSharedObject()));
}

const Image::IImage* CObjectsExtractor::firstWorkingImage() const
{
    if (data.ColorWorkingImage != nullptr)
        return data.ColorWorkingImage;
    if (data.GrayWorkingImage != nullptr)
        return data.GrayWorkingImage;
    return data.WorkingImage;
}

} // namespace Pagora
