// The order in which a convex hull meets points.
#pragma once

#include "Zintrax/Geometry/Line.h"
#include "Zintrax/Geometry/ShortLine.h"

#include <cstdint>
#include <cstdlib>

namespace Zintrax::Geometry {

// Orders points by their angle around a pivot, and those on one ray by their distance from it. No point may be lower
// than the pivot, so all lie within half a turn.
template<class TPoint>
struct CHullOrder {
    TPoint Pivot;

    bool operator()(const TPoint& first, const TPoint& second) const
    {
        if (second == Pivot)
            return false;
        const int side = GetSide(Pivot, second, first);
        return side != 0 ? side < 0 : taxicabDistance(first) < taxicabDistance(second);
    }

private:
    // Along one ray it orders points as the true distance does, and it cannot overflow.
    std::int64_t taxicabDistance(const TPoint& point) const
    {
        return std::abs(std::int64_t{point.X} - Pivot.X) + std::abs(std::int64_t{point.Y} - Pivot.Y);
    }
};

} // namespace Zintrax::Geometry
