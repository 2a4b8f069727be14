// Straight lines through 32-bit points, with an exact side test.
#pragma once

#include "Platform/Korv/Errors.h"
#include "Platform/Korv/Rect.h"
#include "Zintrax/Geometry/Vector.h"

#include <cstdint>

namespace Zintrax::Geometry {

// The directed line a x + b y + c = 0.
class CLine {
public:
    // The points must differ.
    CLine(Korv::CPoint from, Korv::CPoint to) :
        a(std::int64_t{from.Y} - to.Y), b(std::int64_t{to.X} - from.X),
        c(std::int64_t{from.X} * to.Y - std::int64_t{to.X} * from.Y)
    {
        Korv::Assert(a != 0 || b != 0);
    }

    // +1 to the left of the line (the y axis pointing up), -1 to the right, 0 on it.
    int GetSide(Korv::CPoint point) const { return Sign(__int128{a} * point.X + __int128{b} * point.Y + c); }

private:
    std::int64_t a;
    std::int64_t b;
    std::int64_t c;
};

// The side of `point` against the line through two different points: +1 when the three turn counterclockwise.
inline int GetSide(Korv::CPoint from, Korv::CPoint to, Korv::CPoint point)
{
    return CLine(from, to).GetSide(point);
}

} // namespace Zintrax::Geometry
