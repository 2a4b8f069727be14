// Joins the areas of porous words into the regions in which porous text lies. Two porous areas join when they are
// close, and only when what lies around them is mostly porous too; the areas of words that are not porous stay out
// of the regions.
//
//     const auto regions = CPorousTextBuilder(porousRects, otherRects, typicalSize, resolution).Build();
#pragma once

#include "ObjectsExtraction/Inc/PageRegions.h"
#include "Platform/Objects/Quality.h"
#include "Platform/Objects/RectangularAreasMap.h"
#include "Platform/Objects/RectangularObject.h"
#include "Toolset/Merging/MergeableNeighbourhoodParams.h"
#include "Toolset/Structures/DebugInfoLogger.h"

#include <span>
#include <vector>

namespace Pagora {

class CPorousTextBuilder : private CDebugInfoLogger {
public:
    class CArea : public CRectangularObject {
    public:
        CArea(const CSRect& rect, bool isPorous) : CRectangularObject(rect), isPorous(isPorous) {}
        // Every merged area is porous.
        bool IsPorous() const { return isPorous; }

    private:
        bool isPorous;
    };
    using CAreasMap = CRectangularAreasMap<const CArea>;

    // The typical size is that of the text, in pixels, and at least 1.
    CPorousTextBuilder(
        std::span<const CSRect> porousAreas, std::span<const CSRect> otherAreas, int typicalSize, int resolution);

    // One region for each group of porous areas, in the order of their first areas; nothing without porous areas.
    // A region leaves out the other areas that it overlaps.
    std::vector<Korv::CPtr<IPorousTextRegion>> Build() const;

    const CMergeableNeighbourhoodParams& Neighbourhood() const { return neighbourhood; }
    const CAreasMap& AreasMap() const { return areasMap; }

private:
    // Close areas merge at once; farther ones need the help of the porous areas around them.
    static constexpr CQuality MinMergeQuality{512};
    // How far an area looks for neighbours, in its own sizes and in typical sizes.
    static constexpr int NeighbourhoodFactor = 2;
    static constexpr int MaxMarginInTypicalSizes = 32;

    // The porous areas first, in their given order.
    std::vector<Korv::CPtr<CArea>> areas;
    CAreasMap areasMap;
    CMergeableNeighbourhoodParams neighbourhood;
    Korv::CPtr<Image::IRegion> otherRegion;
    Korv::CPtr<Image::IRegion> porousRegion;

    Korv::CPtr<IPorousTextRegion> createRegion(const CSRect& rect) const;
};

// How well two porous areas merge: 1024 when they overlap; else the closeness of their rectangles, times the porous
// share of the areas around them outside the larger one. The areas lie in the map.
CQuality CalculatePorousAreasMergeQuality(const CPorousTextBuilder::CArea& first,
    const CPorousTextBuilder::CArea& second, CQuality minQuality, const CMergeableNeighbourhoodParams& neighbourhood,
    const CPorousTextBuilder::CAreasMap& areasMap);

} // namespace Pagora
