/*
 * Lines of every origin end in one private constructor, which scales a normal to unit length and
 * derives the offset from a point on the line.
 */
#include "Zintrax/Geometry/FloatLine.h"

#include "Platform/Korv/Errors.h"

#include <algorithm>
#include <cmath>

namespace Zintrax::Geometry {

namespace {

// Weights and normals up to this size count as zero.
constexpr double Epsilon = 1e-8;

} // namespace

CFloatSegment ToFloatSegment(const CShortSegment& segment)
{
    return {CFPoint(segment.First), CFPoint(segment.Second)};
}

bool CHomogeneousPoint::IsAtInfinity() const
{
    // A negative weight counts as infinite too, so a finite point must carry a positive one.
    return W <= Epsilon;
}

CFPoint CHomogeneousPoint::ToPoint() const
{
    Korv::Assert(!IsAtInfinity());
    return {X / W, Y / W};
}

CFloatLine::CFloatLine(double normalX, double normalY, CFPoint through)
{
    Korv::Assert(std::abs(normalX) + std::abs(normalY) > Epsilon);
    const double scale = 1 / std::sqrt(normalX * normalX + normalY * normalY);
    a = normalX * scale;
    b = normalY * scale;
    c = -(normalX * through.X + normalY * through.Y) * scale;
}

// The normal is the direction turned a quarter counterclockwise: (0, 0) to (2, 0) gives (0, 2),
// scaled to (0, 1).
CFloatLine::CFloatLine(CFPoint from, CFPoint to) : CFloatLine(from.Y - to.Y, to.X - from.X, from) {}

// With both weights 1 this normal equals that of the two-point constructor. The offset needs a
// finite point, so two infinite ones fail in `ToPoint`.
CFloatLine::CFloatLine(const CHomogeneousPoint& from, const CHomogeneousPoint& to) :
    CFloatLine(
        from.Y * to.W - to.Y * from.W, from.W * to.X - to.W * from.X, (from.IsAtInfinity() ? to : from).ToPoint())
{}

CFloatLine CFloatLine::CreateByPointAndVector(CFPoint point, CFPoint direction)
{
    return {point, point + direction};
}

bool CFloatLine::IsDefined(CFPoint from, CFPoint to)
{
    return std::abs(from.Y - to.Y) + std::abs(to.X - from.X) > Epsilon;
}

CFloatLine CFloatLine::CreateByNormal(double a, double b)
{
    return {a, b, CFPoint{}};
}

CFloatInterval CFloatLine::GetProjectionInterval(const CFloatSegment& segment) const
{
    const double first = b * segment.First.X - a * segment.First.Y;
    const double second = b * segment.Second.X - a * segment.Second.Y;
    // Projection can reverse the ends: under normal (1, 0), y from 2 to 5 gives -2 and -5, hence
    // [-5, -2].
    return {std::min(first, second), std::max(first, second)};
}

} // namespace Zintrax::Geometry
