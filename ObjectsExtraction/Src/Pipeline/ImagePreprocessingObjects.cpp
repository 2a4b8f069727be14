/*
 * Answers the getters of the preprocessing result from what is stored, and calls the extractor for
 * what is missing or out of date. A region collection is null until its step has run or a stored
 * form has brought it. Each stored item marks the three image slots stale, and the extractor
 * clears the marks once it has dealt with them. An image is handed out as current only when the
 * regions are finished and its marks are gone.
 */
#include "ObjectsExtraction/Src/Pipeline/ImagePreprocessingObjects.h"

#include "ObjectsExtraction/Src/Model/CallFrame.h"
#include "ObjectsExtraction/Src/Model/PageRegions.h"
#include "Platform/Korv/Archive.h"
#include "Toolset/Images/ImageFunctions.h"

namespace Pagora {

namespace {

constexpr int StoredVersion = 0;

// The flag keeps null and empty apart: a null collection has its step run when it is asked for,
// while an empty one is a result and is not searched for again.
template<class Kind>
void storeRegions(Korv::CArchive& archive, IPageRegions<Kind>* regions)
{
    bool exists = regions != nullptr;
    archive.Serialize(exists);
    if (exists)
        regions->Serialize(archive);
}

// A null entry would reach the image repairs, which take every entry for a region.
template<class Kind>
Korv::CPtr<IPageRegions<Kind>> loadRegions(Korv::CArchive& archive)
{
    bool exists = false;
    archive.Serialize(exists);
    if (!exists)
        return nullptr;
    // The collection outlives the call as part of the result, so the switch comes before it is
    // made and covers what is allocated while it is read.
    const CResultHeapSwitcher resultHeap;
    Korv::CPtr<IPageRegions<Kind>> regions = CreatePageRegions<Kind>();
    regions->Serialize(archive);
    archive.Check(std::ranges::none_of(regions->GetAll(), [](const Kind* region) { return region == nullptr; }));
    return regions;
}

} // namespace

CImagePreprocessingObjects::CImagePreprocessingObjects(const IPreprocessingImage& source, const IXPageContent* content,
    const Image::IRegion* region, const IObjectsExtractionParams& params,
    const IImagePreprocessingObjectsExtractionParams& preprocessingParams) :
    source(&source),
    content(content), region(region), params(&params), preprocessingParams(&preprocessingParams),
    colorSlot(&source, &IPreprocessingImage::GetColorImage), graySlot(&source, &IPreprocessingImage::GetGrayImage),
    blackWhiteSlot(&source, &IPreprocessingImage::GetBWImage),
    gradientImagesSlot(&source, &IPreprocessingImage::GetGradientImages)
{
    const CApiCallFrame frame;
    // The extractor is declared before the slots and so is built before them; it can set them only
    // here, when all the members exist.
    extractor.SetImagesFromSource();
}

const Image::IImage* CImagePreprocessingObjects::GetColorImage()
{
    return preparedImage(colorSlot, &CImagePreprocessingObjectsExtractor::ExtractFirstImageOnDemand);
}

const Image::IImage* CImagePreprocessingObjects::GetGrayImage()
{
    return preparedImage(graySlot, &CImagePreprocessingObjectsExtractor::ExtractSecondImageOnDemand);
}

const Image::IImage* CImagePreprocessingObjects::GetBlackWhiteImage()
{
    return preparedImage(blackWhiteSlot, &CImagePreprocessingObjectsExtractor::ExtractThirdImageOnDemand);
}

const Image::IImage* CImagePreprocessingObjects::GetFirstImage()
{
    // The colour image is preferred, then the gray one, then the black and white one. No step is
    // run, so the image is the one that the slot holds at this moment.
    for (const CImageSlot* slot : imageSlots()) {
        if (const Image::IImage* image = slot->Get())
            return image;
    }
    return nullptr;
}

const IGradientImages* CImagePreprocessingObjects::GetGradientImages()
{
    if (gradientImagesSlot.Get() == nullptr)
        return nullptr;
    if (!IsCurrent(gradientImagesSlot))
        extractor.ExtractGradientImagesOnDemand();
    Korv::Assert(IsCurrent(gradientImagesSlot));
    return gradientImagesSlot.Get();
}

const ITextureRegions* CImagePreprocessingObjects::GetTextureRegions()
{
    return storedRegions(textureRegions, &CImagePreprocessingObjectsExtractor::ExtractTextureRegionsOnDemand);
}

const IGarbageRegions* CImagePreprocessingObjects::GetGarbageRegions()
{
    return storedRegions(garbageRegions, &CImagePreprocessingObjectsExtractor::ExtractGarbageRegionsOnDemand);
}

const IPorousTextRegions* CImagePreprocessingObjects::GetPorousTextRegions()
{
    return storedRegions(porousTextRegions, &CImagePreprocessingObjectsExtractor::ExtractPorousTextRegionsOnDemand);
}

const IMatrixPrinterRegions* CImagePreprocessingObjects::GetMatrixPrinterRegions()
{
    return storedRegions(
        matrixPrinterRegions, &CImagePreprocessingObjectsExtractor::ExtractMatrixPrinterRegionsOnDemand);
}

Image::CImageInfo CImagePreprocessingObjects::GetImageInfo()
{
    return Korv::NotNull(GetFirstAvailableImage(*source)).GetInfo();
}

Korv::rational CImagePreprocessingObjects::GetSkewAngle()
{
    // Asking for the angle alone still runs the steps of all the region kinds that are missing,
    // since the angle counts only once the regions are finished.
    if (!areRegionsFinished)
        extractor.FinishRegionsOnDemand();
    Korv::Assert(areRegionsFinished);
    return skewAngle;
}

void CImagePreprocessingObjects::Serialize(Korv::CArchive& archive)
{
    const CApiCallFrame frame;
    archive.SerializeVersion(StoredVersion);
    if (archive.IsLoading())
        return loadStoredForm(archive);

    storeRegions(archive, textureRegions.Get());
    storeRegions(archive, garbageRegions.Get());
    storeRegions(archive, porousTextRegions.Get());
    storeRegions(archive, matrixPrinterRegions.Get());
    // The angle is written only under this flag, and loading reads it under the same condition. A
    // change to the order or the conditions here must be made in loadStoredForm as well.
    bool isFinished = areRegionsFinished;
    archive.Serialize(isFinished);
    if (isFinished)
        archive.Serialize(skewAngle);
}

bool CImagePreprocessingObjects::IsCurrent(const CImageSlot& slot) const
{
    // Only the black and white image is repaired by regions, so it alone must wait for all four
    // kinds. The flag does not stand in for them, since a stored form brings the flag and the
    // collections separately.
    const bool needsAllRegions = &slot == &blackWhiteSlot;
    return areRegionsFinished && slot.StaleChanges().IsEmpty() && (!needsAllRegions || HasAllRegions());
}

bool CImagePreprocessingObjects::IsCurrent(const CGradientImagesSlot& slot) const
{
    // Nothing marks this slot stale, so the gradient images are current as soon as the regions are
    // finished.
    return areRegionsFinished && slot.StaleChanges().IsEmpty();
}

bool CImagePreprocessingObjects::HasAllRegions() const
{
    return textureRegions != nullptr && garbageRegions != nullptr && porousTextRegions != nullptr
        && matrixPrinterRegions != nullptr;
}

void CImagePreprocessingObjects::markStale(TPreprocessingItem change)
{
    // The colour and gray images get the marks of the regions too, though they take in only the
    // angle; the other marks are cleared when they are next prepared.
    for (CImageSlot* slot : imageSlots())
        slot->StaleChanges().Set(change);
}

const Image::IImage* CImagePreprocessingObjects::preparedImage(CImageSlot& slot, COnDemand onDemand)
{
    // A null slot is a form that the page does not have, and no search is run for it. Otherwise
    // the slot is read again after the step, which may have put another image in it.
    if (slot.Get() == nullptr)
        return nullptr;
    if (!IsCurrent(slot))
        (extractor.*onDemand)();
    Korv::Assert(IsCurrent(slot));
    return slot.Get();
}

template<class Kind>
const IPageRegions<Kind>* CImagePreprocessingObjects::storedRegions(
    const Korv::CPtr<IPageRegions<Kind>>& regions, COnDemand onDemand)
{
    // The reference is to the member that the step fills, so it shows the new collection after the
    // call; a pointer passed by value would still be null.
    if (regions == nullptr)
        (extractor.*onDemand)();
    return &Korv::NotNull(regions);
}

// Everything is read before anything changes, so that a damaged form leaves the result as it was.
void CImagePreprocessingObjects::loadStoredForm(Korv::CArchive& archive)
{
    // The reads follow the order in which Serialize writes: textures, garbage, porous text, matrix
    // printer text, then the flag and the angle.
    Korv::CPtr<ITextureRegions> loadedTextureRegions = loadRegions<ITextureRegion>(archive);
    Korv::CPtr<IGarbageRegions> loadedGarbageRegions = loadRegions<IGarbageRegion>(archive);
    Korv::CPtr<IPorousTextRegions> loadedPorousTextRegions = loadRegions<IPorousTextRegion>(archive);
    Korv::CPtr<IMatrixPrinterRegions> loadedMatrixPrinterRegions = loadRegions<IMatrixPrinterRegion>(archive);
    bool isFinished = false;
    archive.Serialize(isFinished);
    Korv::rational loadedAngle = 0;
    if (isFinished)
        archive.Serialize(loadedAngle);

    // Reset also clears the stale marks, so it must come before the marking below; the other way
    // round, the source's images would pass for repaired ones. The slots are then set for the
    // processing mode again, as in the constructor.
    for (CImageSlot* slot : imageSlots())
        slot->Reset();
    gradientImagesSlot.Reset();
    extractor.SetImagesFromSource();

    // Every image is the source's again, so each kind is to be worked in anew, whether or not it came with the form.
    textureRegions = std::move(loadedTextureRegions);
    garbageRegions = std::move(loadedGarbageRegions);
    porousTextRegions = std::move(loadedPorousTextRegions);
    matrixPrinterRegions = std::move(loadedMatrixPrinterRegions);
    for (const TPreprocessingItem change : {TPreprocessingItem::TextureRegions, TPreprocessingItem::GarbageRegions,
             TPreprocessingItem::PorousTextRegions, TPreprocessingItem::MatrixPrinterRegions})
        markStale(change);

    areRegionsFinished = isFinished;
    // A form stored before the regions were finished has no angle. The old value then stays, but
    // it is not handed out before FinishRegions has set a new one.
    if (isFinished) {
        skewAngle = loadedAngle;
        markStale(TPreprocessingItem::SkewAngle);
    }
}

Korv::CPtr<IImagePreprocessingObjects> MakeImagePreprocessingObjects(const IPreprocessingImage& source,
    const IXPageContent* content, const Image::IRegion* region, const IObjectsExtractionParams& params,
    const IImagePreprocessingObjectsExtractionParams& preprocessingParams)
{
    const CResultHeapSwitcher resultHeap;
    return Korv::MakeObject<CImagePreprocessingObjects>(source, content, region, params, preprocessingParams);
}

} // namespace Pagora
