#include "Toolset/Geometry/HilbertSort.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace Pagora {
namespace {

// The curve compares coordinates only, so moving or spreading the points apart must not change their order, whether a
// level sorts by counting (points close together, many ties) or by merging (the same points spread wide). The moves
// and the spread reach both ends of the 16-bit coordinates.
TEST(HilbertSortTest, OrderDependsOnlyOnHowCoordinatesCompare)
{
    constexpr int Largest = 19;
    constexpr int Spread = (INT16_MAX - INT16_MIN) / Largest;
    std::mt19937 random(7);
    std::uniform_int_distribution<int> coordinate(0, Largest);
    std::vector<CSPoint> original;
    for (int i = 0; i < 600; ++i)
        original.emplace_back(coordinate(random), coordinate(random));
    const auto moved = [&](int step, int shift) {
        std::vector<CSPoint> points;
        for (const CSPoint point : original)
            points.emplace_back(point.X * step + shift, point.Y * step + shift);
        return points;
    };

    std::vector<CSPoint> wide = moved(Spread, INT16_MIN);
    HilbertSort(wide);
    for (CSPoint& point : wide)
        point = CSPoint((point.X - INT16_MIN) / Spread, (point.Y - INT16_MIN) / Spread);
    EXPECT_TRUE(std::is_permutation(wide.begin(), wide.end(), original.begin()));
    for (const int shift : {0, INT16_MIN, INT16_MAX - Largest}) {
        SCOPED_TRACE(shift);
        std::vector<CSPoint> close = moved(1, shift);
        HilbertSort(close);
        for (CSPoint& point : close)
            point = CSPoint(point.X - shift, point.Y - shift);
        EXPECT_EQ(close, wide);
    }
}

} // namespace
} // namespace Pagora
