// The difference of two short points. It needs 17 bits a coordinate, so it is not a short point itself.
#pragma once

#include "Inc/SPoint.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace Zintrax::Geometry {

using Pagora::CFPoint;
using Pagora::CSPoint;

struct CVector {
    int X = 0;
    int Y = 0;

    // From one point to another; for any points with integer `X` and `Y`.
    template<class TPoint>
    static constexpr CVector Between(const TPoint& from, const TPoint& to)
    {
        return {to.X - from.X, to.Y - from.Y};
    }

    constexpr CVector operator+(CVector other) const { return {X + other.X, Y + other.Y}; }
};

constexpr std::int64_t DotProduct(CVector u, CVector v)
{
    return std::int64_t{u.X} * v.X + std::int64_t{u.Y} * v.Y;
}

// Positive when `v` lies counterclockwise of `u`, the y axis pointing up.
constexpr std::int64_t CrossProduct(CVector u, CVector v)
{
    return std::int64_t{u.X} * v.Y - std::int64_t{u.Y} * v.X;
}

// Of two short points taken as vectors. Only the square of (-32768, -32768) exceeds 32 bits; it saturates.
constexpr int DotProduct(CSPoint u, CSPoint v)
{
    const std::int64_t product = DotProduct(CVector{u.X, u.Y}, CVector{v.X, v.Y});
    return static_cast<int>(std::min<std::int64_t>(product, std::numeric_limits<int>::max()));
}

// -1, 0 or +1.
template<class T>
constexpr int Sign(T value)
{
    return (value > 0) - (value < 0);
}

} // namespace Zintrax::Geometry
