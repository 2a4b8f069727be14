#include "Toolset/Geometry/HilbertSort.h"

#include <algorithm>
#include <utility>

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

// The half of the points that the sweep meets first, and the rest.
std::pair<std::span<CSPoint>, std::span<CSPoint>> split(std::span<CSPoint> points, CSweep sweep)
{
    // Selecting the median would do, but it leaves ties to the library, and the triangulation depends on them.
    std::stable_sort(points.begin(), points.end(), sweep);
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
