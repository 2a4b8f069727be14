/*
 * Merges porous rectangles pair by pair and turns each final rectangle into a page region. The
 * constructor puts every area, porous or not, into one map, while Build gives only the porous ones
 * to the merging container. The others act through the map, where they lower the merge quality,
 * and through otherRegion, which is cut out of the shapes. Merged areas never enter the map, so
 * quality is measured against the original areas.
 */
#include "ObjectsExtraction/Src/Preprocessing/Porous/PorousTextBuilder.h"

#include "ObjectsExtraction/Src/Model/PageRegions.h"
#include "Toolset/Images/Regions.h"
#include "Toolset/Merging/BestFoundBuilder.h"
#include "Toolset/Merging/MapMergeableObjectsContainer.h"

namespace Pagora {

namespace {

using CArea = CPorousTextBuilder::CArea;

class CAreaCreator : public IMergedObjectCreator<CArea> {
public:
    Korv::CPtr<CArea> CreateMergedObject(const CArea& first, const CArea& second) override
    {
        // Merged areas are marked porous too, so they pass this check when they merge again.
        Korv::Assert(first.IsPorous() && second.IsPorous());
        return Korv::MakeObject<CArea>(first.Rect() | second.Rect(), true);
    }
};

class CAreaMergeQualityCalculator : public IMergeQualityCalculator<CArea> {
public:
    CAreaMergeQualityCalculator(
        const CMergeableNeighbourhoodParams& neighbourhood, const CPorousTextBuilder::CAreasMap& areasMap) :
        neighbourhood(neighbourhood),
        areasMap(areasMap)
    {}

    CQuality CalculateQuality(const CArea& first, const CArea& second, CQuality minQuality) override
    {
        return CalculatePorousAreasMergeQuality(first, second, minQuality, neighbourhood, areasMap);
    }

private:
    // Only references are kept, so both objects must outlive the calculator; in Build they are
    // members of the builder.
    const CMergeableNeighbourhoodParams& neighbourhood;
    const CPorousTextBuilder::CAreasMap& areasMap;
};

// The gap between the two along the axis; negative where they overlap.
int gapBetween(const CSRect& a, const CSRect& b, TOrientation axis)
{
    // Intervals 0 to 10 and 25 to 40 give 15; 0 to 10 and 5 to 20 give -5.
    const CInterval first = a.Along(axis), second = b.Along(axis);
    return std::max(first.Begin - second.End, second.Begin - first.End);
}

std::vector<CSRect> rectsOf(std::span<const CSRect> rects)
{
    return {rects.begin(), rects.end()};
}

} // namespace

CPorousTextBuilder::CPorousTextBuilder(
    std::span<const CSRect> porousAreas, std::span<const CSRect> otherAreas, int typicalSize, int resolution) :
    CDebugInfoLogger(resolution),
    neighbourhood(CNeighbourhoodMargin{
        .Factor = NeighbourhoodFactor, .Min = typicalSize, .Max = MaxMarginInTypicalSizes * typicalSize})
{
    areasMap.SetEstimatedObjectsCount(static_cast<int>(porousAreas.size() + otherAreas.size()));
    for (const auto& [rects, isPorous] : {std::pair{porousAreas, true}, std::pair{otherAreas, false}}) {
        for (const CSRect& rect : rects) {
            areas.push_back(Korv::MakeObject<CArea>(rect, isPorous));
            areasMap.AddObject(areas.back());
        }
    }
    otherRegion = CreateRegionFromShortRects(rectsOf(otherAreas));
    porousRegion = CreateRegionFromShortRects(rectsOf(porousAreas));
}

std::vector<Korv::CPtr<IPorousTextRegion>> CPorousTextBuilder::Build() const
{
    CAreaCreator creator;
    CMapMergeableObjectsContainer<CArea> container(creator, neighbourhood);
    for (const Korv::CPtr<CArea>& area : areas) {
        if (area->IsPorous())
            container.AddObject(area);
    }
    container.FindAllNeighbours();
    CAreaMergeQualityCalculator calculator(neighbourhood, areasMap);
    CBestFoundBuilder<CArea>(calculator, MinMergeQuality).Build(container);

    std::vector<Korv::CPtr<IPorousTextRegion>> regions;
    for (const CArea* area = container.GetFirstObject(); area != nullptr; area = container.GetNextObject(*area))
        regions.push_back(createRegion(area->Rect()));
    return regions;
}

Korv::CPtr<IPorousTextRegion> CPorousTextBuilder::createRegion(const CSRect& rect) const
{
    Korv::CPtr<IPorousTextRegion> region = CreatePageRegion<IPorousTextRegion>();
    if (otherRegion->Intersects(rect.ToRect())) {
        // The other words stay out, but no porous area is cut by them.
        Korv::CPtr<Image::IRegion> shape = CreateRegionFromShortRect(rect);
        shape->Subtract(*otherRegion);
        // The porous region spans all porous areas, so it restores what the subtraction took from
        // them but also brings in areas outside the rectangle; the intersection has to come last
        // to cut those off.
        shape->Unite(*porousRegion);
        shape->Intersect(rect.ToRect());
        region->SetRegion(*shape);
    } else {
        region->SetRect(rect);
    }
    return region;
}

CQuality CalculatePorousAreasMergeQuality(const CArea& first, const CArea& second, CQuality minQuality,
    const CMergeableNeighbourhoodParams& neighbourhood, const CPorousTextBuilder::CAreasMap& areasMap)
{
    const bool isFirstLarger = first.Rect().Area() > second.Rect().Area();
    const CSRect& larger = (isFirstLarger ? first : second).Rect();
    const CSRect& smaller = (isFirstLarger ? second : first).Rect();
    if (larger.Intersects(smaller))
        return BestQuality;

    const CSRect expanded = neighbourhood.ExpandRect(larger);
    CByOrientation<CQuality> closeness;
    for (const TOrientation axis : {TOrientation::Horizontal, TOrientation::Vertical}) {
        const CInterval grown = expanded.Along(axis), own = larger.Along(axis);
        const int margin = std::min(grown.End - own.End, own.Begin - grown.Begin);
        const int minMargin = neighbourhood.GetMargin(axis).Min;
        // The upper end stays at least one above the lower, even where the margin is no larger
        // than its minimum: with both at 20, the limits are 20 and 21.
        closeness[axis] = FallingRamp(gapBetween(larger, smaller, axis), minMargin, std::max(minMargin + 1, margin));
    }
    const CQuality distanceQuality = MultiplyQualities(closeness.Horizontal, closeness.Vertical);
    // The porous share can only lower this quality, so a pair that fails here needs no search of
    // the map.
    if (distanceQuality <= minQuality)
        return distanceQuality;

    // What the united rectangle adds to the larger area should be porous text too.
    const CSRect united = first.Rect() | second.Rect();
    int64_t porousArea = 0, otherArea = 0;
    for (const CArea* area : areasMap.GetNearbyRectObjects(united)) {
        if (larger.Contains(area->Rect()))
            continue;
        // Only the part outside the larger area counts: an area of 100 with 40 inside adds 60.
        const int64_t outside = area->Rect().Area() - (area->Rect() & larger).Area();
        (area->IsPorous() ? porousArea : otherArea) += outside;
    }
    // The smaller area does not meet the larger one here, so the porous areas it was built from,
    // which lie in the map, add to the sum.
    Korv::Assert(porousArea > 0);
    // With 300 porous and 100 other, the share of 3/4 turns a closeness of 600 into about 450, too
    // low for the 512 that Build asks for.
    return MultiplyQualities(CQuality::FromRatio(porousArea, porousArea + otherArea), distanceQuality);
}

} // namespace Pagora
