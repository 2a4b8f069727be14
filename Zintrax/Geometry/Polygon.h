// Polygons over 32-bit, 16-bit and floating points. They are plain values.
//
// A convex polygon is kept in normal form: its vertices run counterclockwise (the y axis pointing up) from the lowest
// one, the one of least y and then least x, and no three of them are collinear. It may be a single point or a segment.
// Whatever builds a convex polygon gives this form, and whatever takes one expects it.
#pragma once

#include "Inc/SPoint.h"
#include "Platform/Korv/Rect.h"
#include "Zintrax/Geometry/ShortLine.h"

#include <span>
#include <utility>
#include <vector>

namespace Zintrax::Geometry {

template<class TPoint>
class CBasicPolygon {
public:
    CBasicPolygon() = default;
    explicit CBasicPolygon(std::vector<TPoint> points) : vertices(std::move(points)) {}

    int Size() const { return static_cast<int>(vertices.size()); }
    bool IsEmpty() const { return vertices.empty(); }
    const TPoint& operator[](int index) const { return vertices[index]; }
    const std::vector<TPoint>& GetVertices() const { return vertices; }
    std::vector<TPoint>& GetWritableVertices() { return vertices; }

    auto begin() const { return vertices.begin(); }
    auto end() const { return vertices.end(); }

    bool operator==(const CBasicPolygon&) const = default;

private:
    std::vector<TPoint> vertices;
};

using CPolygon = CBasicPolygon<Korv::CPoint>;
using CFPolygon = CBasicPolygon<CFPoint>;

// The polygon of page outlines. Coordinates that an operation takes beyond 16 bits are clamped.
class CSPolygon : public CBasicPolygon<CSPoint> {
public:
    using CBasicPolygon::CBasicPolygon;

    static CSPolygon CreateFromPolygon(const CPolygon& polygon);
    // Takes the points as they are; see `BuildConvexHull` for their hull.
    static CSPolygon CreateFromPoints(std::span<const CSPoint> points);

    // From the vertex `index` to the next one; the last edge closes the polygon.
    CShortSegment GetEdge(int index) const { return {(*this)[index], (*this)[(index + 1) % Size()]}; }

    void Offset(int dx, int dy);
    // Makes this convex polygon the convex hull of itself and another convex one, in linear time.
    void UniteConvex(const CSPolygon& other);
    // Reflects this convex polygon in the origin, keeping the normal form.
    void NegateForMinkowski();
};

// The convex hull of any points; empty when there are none.
CPolygon BuildConvexHull(std::span<const Korv::CPoint> points);

} // namespace Zintrax::Geometry
