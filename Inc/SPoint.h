// The points that lines, polygons and triangulations are made of.
#pragma once

#include "Platform/Korv/Rect.h"

#include <algorithm>
#include <compare>
#include <cstdint>

namespace Pagora {

// The nearest value that a 16-bit coordinate can hold.
constexpr int16_t ClampToShort(int64_t value)
{
    return static_cast<int16_t>(std::clamp<int64_t>(value, INT16_MIN, INT16_MAX));
}

// Ordered as a page is read: by row, then by column.
struct CSPoint {
    int16_t X = 0;
    int16_t Y = 0;

    constexpr CSPoint() = default;
    constexpr CSPoint(int x, int y) : X(ClampToShort(x)), Y(ClampToShort(y)) {}
    constexpr explicit CSPoint(Korv::CPoint point) : CSPoint(point.X, point.Y) {}

    constexpr Korv::CPoint ToPoint() const { return {X, Y}; }

    friend constexpr bool operator==(CSPoint, CSPoint) = default;
    friend constexpr std::strong_ordering operator<=>(CSPoint a, CSPoint b)
    {
        return a.Y != b.Y ? a.Y <=> b.Y : a.X <=> b.X;
    }
};

struct CFPoint {
    double X = 0;
    double Y = 0;

    constexpr CFPoint() = default;
    constexpr CFPoint(double x, double y) : X(x), Y(y) {}
    constexpr explicit CFPoint(Korv::CPoint point) : X(point.X), Y(point.Y) {}
    constexpr explicit CFPoint(CSPoint point) : X(point.X), Y(point.Y) {}

    friend constexpr CFPoint operator+(CFPoint a, CFPoint b) { return {a.X + b.X, a.Y + b.Y}; }
    friend constexpr CFPoint operator-(CFPoint a, CFPoint b) { return {a.X - b.X, a.Y - b.Y}; }
    friend constexpr bool operator==(CFPoint, CFPoint) = default;
};

constexpr double GetSquaredDistance(CFPoint a, CFPoint b)
{
    const CFPoint step = a - b;
    return step.X * step.X + step.Y * step.Y;
}

} // namespace Pagora
