// The points of a Delaunay triangulation and its two predicates, both exact.
//
// Besides finite points there are four points at infinity, one in each direction of the axes. Such a point stands for
// M times its direction, and a predicate answers what it would answer as M grows without bound. "Counterclockwise" is
// meant with the y axis pointing up.
#pragma once

#include "Inc/SPoint.h"
#include "Platform/Korv/Errors.h"

#include <array>
#include <cstdint>

namespace Pagora {

// Each direction is a quarter turn clockwise of the one before.
enum class TInfinity : std::uint8_t { None, MinusX, PlusY, PlusX, MinusY };

class CDelaunayTriangulationPoint {
public:
    constexpr explicit CDelaunayTriangulationPoint(CSPoint point) : position(point) {}
    constexpr explicit CDelaunayTriangulationPoint(TInfinity direction) : infinity(direction)
    {
        Korv::Assert(TInfinity::MinusX <= direction && direction <= TInfinity::MinusY);
    }

    bool IsFinite() const { return infinity == TInfinity::None; }
    TInfinity GetInfinity() const { return infinity; }
    // Of a finite point only.
    CSPoint GetPosition() const
    {
        Korv::Assert(IsFinite());
        return position;
    }
    // The unit vector towards a point at infinity.
    CSPoint GetDirection() const;

    bool operator==(const CDelaunayTriangulationPoint&) const = default;

private:
    CSPoint position;
    TInfinity infinity = TInfinity::None;
};

// The points that close the plane, in the order of their directions. They are built at compile time, so no
// triangulation made during static initialisation can see them unset.
inline constexpr std::array<CDelaunayTriangulationPoint, 4> InfinitePoints{
    CDelaunayTriangulationPoint(TInfinity::MinusX), CDelaunayTriangulationPoint(TInfinity::PlusY),
    CDelaunayTriangulationPoint(TInfinity::PlusX), CDelaunayTriangulationPoint(TInfinity::MinusY)};

// Three corners in counterclockwise order.
using CDelaunayTriangle = std::array<CDelaunayTriangulationPoint, 3>;

// +1 when a, b, c turn counterclockwise, -1 when clockwise, 0 when they are collinear. `a` and `b` must differ.
int CalculateOrientation(CDelaunayTriangulationPoint a, CDelaunayTriangulationPoint b, CDelaunayTriangulationPoint c);

// Whether the point is strictly inside the circle through the corners. A point on the circle is outside, so that no
// edge is flipped on a tie.
bool IsInCircumcircle(const CDelaunayTriangle& triangle, CDelaunayTriangulationPoint point);
// The same for finite corners and point, the case that the flips of an insertion meet nearly always: it takes the
// positions as they are, without the cases of the points at infinity.
bool IsInFiniteCircumcircle(CSPoint a, CSPoint b, CSPoint c, CSPoint point);

} // namespace Pagora
