#include "Platform/Image/Internal/Bands.h"

#include "Platform/Image/Internal/AffineMaps.h"

#include <climits>
#include <cmath>
#include <numbers>
#include <numeric>
#include <tuple>

namespace Image {

namespace {

using Korv::CPoint;
using Korv::CRect;

// The first column whose centre is not left of the edge, in the middle of row y. The edge runs downward.
int crossEdge(CPoint top, CPoint bottom, int y)
{
    const int64_t dx = int64_t{bottom.X} - top.X;
    const int64_t dy = int64_t{bottom.Y} - top.Y;
    const int64_t numerator = (2 * (int64_t{y} - top.Y) + 1) * dx - dy;
    return top.X + static_cast<int>(numerator / (2 * dy) + (numerator % (2 * dy) > 0));
}

int64_t cross(CPoint a, CPoint b)
{
    return int64_t{a.X} * b.Y - int64_t{a.Y} * b.X;
}

// The convex hull of the pixel corners: down the right side of the shape, then up the left.
std::vector<CPoint> findHull(std::span<const CRect> bands)
{
    std::vector<CPoint> right;
    std::vector<CPoint> left;
    const auto extend = [](std::vector<CPoint>& side, CPoint point, int outward) {
        if (!side.empty() && side.back().Y == point.Y) {
            if ((point.X - side.back().X) * outward <= 0)
                return;
            side.pop_back();
        }
        while (side.size() > 1 && cross(side.back() - side.end()[-2], point - side.back()) * outward <= 0)
            side.pop_back();
        side.push_back(point);
    };
    ForEachBand(bands, [&](std::span<const CRect> band) {
        for (const int y : {band.front().Top, band.front().Bottom}) {
            extend(right, {band.back().Right, y}, 1);
            extend(left, {band.front().Left, y}, -1);
        }
    });
    right.insert(right.end(), left.rbegin(), left.rend());
    return right;
}

// The smallest rectangle around a hull that has sides along a direction, in the frame of that direction.
struct CBox {
    double Cos;
    double Sin;
    CPlanePoint Min{HUGE_VAL, HUGE_VAL};
    CPlanePoint Max{-HUGE_VAL, -HUGE_VAL};

    CBox(std::span<const CPoint> hull, CPoint direction)
    {
        // Of the four ways in which the sides run, take the one nearest to rightward.
        while (direction.Y <= -direction.X || direction.Y > direction.X)
            direction = {-direction.Y, direction.X};
        const double length = std::hypot(direction.X, direction.Y);
        Cos = direction.X / length;
        Sin = direction.Y / length;
        for (const CPoint point : hull) {
            const CPlanePoint turned{point.X * Cos + point.Y * Sin, point.Y * Cos - point.X * Sin};
            Min = {std::min(Min.X, turned.X), std::min(Min.Y, turned.Y)};
            Max = {std::max(Max.X, turned.X), std::max(Max.Y, turned.Y)};
        }
    }

    double Area() const { return (Max.X - Min.X) * (Max.Y - Min.Y); }
    CPlanePoint ToPlane(double along, double across) const
    {
        return {along * Cos - across * Sin, along * Sin + across * Cos};
    }

    CPoint RoundedCorner(double along, double across) const
    {
        const CPlanePoint center = ToPlane((Min.X + Max.X) / 2, (Min.Y + Max.Y) / 2);
        const CPlanePoint corner = ToPlane(along, across);
        return {corner.X < center.X ? Floor(corner.X) : Ceil(corner.X),
            corner.Y < center.Y ? Floor(corner.Y) : Ceil(corner.Y)};
    }
};

// For each rectangle, an earlier one of the same part; the first rectangle of a part stands for itself.
std::vector<size_t> linkTouchingRects(std::span<const CRect> rects, TConnectivity connectivity)
{
    std::vector<size_t> links(rects.size());
    std::iota(links.begin(), links.end(), size_t{0});
    const auto findFirst = [&](const CRect& rect) {
        size_t index = &rect - rects.data();
        while (links[index] != index)
            index = links[index] = links[links[index]];
        return index;
    };
    const int minOverlap = connectivity == TConnectivity::Four ? 1 : 0;
    std::span<const CRect> above;
    ForEachBand(rects, [&](std::span<const CRect> band) {
        const bool areAdjacent = !above.empty() && above.front().Bottom == band.front().Top;
        auto upper = above.begin();
        auto lower = band.begin();
        while (areAdjacent && upper != above.end() && lower != band.end()) {
            if (std::min(upper->Right, lower->Right) - std::max(upper->Left, lower->Left) >= minOverlap) {
                const size_t a = findFirst(*upper);
                const size_t b = findFirst(*lower);
                links[std::max(a, b)] = std::min(a, b);
            }
            ++(upper->Right < lower->Right ? upper : lower);
        }
        above = band;
    });
    return links;
}

// The band of the columns that the rectangles cover. They are in order from the left; the band is built in the room.
std::span<const CRect> makeBand(std::span<const CRect> rects, int top, int bottom, std::span<CRect> room)
{
    // Whether a rectangle starts a run cannot be predicted, so the loop always writes and has no branch.
    size_t last = 0;
    room[0] = {rects.front().Left, top, 0, bottom};
    int right = rects.front().Right;
    for (const CRect& rect : rects.subspan(1)) {
        room[last].Right = right;
        room[last + 1] = {rect.Left, top, 0, bottom};
        last += rect.Left > right;
        right = std::max(right, rect.Right);
    }
    room[last].Right = right;
    return room.first(last + 1);
}

// No union has more rectangles than the operands have rows. Beyond the limit, the result grows as needed.
size_t estimateUnionSize(std::span<const CRect> rects)
{
    constexpr size_t Limit = 1 << 20;
    size_t rowCount = 0;
    for (const CRect& rect : rects)
        rowCount += std::min<size_t>(rect.Height(), 2 * rects.size());
    return std::min(rowCount, Limit);
}

} // namespace

bool AreBands(std::span<const CRect> rects)
{
    const auto isOutOfOrder = [](const CRect& a, const CRect& b) {
        const bool continuesBand = b.Top == a.Top && b.Bottom == a.Bottom && b.Left > a.Right;
        return !continuesBand && b.Top < a.Bottom;
    };
    return std::none_of(rects.begin(), rects.end(), [](const CRect& rect) { return rect.IsEmpty(); })
        && std::adjacent_find(rects.begin(), rects.end(), isOutOfOrder) == rects.end();
}

std::vector<CRect> UniteIntoBands(std::span<const CRect> rects)
{
    std::vector<CRect> waiting;
    std::copy_if(
        rects.begin(), rects.end(), std::back_inserter(waiting), [](const CRect& rect) { return !rect.IsEmpty(); });
    std::stable_sort(waiting.begin(), waiting.end(),
        [](const CRect& a, const CRect& b) { return std::tie(a.Top, a.Left) < std::tie(b.Top, b.Left); });

    // A sweep from the top, which keeps the rectangles of the current row in order from the left.
    std::vector<CRect> bands;
    bands.reserve(estimateUnionSize(waiting));
    std::vector<CRect> room(waiting.size());
    std::vector<CRect> active;
    std::vector<CRect> merged;
    int top = 0;
    for (auto next = waiting.begin(); next != waiting.end() || !active.empty();) {
        if (active.empty())
            top = next->Top;
        const auto later = std::find_if(next, waiting.end(), [top](const CRect& rect) { return rect.Top > top; });
        merged.resize(active.size() + (later - next));
        std::merge(active.begin(), active.end(), next, later, merged.begin(),
            [](const CRect& a, const CRect& b) { return a.Left < b.Left; });
        active.swap(merged);
        next = later;

        int bottom = next != waiting.end() ? next->Top : INT_MAX;
        for (const CRect& rect : active)
            bottom = std::min(bottom, rect.Bottom);
        const std::span<const CRect> band = makeBand(active, top, bottom, room);
        bands.insert(bands.end(), band.begin(), band.end());
        std::erase_if(active, [bottom](const CRect& rect) { return rect.Bottom == bottom; });
        top = bottom;
    }
    return bands;
}

CRect GetBounds(std::span<const CRect> rects)
{
    return std::accumulate(rects.begin(), rects.end(), CRect(), std::bit_or());
}

std::vector<CRect> FillPolygon(std::span<const CPoint> vertices)
{
    std::vector<std::pair<int, int>> crossings;
    for (size_t i = 0; i < vertices.size(); ++i) {
        const auto [top, bottom] =
            std::minmax(vertices[i], vertices[(i + 1) % vertices.size()], [](CPoint a, CPoint b) { return a.Y < b.Y; });
        for (int y = top.Y; y < bottom.Y; ++y)
            crossings.emplace_back(y, crossEdge(top, bottom, y));
    }
    // A closed outline crosses each row an even number of times.
    std::stable_sort(crossings.begin(), crossings.end());
    std::vector<CRect> runs;
    for (size_t i = 0; i < crossings.size(); i += 2) {
        const auto [y, left] = crossings[i];
        runs.emplace_back(left, y, crossings[i + 1].second, y + 1);
    }
    return runs;
}

CRotatedRect FindLeastAreaRect(std::span<const CRect> bands)
{
    if (bands.empty())
        return {};
    // Rounding errors must not make a turned rectangle win over an upright one of the same area.
    constexpr double MinGain = 1e-6;
    // The least rectangle has a side on an edge of the hull.
    const std::vector<CPoint> hull = findHull(bands);
    CBox best(hull, {1, 0});
    for (size_t i = 0; i < hull.size(); ++i) {
        const CBox box(hull, hull[(i + 1) % hull.size()] - hull[i]);
        if (box.Area() < best.Area() - MinGain)
            best = box;
    }
    return {.Corners = {best.RoundedCorner(best.Min.X, best.Min.Y), best.RoundedCorner(best.Max.X, best.Min.Y),
                best.RoundedCorner(best.Max.X, best.Max.Y), best.RoundedCorner(best.Min.X, best.Max.Y)},
        .Angle = std::atan2(best.Sin, best.Cos) * 180 / std::numbers::pi};
}

CConnectedRects::CConnectedRects(std::span<const CRect> bands, TConnectivity connectivity) :
    rects(bands.size()), partStarts{0}
{
    // Links point backward, so one pass turns them into the numbers of the parts.
    std::vector<size_t> parts = linkTouchingRects(bands, connectivity);
    for (size_t i = 0; i < parts.size(); ++i) {
        if (parts[i] == i) {
            parts[i] = partStarts.size() - 1;
            partStarts.push_back(0);
        } else {
            parts[i] = parts[parts[i]];
        }
        ++partStarts[parts[i] + 1];
    }
    std::partial_sum(partStarts.begin(), partStarts.end(), partStarts.begin());
    std::vector<size_t> places = partStarts;
    for (size_t i = 0; i < parts.size(); ++i)
        rects[places[parts[i]]++] = bands[i];
}

std::vector<Korv::CPtr<IRegion>> CConnectedRects::ToRegions() const
{
    std::vector<Korv::CPtr<IRegion>> regions;
    regions.reserve(Count());
    for (int i = 0; i < Count(); ++i)
        regions.emplace_back(CreateRegionObject())->SetRects(Part(i));
    return regions;
}

} // namespace Image
