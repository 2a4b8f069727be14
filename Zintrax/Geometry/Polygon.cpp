#include "Zintrax/Geometry/Polygon.h"

#include "Zintrax/ArrayExt.h"
#include "Zintrax/Geometry/HullOrder.h"

#include <algorithm>
#include <iterator>
#include <tuple>

namespace Zintrax::Geometry {

namespace {

// Graham's scan over points in hull order.
template<class TPoint>
std::vector<TPoint> scanHull(const std::vector<TPoint>& sortedPoints)
{
    std::vector<TPoint> hull;
    for (const TPoint& point : sortedPoints) {
        if (!hull.empty() && point == hull.back())
            continue;
        while (hull.size() >= 2 && GetSide(hull[hull.size() - 2], hull.back(), point) <= 0)
            hull.pop_back();
        hull.push_back(point);
    }
    return hull;
}

// The side of a convex polygon that faces away from the pivot. It runs in hull order, and it hides the other
// vertices from any hull that holds the pivot.
std::vector<CSPoint> getFarChain(const CSPolygon& polygon, const CHullOrder<CSPoint>& order)
{
    const auto [first, last] = std::minmax_element(polygon.begin(), polygon.end(), order);
    if (first <= last)
        return {first, last + 1};
    std::vector<CSPoint> chain(first, polygon.end());
    chain.insert(chain.end(), polygon.begin(), last + 1);
    return chain;
}

} // namespace

CPolygon BuildConvexHull(std::span<const Korv::CPoint> points)
{
    if (points.empty())
        return {};
    const Korv::CPoint lowest =
        *std::min_element(points.begin(), points.end(), [](Korv::CPoint first, Korv::CPoint second) {
            return std::tie(first.Y, first.X) < std::tie(second.Y, second.X);
        });
    std::vector<Korv::CPoint> sortedPoints(points.begin(), points.end());
    // Only equal points are equivalent in the hull order, so any sort gives the same array, and one that needs no
    // buffer of its own suits the many small hulls of a page.
    std::sort(sortedPoints.begin(), sortedPoints.end(), CHullOrder<Korv::CPoint>{lowest});
    return CPolygon(scanHull(sortedPoints));
}

CSPolygon CSPolygon::CreateFromPolygon(const CPolygon& polygon)
{
    std::vector<CSPoint> points;
    points.reserve(polygon.Size());
    for (const Korv::CPoint vertex : polygon)
        points.emplace_back(vertex);
    return CSPolygon(std::move(points));
}

CSPolygon CSPolygon::CreateFromPoints(std::span<const CSPoint> points)
{
    return CSPolygon(std::vector<CSPoint>(points.begin(), points.end()));
}

void CSPolygon::Offset(int dx, int dy)
{
    for (CSPoint& vertex : GetWritableVertices())
        vertex = CSPoint(vertex.X + dx, vertex.Y + dy);
}

void CSPolygon::UniteConvex(const CSPolygon& other)
{
    if (other.IsEmpty())
        return;
    if (IsEmpty()) {
        *this = other;
        return;
    }
    const bool isOtherLower = other[0] < (*this)[0];
    const CSPolygon& lower = isOtherLower ? other : *this;
    const CHullOrder<CSPoint> order{lower[0]};
    const std::vector<CSPoint> chain = getFarChain(isOtherLower ? *this : other, order);

    std::vector<CSPoint> sortedPoints;
    sortedPoints.reserve(lower.Size() + chain.size());
    std::merge(lower.begin(), lower.end(), chain.begin(), chain.end(), std::back_inserter(sortedPoints), order);
    GetWritableVertices() = scanHull(sortedPoints);
}

void CSPolygon::NegateForMinkowski()
{
    std::vector<CSPoint>& points = GetWritableVertices();
    for (CSPoint& vertex : points)
        vertex = CSPoint(-vertex.X, -vertex.Y);
    RotateLeft(std::span(points), static_cast<int>(std::min_element(points.begin(), points.end()) - points.begin()));
}

} // namespace Zintrax::Geometry
