#include "Toolset/Geometry/HilbertSort.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <utility>
#include <vector>

namespace Pagora {

namespace {

// Fewer points than this are close enough together in any order.
constexpr std::size_t MinSortedCount = 10;

// A direction along one of the axes.
struct CSweep {
    std::int16_t CSPoint::*Coordinate;
    bool IsAscending;

    CSweep Reversed() const { return {Coordinate, !IsAscending}; }
    bool operator()(CSPoint first, CSPoint second) const
    {
        return IsAscending ? first.*Coordinate < second.*Coordinate : first.*Coordinate > second.*Coordinate;
    }
};

// Below this many points, or over a span of coordinates this many times wider than their count, counting them out
// costs more than merging.
constexpr std::size_t MinCountedCount = 64;
constexpr int MaxCountedSpanPerPoint = 4;

// A stable sort, whose result is the same whichever way it is reached. Large sets of points are counted out by their
// coordinate in linear time, because the curve sorts every point once on each of its levels.
void sortStably(std::span<CSPoint> points, CSweep sweep)
{
    if (points.size() < MinCountedCount) {
        std::stable_sort(points.begin(), points.end(), sweep);
        return;
    }
    const auto [lowest, highest] = std::minmax_element(points.begin(), points.end(),
        [&](CSPoint first, CSPoint second) { return first.*sweep.Coordinate < second.*sweep.Coordinate; });
    const int low = (*lowest).*sweep.Coordinate;
    const int span = (*highest).*sweep.Coordinate - low + 1;
    if (span > MaxCountedSpanPerPoint * static_cast<std::int64_t>(points.size())) {
        std::stable_sort(points.begin(), points.end(), sweep);
        return;
    }
    const auto slotOf = [&](CSPoint point) {
        const int offset = point.*sweep.Coordinate - low;
        return sweep.IsAscending ? offset : span - 1 - offset;
    };
    std::vector<int> starts(span + 1, 0);
    for (const CSPoint point : points)
        ++starts[slotOf(point) + 1];
    std::partial_sum(starts.begin(), starts.end(), starts.begin());
    std::vector<CSPoint> sorted(points.size());
    for (const CSPoint point : points)
        sorted[starts[slotOf(point)]++] = point;
    std::copy(sorted.begin(), sorted.end(), points.begin());
}

// The half of the points that the sweep meets first, and the rest.
std::pair<std::span<CSPoint>, std::span<CSPoint>> split(std::span<CSPoint> points, CSweep sweep)
{
    // Selecting the median would do, but it leaves ties to the library, and the triangulation depends on them.
    sortStably(points, sweep);
    const std::size_t middle = points.size() / 2;
    return {points.first(middle), points.subspan(middle)};
}

// The curve goes out along `across` in the first half of `along`, and comes back in the second half.
void sortAlongCurve(std::span<CSPoint> points, CSweep along, CSweep across)
{
    if (points.size() < MinSortedCount)
        return;
    const auto [outward, homeward] = split(points, along);
    const auto [first, second] = split(outward, across);
    const auto [third, fourth] = split(homeward, across.Reversed());
    sortAlongCurve(first, across, along);
    sortAlongCurve(second, along, across);
    sortAlongCurve(third, along, across);
    sortAlongCurve(fourth, across.Reversed(), along.Reversed());
}

} // namespace

void HilbertSort(std::span<CSPoint> points)
{
    sortAlongCurve(
        points, {.Coordinate = &CSPoint::X, .IsAscending = true}, {.Coordinate = &CSPoint::Y, .IsAscending = true});
}

} // namespace Pagora
