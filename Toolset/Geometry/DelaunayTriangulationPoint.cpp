#include "Toolset/Geometry/DelaunayTriangulationPoint.h"

#include "Zintrax/Geometry/ShortLine.h"

#include <algorithm>
#include <cstdint>

namespace Pagora {

namespace {

using Zintrax::Geometry::CShortLine;
using Zintrax::Geometry::CVector;
using Zintrax::Geometry::GetSide;
using Zintrax::Geometry::Sign;
using CTriangulationPoint = CDelaunayTriangulationPoint;

// The side of `point` against the line from `from` to `to`: the same exact value as the short line evaluates, without
// building the line, since the triangulation asks this of finite points more than anything else.
int sideOf(CSPoint from, CSPoint to, CSPoint point)
{
    return Sign(CrossProduct(CVector::Between(from, to), CVector::Between(from, point)));
}

int countInfinite(const CDelaunayTriangle& points)
{
    return !points[0].IsFinite() + !points[1].IsFinite() + !points[2].IsFinite();
}

// The same cycle of points, started so that the finite ones come first. It must hold points of both kinds.
CDelaunayTriangle putFiniteFirst(CDelaunayTriangle points)
{
    while (!points.front().IsFinite() || points.back().IsFinite())
        points = {points[1], points[2], points[0]};
    return points;
}

// Where the point goes when the plane is turned to bring `pole`, a point at infinity, to the direction (+1, 0).
// Turning leaves one case to be worked out in place of four.
CTriangulationPoint rotateByInfinitePoint(CTriangulationPoint point, CTriangulationPoint pole)
{
    if (!point.IsFinite()) {
        constexpr int DirectionCount = 4;
        const int turns = static_cast<int>(TInfinity::PlusX) - static_cast<int>(pole.GetInfinity()) + DirectionCount;
        const int turned = (static_cast<int>(point.GetInfinity()) - 1 + turns) % DirectionCount + 1;
        return CTriangulationPoint(static_cast<TInfinity>(turned));
    }
    const CSPoint axis = pole.GetDirection();
    const CSPoint p = point.GetPosition();
    return CTriangulationPoint(CSPoint(p.X * axis.X + p.Y * axis.Y, p.Y * axis.X - p.X * axis.Y));
}

int calculateOrientationWithOneInfinitePoint(const CDelaunayTriangle& points)
{
    const auto [first, second, pole] = putFiniteFirst(points);
    const CSPoint p = rotateByInfinitePoint(first, pole).GetPosition();
    const CSPoint q = rotateByInfinitePoint(second, pole).GetPosition();
    return p.Y != q.Y ? Sign(p.Y - q.Y) : -Sign(p.Y) * Sign(q.X - p.X);
}

int calculateOrientationWithTwoInfinitePoints(const CDelaunayTriangle& points)
{
    const auto [finite, pole, other] = putFiniteFirst(points);
    const TInfinity direction = rotateByInfinitePoint(other, pole).GetInfinity();
    if (direction == TInfinity::MinusX)
        return -Sign(rotateByInfinitePoint(finite, pole).GetPosition().Y);
    return direction == TInfinity::PlusY ? 1 : -1;
}

// For `d` on the far side of the edge bc from `a`: it is in the circle when the angles at `a` and at `d` sum to more
// than half a turn, that is when the sine of their sum is negative.
bool isInCircle(CSPoint a, CSPoint b, CSPoint c, CSPoint d)
{
    const CVector ab = CVector::Between(a, b);
    const CVector ac = CVector::Between(a, c);
    const CVector db = CVector::Between(d, b);
    const CVector dc = CVector::Between(d, c);
    const std::int64_t dotA = DotProduct(ab, ac);
    const std::int64_t dotD = DotProduct(db, dc);
    if ((dotA < 0) == (dotD < 0))
        return dotA < 0;
    return CrossProduct(ab, ac) * dotD + CrossProduct(dc, db) * dotA < 0;
}

[[gnu::noinline]] bool isInFiniteCircleBySides(CSPoint a, CSPoint b, CSPoint c, CSPoint point)
{
    if (sideOf(b, c, point) < 0)
        return isInCircle(a, b, c, point);
    if (sideOf(c, a, point) < 0)
        return isInCircle(b, c, a, point);
    return sideOf(a, b, point) >= 0 || isInCircle(c, a, b, point);
}

// The circle has become the half-plane to the left of the finite edge, with the open edge itself.
[[gnu::noinline]] bool isInCircleWithOneInfinitePoint(const CDelaunayTriangle& triangle, CTriangulationPoint point)
{
    const auto [first, second, pole] = putFiniteFirst(triangle);
    const CSPoint from = first.GetPosition();
    const CSPoint to = second.GetPosition();
    if (!point.IsFinite())
        return CShortLine(to, CVector::Between(pole.GetDirection(), point.GetDirection())).GetSide(from) > 0;
    const CSPoint q = point.GetPosition();
    const int side = GetSide(from, to, q);
    return side != 0 ? side > 0 : DotProduct(CVector::Between(q, from), CVector::Between(q, to)) < 0;
}

// The circle has become the half-plane beyond a line through the finite corner, parallel to the infinite edge.
[[gnu::noinline]] bool isInCircleWithTwoInfinitePoints(const CDelaunayTriangle& triangle, CTriangulationPoint point)
{
    const auto [finite, pole, other] = putFiniteFirst(triangle);
    const CSPoint corner = rotateByInfinitePoint(finite, pole).GetPosition();
    const CTriangulationPoint q = rotateByInfinitePoint(point, pole);
    const TInfinity direction = rotateByInfinitePoint(other, pole).GetInfinity();
    if (direction == TInfinity::PlusY)
        return q.IsFinite() && CShortLine(corner, CVector{1, -1}).GetSide(q.GetPosition()) > 0;
    Korv::Assert(direction == TInfinity::MinusX && corner.Y < 0);
    return q.IsFinite() ? q.GetPosition().Y > corner.Y : q.GetInfinity() == TInfinity::PlusY;
}

} // namespace

CSPoint CDelaunayTriangulationPoint::GetDirection() const
{
    Korv::Assert(!IsFinite());
    return CSPoint((infinity == TInfinity::PlusX) - (infinity == TInfinity::MinusX),
        (infinity == TInfinity::PlusY) - (infinity == TInfinity::MinusY));
}

int CalculateOrientation(CDelaunayTriangulationPoint a, CDelaunayTriangulationPoint b, CDelaunayTriangulationPoint c)
{
    Korv::Assert(a != b);
    // Finite points, by far the most common, need no cases: a point equal to a corner gives a cross product of 0.
    if (a.IsFinite() && b.IsFinite() && c.IsFinite())
        return sideOf(a.GetPosition(), b.GetPosition(), c.GetPosition());
    if (c == a || c == b)
        return 0;
    const CDelaunayTriangle points{a, b, c};
    switch (countInfinite(points)) {
    case 1:
        return calculateOrientationWithOneInfinitePoint(points);
    case 2:
        return calculateOrientationWithTwoInfinitePoints(points);
    default:
        return GetSide(a.GetDirection(), b.GetDirection(), c.GetDirection());
    }
}

// For a counterclockwise triangle, as every face of the triangulation is, the sign of the lifted determinant answers at
// once; the three cross products that it needs also sum to the triangle's orientation. Flat and clockwise triangles
// keep the test by sides. Each product of a squared distance and a cross product takes up to 62 bits in the valid
// area and up to 67 for any short points, so the sum is taken in 128 bits. A corner lies on the circle, where the
// determinant is zero.
bool IsInFiniteCircumcircle(CSPoint a, CSPoint b, CSPoint c, CSPoint point)
{
    const CVector qa = CVector::Between(point, a);
    const CVector qb = CVector::Between(point, b);
    const CVector qc = CVector::Between(point, c);
    const std::int64_t crossBC = CrossProduct(qb, qc);
    const std::int64_t crossCA = CrossProduct(qc, qa);
    const std::int64_t crossAB = CrossProduct(qa, qb);
    if (crossBC + crossCA + crossAB <= 0)
        return point != a && point != b && point != c && isInFiniteCircleBySides(a, b, c, point);
    __extension__ using TWide = __int128;
    return TWide{DotProduct(qa, qa)} * crossBC + TWide{DotProduct(qb, qb)} * crossCA
        + TWide{DotProduct(qc, qc)} * crossAB
        > 0;
}

bool IsInCircumcircle(const CDelaunayTriangle& triangle, CDelaunayTriangulationPoint point)
{
    const int infiniteCount = countInfinite(triangle);
    if (infiniteCount == 0) {
        if (!point.IsFinite())
            return false;
        const CSPoint a = triangle[0].GetPosition();
        const CSPoint b = triangle[1].GetPosition();
        const CSPoint c = triangle[2].GetPosition();
        return IsInFiniteCircumcircle(a, b, c, point.GetPosition());
    }
    if (std::find(triangle.begin(), triangle.end(), point) != triangle.end())
        return false;
    switch (infiniteCount) {
    case 1:
        return isInCircleWithOneInfinitePoint(triangle, point);
    case 2:
        return isInCircleWithTwoInfinitePoints(triangle, point);
    default:
        return point.IsFinite();
    }
}

} // namespace Pagora
