#include "Toolset/Images/Regions.h"

#include <gtest/gtest.h>

namespace Pagora {
namespace {

TEST(RegionsTest, PointsInAnyOrderMakeTheRunsOfTheirRows)
{
    // Unsorted, with a duplicate, on both sides of zero in both directions.
    const std::vector<Korv::CPoint> points = {{1, 2}, {-2, -1}, {0, 2}, {-1, -1}, {5, 2}, {-3, 2}, {0, 2}, {3, -1}};
    const Korv::CPtr<Image::IRegion> region = CreateRegionFromPoints(points);
    EXPECT_EQ(region->GetArea(), 7);
    EXPECT_EQ(region->GetBoundingRect(), Korv::CRect(-3, -1, 6, 3));
    for (const Korv::CPoint point : points)
        EXPECT_TRUE(region->Contains(point));
    EXPECT_FALSE(region->Contains(Korv::CPoint{-1, 2}));
    EXPECT_FALSE(region->Contains(Korv::CPoint{0, -1}));
    EXPECT_EQ(CreateRegionFromPoints({})->GetArea(), 0);

    // At the ends of the 16-bit range, on both sides of zero, each point comes back where it was.
    const std::vector<Korv::CPoint> extremes = {{32766, -32768}, {-32768, 32766}, {-32768, -32768}, {-32767, -32768}};
    const Korv::CPtr<Image::IRegion> far = CreateRegionFromPoints(extremes);
    EXPECT_EQ(far->GetArea(), 4);
    EXPECT_EQ(far->GetBoundingRect(), Korv::CRect(-32768, -32768, 32767, 32767));
    for (const Korv::CPoint point : extremes)
        EXPECT_TRUE(far->Contains(point));
    EXPECT_FALSE(far->Contains(Korv::CPoint{-32766, -32768}));
}

} // namespace
} // namespace Pagora
