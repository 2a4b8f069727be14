/*
 * Finds the regions that image cleaning treats apart, adds those known in advance, and works them
 * into the page images. A getter of the result comes in through an on-demand method, which opens
 * the frame of the call; the steps then run each other through ensureRegions until all that they
 * build on is stored. Slots, collections and the angle are all kept in the owner. The search order
 * is porous text, textures, garbage, matrix printer text, and each search sees the black and white
 * image with the earlier finds already worked in.
 */
#include "ObjectsExtraction/Src/Pipeline/ImagePreprocessingObjectsExtractor.h"

#include "ObjectsExtraction/Src/Model/CallFrame.h"
#include "ObjectsExtraction/Src/Model/Lists.h"
#include "ObjectsExtraction/Src/Model/PageRegions.h"
#include "ObjectsExtraction/Src/Pipeline/ImagePreprocessingObjects.h"
#include "ObjectsExtraction/Src/Preprocessing/GarbageExpert.h"
#include "ObjectsExtraction/Src/Preprocessing/MatrixPrinter/MatrixPrinterExpert.h"
#include "ObjectsExtraction/Src/Preprocessing/Porous/PorousTextExpert.h"
#include "ObjectsExtraction/Src/Preprocessing/Texture/TextureEraser.h"
#include "ObjectsExtraction/Src/Preprocessing/Texture/TextureExtractor.h"
#include "ObjectsExtraction/Src/Preprocessing/Texture/TextureKind.h"
#include "ObjectsExtraction/Src/Zones/InvertedZonesExtractor.h"
#include "Platform/Objects/Areas.h"
#include "Platform/Objects/GradientRleImage.h"
#include "Toolset/Images/ImageFunctions.h"
#include "Toolset/Images/ImageTransforms.h"
#include "Toolset/Images/Regions.h"
#include "Toolset/Statistics/NumericalTools.h"
#include "Toolset/Structures/BitFlagSwitcher.h"

namespace Pagora {

namespace {

using TItem = TPreprocessingItem;

// A step holds one as a named local, so that the switch of its bit in runningSteps lasts until the
// step returns or throws. The base is private, which leaves a step nothing to do with it but make
// it.
class CStepFlag : CBitFlagSwitcher<static_cast<int>(TItem::Count), TItem> {
public:
    using CBitFlagSwitcher::CBitFlagSwitcher;
};

// The margin around the textures of dark grounds within which their inverted zones are looked for.
constexpr int InvertedTextureMarginPoints = 10;
// A zone above this quality is sure enough to cut a texture back.
constexpr int MinTrimmingZoneQuality = 819;

// Ties a kind of region to its stale mark at compile time. The last branch takes whatever type is
// left, so a new kind needs a branch of its own before it.
template<class Kind>
constexpr TItem itemOf()
{
    if constexpr (std::same_as<Kind, ITextureRegion>)
        return TItem::TextureRegions;
    else if constexpr (std::same_as<Kind, IGarbageRegion>)
        return TItem::GarbageRegions;
    else if constexpr (std::same_as<Kind, IPorousTextRegion>)
        return TItem::PorousTextRegions;
    else
        return TItem::MatrixPrinterRegions;
}

// Whether a stored collection can be worked into an image: its regions must be sound and of a known polarity, and a
// texture must say how it is to be erased.
template<class Kind>
bool isStorable(const IPageRegions<Kind>& regions)
{
    return AreRegionsValid(regions) && std::ranges::all_of(regions.GetAll(), [](const Kind* region) {
        if constexpr (std::same_as<Kind, ITextureRegion>) {
            if (region->GetKind() == -1)
                return false;
        }
        return region->GetInverted() != -1;
    });
}

// The textures of the inverted pass that mark a dark ground with light text on it.
bool isCleanDots(const ITextureRegion& texture)
{
    return texture.GetKind() == static_cast<int>(TTextureKind::CleanDots);
}

// The weight of the inverted zones in the region: the pixels that each zone shares with it, counted by the square of
// the zone's quality, so that doubtful zones hardly count.
int64_t weightedInvertedZoneCoverage(const CInvertedZones& zones, const Image::IRegion& region)
{
    int64_t weight = 0;
    // The zones are looked up by rectangle, so one may come up that shares no pixel with the
    // region; its overlap of 0 adds nothing.
    for (const CInvertedZone* zone : zones.GetNearbyRectObjects(CSRect(region.GetBoundingRect()))) {
        const int64_t overlap = Korv::NotNull(zone->GetRegion()).GetAreaInside(region);
        Korv::Assert(overlap >= 0);
        const int64_t quality = zone->Quality();
        // The square is divided by 1024: a quality of 819 gives 670761 >> 10 = 655, while 512
        // gives 262144 >> 10 = 256, so half the quality counts for about a quarter.
        const int64_t squaredQuality = (quality * quality) >> 10;
        // Zones are added one by one and not united first, so a pixel that lies in two zones
        // counts for both.
        weight +=
            RoundHalfAwayFromZero(static_cast<double>(overlap) * static_cast<double>(squaredQuality) / CQuality::Scale);
    }
    return weight;
}

// Cuts the sure zones out of a clone and gives it to the texture at the end. The caller has
// already deleted the textures that the zones outweigh, so part of the region is expected to be
// left, and the assertions hold it to that.
void trimTextureRegionByInvertedZones(ITextureRegion& texture, const CInvertedZones& zones)
{
    const Korv::CPtr<Image::IRegion> kept = Korv::NotNull(texture.GetRegion()).Clone();
    for (const CInvertedZone* zone : zones.GetNearbyRectObjects(CSRect(kept->GetBoundingRect()))) {
        if (zone->Quality() > MinTrimmingZoneQuality)
            kept->Subtract(Korv::NotNull(zone->GetRegion()));
    }
    Korv::Assert(!kept->IsEmpty());
    texture.SetRegion(*kept);
    Korv::Assert(IsRegionValid(texture));
}

// Only the boxes around the grounds of clean dots, with a margin, keep their pixels.
Korv::CPtr<const Image::IImage> maskOutsideTextureBoxes(const Image::IImage& image, const ITextureRegions& inverted)
{
    const Korv::CPtr<Image::IRegion> textures = CreateRegion();
    for (const ITextureRegion* texture : inverted.GetAll()) {
        if (isCleanDots(*texture))
            textures->Unite(Korv::NotNull(texture->GetRegion()));
    }
    // The margin turns points, 72 to the inch, into pixels: a resolution of 300 gives 300 * 10 /
    // 72 = 41. At a resolution of 7 or less the division gives 0, and the lower bound still leaves
    // one pixel.
    const int margin = std::max(1, Image::GetImageResolution(image) * InvertedTextureMarginPoints / 72);
    // The growth comes before the split into parts, so textures whose margins meet share one box,
    // and the ground between them is kept as well.
    textures->Grow(margin, margin);
    const Korv::CPtr<Image::IRegion> outside = CreateRegionFromRect(Image::GetImageRect(image));
    for (const Korv::CPtr<Image::IRegion>& part : textures->GetConnectedParts())
        outside->Subtract(part->GetBoundingRect());
    return PaintRegions(image, *outside, Image::WhiteColor);
}

// The colour and gray images take no region repair; they only follow the skew angle.
void prepareImageForAngle(CImagePreprocessingObjects::CImageSlot& slot, Korv::rational angle)
{
    CPreprocessingChanges& stale = slot.StaleChanges();
    const Image::IImage* original = slot.Get();
    if (stale.Has(TItem::SkewAngle) && original != nullptr) {
        const Korv::CPtr<const Image::IImage> rotated =
            CImagePreprocessingObjectsExtractor::RotateBySkewAngle(*original, angle);
        // For an angle of zero the very same image comes back, so comparing the pointers tells
        // whether there is anything to store. An image that did not change leaves the slot as it
        // is, without a copy.
        if (rotated != original) {
            const CResultHeapSwitcher resultHeap;
            // The slot outlives the call, while the rotated image was made before the switch to
            // the result heap; hence the copy.
            slot.Set(CopyImage(*rotated));
        }
    }
    // The marks of the regions go together with that of the angle, since they change nothing here.
    // If the rotation or the copy throws, this line is not reached and the marks stay for another
    // try.
    stale.Clear();
}

} // namespace

// The first, second and third image are the colour, the gray and the black and white one, each
// checked against its own slot.
void CImagePreprocessingObjectsExtractor::ExtractFirstImageOnDemand()
{
    onDemand(owner.IsCurrent(owner.colorSlot), [&] { ExtractColorImage(); });
}

void CImagePreprocessingObjectsExtractor::ExtractSecondImageOnDemand()
{
    onDemand(owner.IsCurrent(owner.graySlot), [&] { ExtractGrayImage(); });
}

void CImagePreprocessingObjectsExtractor::ExtractThirdImageOnDemand()
{
    onDemand(owner.IsCurrent(owner.blackWhiteSlot), [&] { ExtractBlackWhiteImage(); });
}

void CImagePreprocessingObjectsExtractor::ExtractGradientImagesOnDemand()
{
    onDemand(owner.IsCurrent(owner.gradientImagesSlot), [&] { ExtractGradientImages(); });
}

void CImagePreprocessingObjectsExtractor::ExtractTextureRegionsOnDemand()
{
    onDemand(owner.textureRegions != nullptr, [&] { ExtractTextureRegions(); });
}

void CImagePreprocessingObjectsExtractor::ExtractGarbageRegionsOnDemand()
{
    onDemand(owner.garbageRegions != nullptr, [&] { ExtractGarbageRegions(); });
}

void CImagePreprocessingObjectsExtractor::ExtractPorousTextRegionsOnDemand()
{
    onDemand(owner.porousTextRegions != nullptr, [&] { ExtractPorousTextRegions(); });
}

void CImagePreprocessingObjectsExtractor::ExtractMatrixPrinterRegionsOnDemand()
{
    onDemand(owner.matrixPrinterRegions != nullptr, [&] { ExtractMatrixPrinterRegions(); });
}

void CImagePreprocessingObjectsExtractor::FinishRegionsOnDemand()
{
    onDemand(owner.areRegionsFinished, [&] { FinishRegions(); });
}

// The one frame covers the operation and every step that it runs in turn, since steps call the
// extracting methods directly and do not come back through here. Callers ask only for what is not
// done yet, and the assertion stops a second run before it could change anything.
template<class Operation>
void CImagePreprocessingObjectsExtractor::onDemand(bool isDone, Operation&& operation)
{
    const CApiCallFrame frame;
    Korv::Assert(!isDone);
    operation();
}

// Porous text is searched for on the page as it came, and repaired before anything else is looked for.
void CImagePreprocessingObjectsExtractor::ExtractTextureRegions()
{
    const CStepFlag flag(runningSteps, TItem::TextureRegions);
    ensureRegions<IPorousTextRegion>();
    extractRegions<ITextureRegion>();
}

void CImagePreprocessingObjectsExtractor::ExtractGarbageRegions()
{
    const CStepFlag flag(runningSteps, TItem::GarbageRegions);
    // The texture step sees to porous text by itself, but the collections of a stored form are
    // read one by one, so textures being there does not show that porous text is there too.
    ensureRegions<IPorousTextRegion>();
    ensureRegions<ITextureRegion>();
    extractRegions<IGarbageRegion>();
}

void CImagePreprocessingObjectsExtractor::ExtractPorousTextRegions()
{
    const CStepFlag flag(runningSteps, TItem::PorousTextRegions);
    extractRegions<IPorousTextRegion>();
}

// Dots are joined last, on a page without textures and specks, which would otherwise be joined with them.
void CImagePreprocessingObjectsExtractor::ExtractMatrixPrinterRegions()
{
    const CStepFlag flag(runningSteps, TItem::MatrixPrinterRegions);
    // The calls follow the order of the search: the texture step brings in porous text first, so
    // on a fresh result the third call finds it there already.
    ensureRegions<ITextureRegion>();
    ensureRegions<IGarbageRegion>();
    ensureRegions<IPorousTextRegion>();
    extractRegions<IMatrixPrinterRegion>();
}

void CImagePreprocessingObjectsExtractor::FinishRegions()
{
    const CStepFlag flag(runningSteps, TItem::SkewAngle);
    ensureRegions<ITextureRegion>();
    ensureRegions<IGarbageRegion>();
    ensureRegions<IPorousTextRegion>();
    ensureRegions<IMatrixPrinterRegion>();
    // Matrix printer text is the last kind to be stored, and no later search would work it in, so
    // it is done here. After this only the angle is left to take in.
    PrepareBlackWhiteImage();

    const CResultHeapSwitcher resultHeap;
    Korv::Assert(!owner.areRegionsFinished);
    // The page is not deskewed here; only a stored form brings another angle.
    owner.skewAngle = Korv::rational(0, 1);
    owner.areRegionsFinished = true;
    // This leaves all three images out of date once more, until each is prepared on its own. With
    // an angle of zero, that only clears the mark.
    owner.markStale(TItem::SkewAngle);
}

// Null is the sole sign that a step has not run; an empty collection is a result and stays. The
// step of the kind is called, not extractRegions itself, so that whatever it depends on is run
// before it. The chain ends at porous text, which depends on no other kind.
template<class Kind>
void CImagePreprocessingObjectsExtractor::ensureRegions()
{
    if (collectionOf<Kind>() == nullptr) {
        if constexpr (std::same_as<Kind, ITextureRegion>)
            ExtractTextureRegions();
        else if constexpr (std::same_as<Kind, IGarbageRegion>)
            ExtractGarbageRegions();
        else if constexpr (std::same_as<Kind, IPorousTextRegion>)
            ExtractPorousTextRegions();
        else
            ExtractMatrixPrinterRegions();
    }
}

// Returns the owner's pointer by reference, since extractRegions stores its result through it.
template<class Kind>
Korv::CPtr<IPageRegions<Kind>>& CImagePreprocessingObjectsExtractor::collectionOf()
{
    if constexpr (std::same_as<Kind, ITextureRegion>)
        return owner.textureRegions;
    else if constexpr (std::same_as<Kind, IGarbageRegion>)
        return owner.garbageRegions;
    else if constexpr (std::same_as<Kind, IPorousTextRegion>)
        return owner.porousTextRegions;
    else
        return owner.matrixPrinterRegions;
}

// The four finders take the same arguments, so that extractRegions can run both passes without
// regard to the kind. Each finder decides for itself whether it searches, and returns an empty
// collection, not null, when it does not.
template<class Kind>
Korv::CPtr<IPageRegions<Kind>> CImagePreprocessingObjectsExtractor::findRegions(
    const Image::IImage* image, bool isInverted) const
{
    const Image::IRegion* region = owner.region;
    if constexpr (std::same_as<Kind, ITextureRegion>)
        return FindTextureRegions(image, region, isInverted);
    else if constexpr (std::same_as<Kind, IGarbageRegion>)
        return FindGarbageRegions(image, region, isInverted);
    else if constexpr (std::same_as<Kind, IPorousTextRegion>)
        return FindPorousTextRegions(image, region, isInverted);
    else
        return FindMatrixPrinterRegions(image, region, isInverted);
}

// The parameters must hold a collection for each kind, an empty one where nothing is known in
// advance.
template<class Kind>
IPageRegions<Kind>& CImagePreprocessingObjectsExtractor::knownRegionsOf() const
{
    const IImagePreprocessingObjectsExtractionParams& params = *owner.preprocessingParams;
    if constexpr (std::same_as<Kind, ITextureRegion>)
        return Korv::NotNull(params.GetKnownTextureRegions());
    else if constexpr (std::same_as<Kind, IGarbageRegion>)
        return Korv::NotNull(params.GetKnownGarbageRegions());
    else if constexpr (std::same_as<Kind, IPorousTextRegion>)
        return Korv::NotNull(params.GetKnownPorousTextRegions());
    else
        return Korv::NotNull(params.GetKnownMatrixPrinterRegions());
}

// The regions found on the page and on its inverted form, then those known in advance, as copies of their own.
template<class Kind>
void CImagePreprocessingObjectsExtractor::extractRegions()
{
    // The regions stored so far are worked into the image first, so that this search does not come
    // upon what they cover.
    PrepareBlackWhiteImage();
    // This is null when the page has no black and white form. The finders then return empty
    // collections, and the known regions are stored all the same.
    const Image::IImage* image = owner.blackWhiteSlot.Get();
    const IPageRegions<Kind>& known = knownRegionsOf<Kind>();
    const Korv::CPtr<IPageRegions<Kind>> normal = findRegions<Kind>(image, false);
    const Korv::CPtr<IPageRegions<Kind>> inverted = findRegions<Kind>(image, true);
    // Only textures are compared between the passes, and only when both found some: those of the
    // inverted pass can show that one of the normal pass is really light text on a dark ground.
    if constexpr (std::same_as<Kind, ITextureRegion>) {
        if (normal->GetCount() > 0 && inverted->GetCount() > 0)
            ReconcileTextureRegions(*normal, *inverted);
    }

    // What the searches made stays outside the result heap. The collection and the duplicates are
    // made after this switch, because the owner keeps them.
    const CResultHeapSwitcher resultHeap;
    Korv::Assert(collectionOf<Kind>() == nullptr);
    const Korv::CPtr<IPageRegions<Kind>> stored = CreatePageRegions<Kind>();
    for (const IPageRegions<Kind>* source :
        std::initializer_list<const IPageRegions<Kind>*>{normal, inverted, &known}) {
        for (const Kind* region : source->GetAll())
            AppendRegion(*stored, Korv::NotNull(region).Duplicate());
    }
    // Checked before it is stored, so that a getter called again does not hand out what failed.
    Korv::Assert(isStorable(*stored));
    collectionOf<Kind>() = stored;
    // The mark comes after the collection, so the next preparation of the black and white image
    // finds both and runs the repair.
    owner.markStale(itemOf<Kind>());
}

// With OnlyXInfo the black and white slot holds a blank page, so there is nothing to search. This
// decides only about searching; the regions known in advance are stored whatever it returns.
bool CImagePreprocessingObjectsExtractor::isSearched(bool isSwitchedOn, const Image::IImage* image) const
{
    return isSwitchedOn && image != nullptr && owner.params->GetInfoProcessingMode() != TInfoProcessingMode::OnlyXInfo;
}

Korv::CPtr<ITextureRegions> CImagePreprocessingObjectsExtractor::FindTextureRegions(
    const Image::IImage* image, const Image::IRegion* region, bool isInverted) const
{
    if (!isSearched(owner.preprocessingParams->GetExtractTextureRegions(), image))
        return CreatePageRegions<ITextureRegion>();
    const IObjectsExtractionParams& params = *owner.params;
    // The textures are looked for on a page whose surroundings are already painted over, so what
    // lies outside the region cannot be taken for one.
    const Korv::CPtr<const Image::IImage> page = MakeExtractionImage(Korv::NotNull(image), region, isInverted);
    return CTextureExtractor(*page, owner.content,
        {.IsInverted = isInverted,
            .IsFastMode = params.GetFastMode(),
            .IsAggressiveMode = params.GetAggressiveTextExtraction(),
            .Script = params.GetTextGraphicsType()})
        .Extract();
}

// Garbage is never searched for: only the host knows where it lies.
Korv::CPtr<IGarbageRegions> CImagePreprocessingObjectsExtractor::FindGarbageRegions(
    const Image::IImage* /*image*/, const Image::IRegion* /*region*/, bool /*isInverted*/) const
{
    return CreatePageRegions<IGarbageRegion>();
}

// Porous text is looked for only as black print, so the inverted pass finds none.
Korv::CPtr<IPorousTextRegions> CImagePreprocessingObjectsExtractor::FindPorousTextRegions(
    const Image::IImage* image, const Image::IRegion* region, bool isInverted) const
{
    if (!isSearched(owner.preprocessingParams->GetExtractPorousTextRegions(), image) || isInverted)
        return CreatePageRegions<IPorousTextRegion>();
    const IObjectsExtractionParams& params = *owner.params;
    const Korv::CPtr<const Image::IImage> page = MakeExtractionImage(Korv::NotNull(image), region, isInverted);
    CPorousTextExpert expert(params.GetFastMode(), *page, params.GetTextGraphicsType());
    expert.SetAggressiveMode(params.GetAggressiveTextExtraction());
    // The components are taken from the masked page, the same one that the expert was given, and
    // not from the whole image, so none comes from outside the region.
    expert.Components() = ExtractImageRasterComponents(*page, {});
    return expert.ExtractRegions();
}

Korv::CPtr<IMatrixPrinterRegions> CImagePreprocessingObjectsExtractor::FindMatrixPrinterRegions(
    const Image::IImage* image, const Image::IRegion* region, bool isInverted) const
{
    // The expert finds nothing on the inverted pass, so its page is not even made.
    if (!isSearched(owner.preprocessingParams->GetExtractMatrixPrinterRegions(), image) || isInverted)
        return CreatePageRegions<IMatrixPrinterRegion>();
    const IObjectsExtractionParams& params = *owner.params;
    const Korv::CPtr<const Image::IImage> page = MakeExtractionImage(Korv::NotNull(image), region, isInverted);
    CMatrixPrinterExpert expert(*page, params.GetTextGraphicsType());
    expert.SetFastMode(params.GetFastMode());
    return expert.ExtractRegions(region, isInverted);
}

Korv::CPtr<const Image::IImage> CImagePreprocessingObjectsExtractor::MakeExtractionImage(
    const Image::IImage& image, const Image::IRegion* region, bool isInverted)
{
    // Without a region the whole page is searched, and the image itself is handed back, not a
    // copy.
    if (region == nullptr)
        return &image;
    const Korv::CPtr<Image::IRegion> outside = CreateRegionFromRect(Image::GetImageRect(image));
    outside->Subtract(*region);
    // The surroundings get the ground colour of the pass, white for dark print and black for light
    // print, so they read as empty. With a region over the left half of the page, the right half
    // is painted over.
    return PaintRegions(image, *outside, isInverted ? Image::BlackColor : Image::WhiteColor);
}

// Settles which normal textures are really dark grounds with light text. The inverted textures are
// erased from a masked copy, inverted zones are looked for in what is left, and each normal
// texture is weighed against them. Only the normal collection changes; the inverted one and the
// page stay as they are.
void CImagePreprocessingObjectsExtractor::ReconcileTextureRegions(
    ITextureRegions& normal, const ITextureRegions& inverted) const
{
    const std::vector<ITextureRegion*> invertedRegions = inverted.GetAll();
    if (std::ranges::none_of(invertedRegions, [](const ITextureRegion* texture) { return isCleanDots(*texture); }))
        return;
    const Image::IImage& image = Korv::NotNull(owner.blackWhiteSlot.Get());

    // The mask keeps the zone search to the surroundings of clean dots. The erasing after it takes
    // all the inverted textures, whatever their kind, so that their dots do not disturb the zones.
    const Korv::CPtr<const Image::IImage> masked = maskOutsideTextureBoxes(image, inverted);
    const Korv::CPtr<const Image::IImage> erased = EraseTextureRegions(*owner.params, *masked, inverted);
    CInvertedZonesList zonesList;
    CInvertedZonesExtractor(*erased, owner.params->GetTextGraphicsType()).Extract(zonesList);
    const Korv::CPtr<const CInvertedZones> zones = CInvertedZones::CreateFromList(zonesList);

    // Going from the last to the first, a deletion does not move the textures that are still to be
    // looked at.
    for (int i = normal.GetCount() - 1; i >= 0; --i) {
        ITextureRegion& texture = Korv::NotNull(normal.GetAt(i));
        const Korv::CPtr<const Image::IRegion> region = texture.GetRegion();
        const int64_t weight = weightedInvertedZoneCoverage(*zones, Korv::NotNull(region));
        const int64_t area = region->GetArea();
        // For an area of 100 the limits are 101 / 2 = 50 and 100 / 4 = 25: a weight of 51 or more
        // deletes the texture, 26 to 50 cuts it back, and up to 25 leaves it whole. An empty
        // region has the weight 0 and is left alone.
        if (weight > (area + 1) / 2)
            normal.DeleteAt(i);
        else if (weight > area / 4)
            trimTextureRegionByInvertedZones(texture, *zones);
    }
}

const Image::IImage* CImagePreprocessingObjectsExtractor::ExtractColorImage()
{
    // The regions are finished before the image is prepared, because finishing marks the angle
    // stale in every slot; an image prepared earlier would be out of date again at once.
    ensureAllRegionsAndFinish();
    PrepareColorImage();
    return owner.colorSlot.Get();
}

const Image::IImage* CImagePreprocessingObjectsExtractor::ExtractGrayImage()
{
    ensureAllRegionsAndFinish();
    PrepareGrayImage();
    return owner.graySlot.Get();
}

const Image::IImage* CImagePreprocessingObjectsExtractor::ExtractBlackWhiteImage()
{
    ensureAllRegionsAndFinish();
    PrepareBlackWhiteImage();
    return owner.blackWhiteSlot.Get();
}

// The gradient images are handed over as the source gives them, with both run-length images and their images asked
// for here, inside the frame of the call: a host's own may make them when they are first asked for, while the
// module's hold them from the start. An empty object has none to ask.
void CImagePreprocessingObjectsExtractor::ExtractGradientImages()
{
    ensureAllRegionsAndFinish();
    PrepareGrayImage();
    if (const IGradientImages* images = owner.gradientImagesSlot.Get()) {
        for (const CGradientRleImage* image :
            {images->GetHorizontalGradientImage(), images->GetVerticalGradientImage()}) {
            if (image != nullptr)
                image->GetImage();
        }
    }
}

void CImagePreprocessingObjectsExtractor::ensureAllRegionsAndFinish()
{
    // FinishRegions asks for the same four kinds, but it is skipped once the flag is set. A stored
    // form may bring the flag without one of the collections, and then only these calls fill the
    // gap.
    ensureRegions<ITextureRegion>();
    ensureRegions<IGarbageRegion>();
    ensureRegions<IPorousTextRegion>();
    ensureRegions<IMatrixPrinterRegion>();
    if (!owner.areRegionsFinished)
        FinishRegions();
}

// The repairs run in a fixed order, each only when its regions are stored and not empty. A kind whose collection is
// not there yet, as after loading a form stored before its step ran, counts as empty; its step marks it again when it
// stores. The bits are cleared only once the image is stored, so that a repair that fails is tried again.
void CImagePreprocessingObjectsExtractor::PrepareBlackWhiteImage()
{
    CImagePreprocessingObjects::CImageSlot& slot = owner.blackWhiteSlot;
    CPreprocessingChanges& stale = slot.StaleChanges();
    const Image::IImage* original = slot.Get();
    // With no image there is nothing to work the changes into, so the marks are dropped and not
    // kept for later.
    if (stale.IsEmpty() || original == nullptr) {
        stale.Clear();
        return;
    }
    const IObjectsExtractionParams& params = *owner.params;
    const auto hasRegions = [&](TItem change, const auto& regions) {
        return stale.Has(change) && regions != nullptr && regions->GetCount() > 0;
    };

    // Each repair works on what the one before it left, while the slot keeps the original until
    // the end. Only kinds marked since the last call take part: when garbage has just been stored,
    // textures erased earlier are not erased again.
    Korv::CPtr<const Image::IImage> current = original;
    if (hasRegions(TItem::TextureRegions, owner.textureRegions))
        current = EraseTextureRegions(params, *current, *owner.textureRegions);
    if (hasRegions(TItem::GarbageRegions, owner.garbageRegions))
        current = RemoveGarbageInRegions(*current, *owner.garbageRegions);
    if (hasRegions(TItem::MatrixPrinterRegions, owner.matrixPrinterRegions)) {
        // The expert of the search saw the page before the textures and the garbage were dealt
        // with in this call, so the repair gets one made on the current image.
        CMatrixPrinterExpert expert(*current, params.GetTextGraphicsType());
        expert.SetFastMode(params.GetFastMode());
        current = expert.ProcessImage(*owner.matrixPrinterRegions);
    }
    if (hasRegions(TItem::PorousTextRegions, owner.porousTextRegions)) {
        CPorousTextExpert expert(params.GetFastMode(), *current, params.GetTextGraphicsType());
        expert.SetAggressiveMode(params.GetAggressiveTextExtraction());
        current = expert.ProcessImage(*owner.porousTextRegions);
    }
    // The rotation comes last, since the regions are given in the coordinates of the unrotated
    // page and would no longer lie over their pixels on a turned one.
    if (stale.Has(TItem::SkewAngle))
        current = RotateBySkewAngle(*current, owner.skewAngle);

    // The pointers differ only when some repair gave another image. It is copied to the result
    // heap, as the repairs made theirs before this switch; otherwise the slot goes on giving what
    // it gave.
    if (current != original) {
        const CResultHeapSwitcher resultHeap;
        slot.Set(CopyImage(*current));
    }
    stale.Clear();
}

void CImagePreprocessingObjectsExtractor::PrepareColorImage()
{
    prepareImageForAngle(owner.colorSlot, owner.skewAngle);
}

void CImagePreprocessingObjectsExtractor::PrepareGrayImage()
{
    prepareImageForAngle(owner.graySlot, owner.skewAngle);
}

Korv::CPtr<const Image::IImage> CImagePreprocessingObjectsExtractor::RotateBySkewAngle(
    const Image::IImage& image, Korv::rational angle)
{
    // The callers rely on getting the same image back here, since they compare pointers to see
    // whether anything changed.
    if (angle.Numerator() == 0)
        return &image;
    return RotateImageIfNeeded(image, angle, Image::WhiteColor);
}

// Sets the slots that must not give the source's image, and leaves the others alone. With
// OnlyXInfo only a blank black and white page is there; where colour and gray are prohibited, or
// in fast mode, only the source's black and white image is; otherwise every slot gives the
// source's. It counts on slots that are new or have just been reset, as it does not turn any back
// to the source.
void CImagePreprocessingObjectsExtractor::SetImagesFromSource()
{
    const IObjectsExtractionParams& params = *owner.params;
    if (params.GetInfoProcessingMode() == TInfoProcessingMode::OnlyXInfo) {
        // The pixels of this image are not used, but its size and resolution are, so the source
        // must have at least one image even in this mode.
        const Image::IImage& first = Korv::NotNull(GetFirstAvailableImage(*owner.source));
        const CResultHeapSwitcher resultHeap;
        owner.colorSlot.Set(nullptr);
        owner.graySlot.Set(nullptr);
        // The slot keeps the blank page beyond the call, so it is made after the switch to the
        // result heap.
        owner.blackWhiteSlot.Set(MakeBlankPageImage(Image::GetImageRect(first), Image::GetImageResolution(first)));
        owner.gradientImagesSlot.Set(nullptr);
    } else if (params.GetColorOrGrayImageProhibited() || params.GetFastMode()) {
        owner.colorSlot.Set(nullptr);
        owner.graySlot.Set(nullptr);
        owner.gradientImagesSlot.Set(nullptr);
    }
}

// Only the size of the rectangle matters; where it lies is not carried over to the new image.
Korv::CPtr<Image::IImage> CImagePreprocessingObjectsExtractor::MakeBlankPageImage(
    const Korv::CRect& rect, int resolution)
{
    return CreateBWImage(rect.Width(), rect.Height(), resolution);
}

} // namespace Pagora
