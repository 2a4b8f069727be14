/*
 * Thins out a list of regions by how much of each lies inside larger ones already kept.
 */
#include "Toolset/Images/RegionTools.h"

#include "Toolset/Statistics/NumericalTools.h"

namespace Pagora {

bool IsRegionCovered(const Image::IRegion& region, const Image::IRegion& cover, float fraction)
{
    const int64_t common = cover.GetAreaInside(region);
    // An area of 10 with a fraction of 0.5 gives 5, so 6 common pixels cover it. The first test
    // keeps disjoint regions uncovered.
    return common > 0 && common > RoundHalfAwayFromZero(static_cast<float>(region.GetArea()) * fraction);
}

void RemoveCoveredRegions(float fraction, std::vector<Korv::CPtr<Image::IRegion>>& regions)
{
    Korv::Assert(0 < fraction && fraction <= 1);
    std::stable_sort(
        regions.begin(), regions.end(), [](const auto& a, const auto& b) { return a->GetArea() > b->GetArea(); });

    std::vector<Korv::CPtr<Image::IRegion>> kept;
    for (const Korv::CPtr<Image::IRegion>& region : regions) {
        // Because of the sort, a kept region is at least as large as this one.
        const auto covers = [&](const Image::IRegion* cover) { return IsRegionCovered(*region, *cover, fraction); };
        if (std::none_of(kept.begin(), kept.end(), covers))
            kept.push_back(region);
    }
    regions = std::move(kept);
}

} // namespace Pagora
