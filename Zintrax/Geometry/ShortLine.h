// Straight lines through 16-bit points, with tests that are exact over the whole 16-bit range.
//
// Throughout this folder "counterclockwise" and "left" are meant in a frame whose y axis points up. On a page, whose
// y axis points down, they look the other way round.
#pragma once

#include "Inc/SPoint.h"
#include "Platform/Korv/Errors.h"
#include "Zintrax/Geometry/SquaredDistance.h"
#include "Zintrax/Geometry/Vector.h"

#include <cstdint>
#include <cstdlib>

namespace Zintrax::Geometry {

struct CShortSegment {
    CSPoint First;
    CSPoint Second;
};

// The directed line a x + b y + c = 0.
class CShortLine {
public:
    // The points must differ.
    CShortLine(CSPoint from, CSPoint to) : CShortLine(from, CVector::Between(from, to)) {}
    explicit CShortLine(const CShortSegment& segment) : CShortLine(segment.First, segment.Second) {}
    // The direction must not be zero.
    CShortLine(CSPoint point, CVector direction) : a(-direction.Y), b(direction.X), c(-(a * point.X + b * point.Y))
    {
        Korv::Assert(a != 0 || b != 0);
    }

    // +1 to the left of the line, -1 to the right, 0 on it.
    int GetSide(CSPoint point) const { return Sign(evaluate(point)); }

    CSquaredDistance GetSquaredDistance(CSPoint point) const
    {
        const auto value = static_cast<std::uint64_t>(std::abs(evaluate(point)));
        return {value * value, static_cast<std::uint64_t>(a * a + b * b)};
    }

private:
    std::int64_t a;
    std::int64_t b;
    std::int64_t c;

    std::int64_t evaluate(CSPoint point) const { return a * point.X + b * point.Y + c; }
};

// The side of `point` against the line through two different points: +1 when the three turn counterclockwise.
inline int GetSide(CSPoint from, CSPoint to, CSPoint point)
{
    return CShortLine(from, to).GetSide(point);
}

} // namespace Zintrax::Geometry
