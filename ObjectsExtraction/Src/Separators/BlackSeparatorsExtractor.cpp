/*
 * Separators are searched for on the page outside the inverted zones and on an inverted copy
 * inside them, then pass through stages that lower their quality and drop the poor ones. The zones
 * and the parallel neighbours come first, while the candidates still live in temporary pools. The
 * survivors are copied out and held against words built roughly from the page. Joints are resolved
 * last, so that a separator rejected as text can no longer hold up another one. The public stages
 * can also be run alone on lists from elsewhere, and fast mode leaves out the neighbours, the text
 * and the joints.
 */
#include "ObjectsExtraction/Src/Separators/BlackSeparatorsExtractor.h"

#include "ObjectsExtraction/Src/Classifiers/ObjectClassifier.h"
#include "ObjectsExtraction/Src/Raster/RasterComponentsExtractor.h"
#include "ObjectsExtraction/Src/Separators/BlackSeparatorJoints.h"
#include "ObjectsExtraction/Src/Text/WordsBuilder.h"
#include "Platform/Objects/RectangularAreaIterator.h"
#include "Toolset/Images/ImageFunctions.h"
#include "Toolset/Images/ImageTransforms.h"
#include "Toolset/Images/Regions.h"

namespace Pagora {
namespace {

struct CShapeLimits {
    CPoints MinLength;
    Korv::rational MinRatio;
};

// Fast mode does not look at the text, so it must not even find the strokes of letters and hieroglyphs.
constexpr CShapeLimits FastCjkLimits{CPoints{21}, 12};
constexpr CShapeLimits FastLimits{CPoints{17}, 10};
constexpr CShapeLimits NormalLimits{CPoints{14}, 8};
constexpr CShapeLimits AggressiveLimits{CPoints{10}, 8};

// The share of a separator that lies on ground of the wrong polarity.
constexpr CRationalRange WrongGroundRange{0, {1, 2}};

// The length of the parallel separators within the distance, in lengths of the separator. A double or triple rule is
// free of the penalty.
constexpr CPoints NeighbourDistance{5};
// Three parallel lines as long as the separator give a ratio of 3, halfway through the range. A
// triple rule gives each of its lines a ratio of 2, where the fall only begins.
constexpr CRationalRange NeighboursLengthRange{2, 4};

constexpr CPoints MinTextComponentSize{1};
constexpr CPoints MinCjkFragmentHeight{1};

Korv::CPtr<Image::IRegion> createZonesRegion(const CInvertedZones& zones)
{
    std::vector<Korv::CRect> rects;
    for (const CInvertedZone* zone : zones) {
        // A zone of another shape gives the rectangles of its own region, since its bounding
        // rectangle would take in ground that is not inverted.
        if (zone->IsRectangular())
            rects.push_back(zone->Rect().ToRect());
        else
            std::ranges::copy(zone->OwnRegion()->GetRects(), std::back_inserter(rects));
    }
    return CreateRegionFromRects(rects);
}

void penalizeByInvertedZones(const CInvertedZones& zones, TOrientation orientation, CBlackSeparatorsList& separators)
{
    for (CBlackSeparatorListNode& separator : separators) {
        Korv::Assert(separator->Orientation() == orientation);
        const CSRect& rect = separator.Rect();
        int64_t areaInZones = 0;
        for (const CInvertedZone* zone : zones.GetNearbyRectObjects(rect))
            areaInZones += GetShapeAreaInside(*zone, rect);
        // A black separator belongs outside the zones and an inverted one inside them. If 200 of
        // 800 pixels lie in zones, the wrong share is 1/4 for a black one, halfway through the
        // range, but 3/4 for an inverted one, which is past its end.
        const int64_t wrongArea = separator->IsInverted() ? rect.Area() - areaInZones : areaInZones;
        LowerQuality(separator.Object(), CalculateFallingQuality({wrongArea, rect.Area()}, WrongGroundRange));
    }
}

void estimateQualitiesByNeighbours(TOrientation orientation, int distance, CBlackSeparatorsList& list)
{
    std::vector<CBlackSeparator*> separators = ObjectsOf(list);
    // Only the pointers are sorted, so the list keeps its order. The loop below follows the sorted
    // order, so each strip begins no earlier than the one before it.
    SortByPosition(separators, StartEdge(Across(orientation)));
    CRectangularAreaVertIterator<CBlackSeparator> strip(separators, orientation);
    for (CBlackSeparator* separator : separators) {
        Korv::Assert(separator->Orientation() == orientation);
        int64_t neighboursLength = 0;
        for (const CBlackSeparator* other : strip.MoveTo(separator->Across().Inflated(distance))) {
            // The strip contains the separator itself, which would otherwise add a full length to
            // its own ratio.
            if (other != separator)
                neighboursLength += Overlap(separator->Along(), other->Along());
        }
        // Only the quality changes here, and the sum does not depend on it, so the order of rating
        // does not matter. The caller drops the bad ones after the whole list is rated, so that
        // the lines of a hatching all count against each other.
        LowerQuality(
            *separator, CalculateFallingQuality({neighboursLength, separator->Length()}, NeighboursLengthRange));
    }
}

// The raw search makes a separator, a component and an info for every band of the page, and on a page of noise nearly
// all of them go again, tens of thousands alive at once: they come from pools of their own, and only the separators
// rated good enough are copied, with their infos and components, to the pools that were there before. The text filter
// works on the copies, since what it makes may be kept past the search, as the letters of hieroglyphs are.
class CRawSeparatorPools {
public:
    CBlackSeparatorsLists CopyOut(CBlackSeparatorsLists& raw) const
    {
        // While these three live, new objects come from the outer pools. Copies made in the pools
        // of this class would not survive it, though the caller keeps them longer.
        const CPool<CBlackSeparator>::CBypass separatorsOut(separators);
        const CPool<CRasterComponent>::CBypass componentsOut(components);
        const CPool<CRasterObjectInfo>::CBypass infosOut(infos);
        CBlackSeparatorsLists copies;
        for (const TOrientation orientation : BothOrientations) {
            for (const CBlackSeparatorListNode& node : raw[orientation]) {
                CBlackSeparator& copy = copies[orientation].AddLast(CBlackSeparatorListNode::Create())->Object();
                copy = node.Object();
                if (const CRasterObjectInfo* info = node->RasterInfo(); info != nullptr) {
                    CRasterObjectInfo::CComponents ownComponents;
                    // The components are copied along with the info, so that the new info does not
                    // refer to objects in the temporary pools.
                    for (const Korv::CPtr<const CRasterComponent>& component : info->Components())
                        ownComponents.emplace_back(MakePooled<CRasterComponent>(*component));
                    copy.SetRasterInfo(MakePooled<CRasterObjectInfo>(info->Properties(), std::move(ownComponents)));
                }
            }
            raw[orientation].DeleteAll();
        }
        return copies;
    }

private:
    template<class T>
    using CPool = Korv::CBlockPool<CAllocatedOnBlockManager<T>>;
    CPool<CRasterObjectInfo> infos;
    CPool<CRasterComponent> components;
    CPool<CBlackSeparator> separators;
};

bool hasSeparatorWithoutXInfo(const CBlackSeparatorsList& separators)
{
    return std::any_of(separators.begin(), separators.end(), [](const auto& node) { return node->XInfo() == nullptr; });
}

} // namespace

CBlackSeparatorsExtractor::CBlackSeparatorsExtractor(
    const Image::IImage& image, const Image::IImage* transposedImage, const CParams& params) :
    CDebugInfoLogger(image),
    image(&image), transposedImage(transposedImage), params(params)
{}

CBlackSeparatorsLists CBlackSeparatorsExtractor::Extract(const CInvertedZones& zones) const
{
    Korv::Assert(transposedImage != nullptr);
    CBlackSeparatorsLists separators;
    {
        // The pools must exist before the raw search, which is to allocate from them, and are
        // declared before the raw lists so that they are destroyed after them.
        const CRawSeparatorPools pools;
        CBlackSeparatorsLists raw = extractRaw(zones);
        for (const TOrientation orientation : BothOrientations) {
            if (params.XSeparators != nullptr) {
                Korv::Assert(Image::GetImageResolution(*transposedImage) == Resolution());
                // The infos are attached before the later stages, because the text filter and the
                // joints spare a separator that has one.
                AttachXObjectInfos(Resolution(), *params.XSeparators, raw[orientation]);
            }
            penalizeByInvertedZones(zones, orientation, raw[orientation]);
            DropLowQualitySeparators(raw[orientation]);
        }
        ReestimateQualities(raw);
        separators = pools.CopyOut(raw);
    }
    filterByText(separators);
    ResolveJoints(separators, &zones);
    return separators;
}

void CBlackSeparatorsExtractor::ReestimateQualities(CBlackSeparatorsLists& separators) const
{
    if (params.IsFastMode)
        return;
    for (const TOrientation orientation : BothOrientations) {
        estimateQualitiesByNeighbours(orientation, NeighbourDistance.ToPixels(Resolution()), separators[orientation]);
        DropLowQualitySeparators(separators[orientation]);
    }
}

void CBlackSeparatorsExtractor::FilterByWordFragments(
    const CWordFragmentsMaps& words, TOrientation orientation, CBlackSeparatorsList& separators) const
{
    // One map is enough to go on. Without either there is no evidence, and the list is left as it
    // is, with no dropping.
    if (words.Horizontal == nullptr && words.Vertical == nullptr)
        return;
    const CBlackSeparatorsTextPenalty penalty(words, params.Script, params.IsAggressiveMode);
    for (CBlackSeparatorListNode& separator : separators) {
        Korv::Assert(separator->Orientation() == orientation);
        // Born-digital separators get no penalty from the text, but the drop after the loop covers
        // the whole list, so an earlier low rating can still remove them.
        if (separator->XInfo() == nullptr)
            penalty.Apply(separator.Object());
    }
    DropLowQualitySeparators(separators);
}

void CBlackSeparatorsExtractor::ResolveJoints(CBlackSeparatorsLists& separators, const CInvertedZones* zones) const
{
    if (params.IsFastMode || !params.AreJointsEnabled)
        return;
    const CJointsParams joints{.PageRect = CSRect(Image::GetImageRect(*image)),
        .Resolution = Resolution(),
        .StrongQuality = {.Horizontal = params.IsAggressiveMode ? LikelySeparatorQuality : SureSeparatorQuality,
            .Vertical = SureSeparatorQuality},
        .Zones = zones};
    DropDanglingSeparators(joints, separators);
}

CQuality CBlackSeparatorsExtractor::GetTextQualityThreshold() const
{
    return CBlackSeparatorsTextPenalty::GetTextQualityThreshold(params.Script, params.IsAggressiveMode);
}

CBlackSeparatorsLists CBlackSeparatorsExtractor::extractRaw(const CInvertedZones& zones) const
{
    CBlackSeparatorsLists separators;
    const auto addFrom = [&](const CBlackSeparatorsLowLevelExtractor& extractor, bool isInInvertedZone) {
        for (const TOrientation orientation : BothOrientations) {
            // Poor candidates are dropped after each search, before the next one adds its own,
            // which keeps down the number alive at once.
            separators[orientation].Append(extractor.Extract(lowLevelParams(orientation, isInInvertedZone)));
            DropLowQualitySeparators(separators[orientation]);
        }
    };

    const Korv::CPtr<Image::IRegion> insideZones = createZonesRegion(zones);
    const Korv::CPtr<Image::IRegion> outsideZones = CreateRegionFromRect(Image::GetImageRect(*image));
    // The two regions do not overlap, so no part of the page is searched in both polarities.
    outsideZones->Subtract(*insideZones);
    addFrom({*image, *transposedImage, *outsideZones}, false);
    if (!insideZones->IsEmpty()) {
        // Inverting the transposed page inside the transposed zones is far cheaper than transposing the inverted page.
        const Korv::CPtr<Image::IRegion> transposedZones = insideZones->Clone();
        // The clone is transposed and not the region itself, which is still needed in page
        // coordinates for the search below.
        transposedZones->Transpose();
        // The inverted images are temporaries that last until this call returns, and the extractor
        // that reads them is used only within it.
        addFrom(
            {*InvertImage(*image, *insideZones), *InvertImage(*transposedImage, *transposedZones), *insideZones}, true);
    }
    return separators;
}

CBlackSeparatorsLowLevelExtractor::CParams CBlackSeparatorsExtractor::lowLevelParams(
    TOrientation orientation, bool isInInvertedZone) const
{
    // Fast mode overrides aggressive mode: its limits replace the ones chosen here, and the
    // aggressive flag is not passed on.
    CShapeLimits limits = params.IsAggressiveMode ? AggressiveLimits : NormalLimits;
    if (params.IsFastMode)
        limits = IsCjkTextGraphicsType(params.Script) ? FastCjkLimits : FastLimits;
    return {.Orientation = orientation,
        .MinLength = limits.MinLength,
        .MinRatio = limits.MinRatio,
        .IsAggressive = params.IsAggressiveMode && !params.IsFastMode,
        .IsInInvertedZone = isInInvertedZone,
        .XTextWords = params.IsFastMode ? nullptr : params.XTextWords};
}

// The words of the page are not known yet, since they are built around its separators. A rough set serves here.
void CBlackSeparatorsExtractor::filterByText(CBlackSeparatorsLists& separators) const
{
    // Building words is costly and would be wasted when all separators are born-digital, since the
    // penalty passes over them. One other separator in either orientation is enough to need the
    // words.
    if (params.IsFastMode
        || (!hasSeparatorWithoutXInfo(separators.Horizontal) && !hasSeparatorWithoutXInfo(separators.Vertical)))
        return;

    CRasterComponentsExtractor componentsExtractor(*image);
    componentsExtractor.Params.MinComponentSize = MinTextComponentSize;
    const CRasterComponentsList components = componentsExtractor.Extract();
    // The same components are joined into words in both directions, and separators of each
    // orientation are then held against both sets. A horizontal stroke may belong to a character
    // in a vertical line of text as well.
    const CWordFragmentsList horizontalWords = buildTextWords(components, TOrientation::Horizontal);
    const CWordFragmentsList verticalWords = buildTextWords(components, TOrientation::Vertical);

    const auto horizontalMap = CWordFragmentsMap::CreateFromList(horizontalWords);
    const auto verticalMap = CWordFragmentsMap::CreateFromList(verticalWords);
    for (const TOrientation orientation : BothOrientations)
        FilterByWordFragments({horizontalMap.get(), verticalMap.get()}, orientation, separators[orientation]);
}

// Classified, and without those that are clearly no text.
CWordFragmentsList CBlackSeparatorsExtractor::buildTextWords(
    const CRasterComponentsList& components, TOrientation orientation) const
{
    const bool isCjk = IsCjkTextGraphicsType(params.Script);
    CWordsBuilderingParams building{.BuildLetters = isCjk || params.IsAggressiveMode,
        .IsAggressiveMode = params.IsAggressiveMode,
        .UseLowResClassifiers = isCjk,
        .Resolution = Resolution(),
        .Orientation = orientation,
        .TextGraphicsType = params.Script,
        .IsPhoto = IsPhotoImage(*image)};
    if (isCjk)
        building.MinFragmentHeight = MinCjkFragmentHeight;

    CWordFragmentsList words;
    BuildWordFragmentsFromNodes(CWordsBuilder(building), components, words);
    // Classification has to come before the deletion below, which goes by the text quality of each
    // word.
    CObjectClassifier(Resolution(), {.UseLowResClassifiers = isCjk, .AggressiveMode = params.IsAggressiveMode},
        params.Script, params.ShapeResults)
        .Classify(words);

    // The lower of the two levels is the cut, so no word that reaches the text threshold is lost,
    // even if that threshold is below one half. If it is above, the words between the two levels
    // are kept as well.
    const CQuality minQuality = std::min(GetTextQualityThreshold(), HalfQuality);
    words.DeleteIf([minQuality](const CWordFragmentListNode& word) { return word->TextQuality() < minQuality; });
    return words;
}

} // namespace Pagora
