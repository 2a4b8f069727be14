/*
 * Checks which regions survive the removal of covered ones, by comparing the areas left, which
 * come back largest first.
 */
#include "Toolset/Images/RegionTools.h"

#include <gtest/gtest.h>

namespace Pagora {
namespace {

std::vector<int64_t> areasLeft(float fraction, const std::vector<Korv::CRect>& rects)
{
    std::vector<Korv::CPtr<Image::IRegion>> regions;
    for (const Korv::CRect& rect : rects)
        regions.push_back(Image::CreateRegionObject(rect));
    RemoveCoveredRegions(fraction, regions);
    std::vector<int64_t> areas;
    for (const Image::IRegion* region : regions)
        areas.push_back(region->GetArea());
    return areas;
}

TEST(RegionToolsTest, DropsWhatALargerKeptRegionCoversByMoreThanTheFraction)
{
    // The second covers 30 of the 40 pixels of the first, which covers all of the third.
    const std::vector<Korv::CRect> rects = {{7, 0, 11, 10}, {0, 0, 10, 10}, {10, 0, 11, 5}};
    EXPECT_EQ(areasLeft(0.75f, rects), (std::vector<int64_t>{100, 40}));
    // Now 30 of 40 exceeds the fraction and the region of 40 goes. The region of 5 stays, because
    // only kept regions can cover others and the largest does not reach column 10.
    EXPECT_EQ(areasLeft(0.7f, rects), (std::vector<int64_t>{100, 5}));
    EXPECT_EQ(areasLeft(1, rects), (std::vector<int64_t>{100, 40, 5}));
    // The fraction must be above 0 and at most 1.
    EXPECT_THROW(areasLeft(0, rects), Korv::CInternalError);
    EXPECT_THROW(areasLeft(1.5f, rects), Korv::CInternalError);
}

} // namespace
} // namespace Pagora
