#include "Toolset/Geometry/HilbertSort.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <random>
#include <vector>

namespace Pagora {
namespace {

// The curve compares coordinates only, so spreading the points apart must not change their order, whether a level
// sorts by counting (points close together, many ties) or by merging (the same points spread wide).
TEST(HilbertSortTest, OrderDependsOnlyOnHowCoordinatesCompare)
{
    constexpr int Spread = 1000;
    std::mt19937 random(7);
    std::uniform_int_distribution<int> coordinate(0, 19);
    std::vector<CSPoint> close;
    for (int i = 0; i < 600; ++i)
        close.emplace_back(coordinate(random), coordinate(random));
    std::vector<CSPoint> wide;
    for (const CSPoint point : close)
        wide.emplace_back(point.X * Spread, point.Y * Spread);

    const std::vector<CSPoint> original = close;
    HilbertSort(close);
    HilbertSort(wide);
    EXPECT_TRUE(std::is_permutation(close.begin(), close.end(), original.begin()));
    for (CSPoint& point : wide)
        point = CSPoint(point.X / Spread, point.Y / Spread);
    EXPECT_EQ(close, wide);
}

} // namespace
} // namespace Pagora
