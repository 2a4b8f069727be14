// Rounding and scaling of integers. Fractions are rounded by Korv::RoundRational.
#pragma once

#include "Platform/Korv/Errors.h"
#include "Platform/Korv/Rect.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace Pagora {

// To nearest, halves away from zero, for a positive divisor. A quotient that may exceed an int asks for a wider
// `Result`.
template<class Result = int>
constexpr Result RoundedDivide(int64_t dividend, int64_t divisor)
{
    return static_cast<Result>((dividend > 0 ? dividend + divisor / 2 : dividend - divisor / 2) / divisor);
}

// Upward, for a dividend that is not negative and a positive divisor: how many parts of the divisor's size it takes
// to cover the dividend.
template<class Result = int>
constexpr Result DivideRoundingUp(int64_t dividend, int64_t divisor)
{
    return static_cast<Result>((dividend + divisor - 1) / divisor);
}

constexpr int RoundHalfAwayFromZero(double value)
{
    return static_cast<int>(value > 0 ? value + 0.5 : value - 0.5);
}

// Whether the values differ by no more than a rounding error. Never true of a NaN.
inline bool IsApproximatelyEqual(double a, double b)
{
    return std::abs(a - b) <= std::max(std::abs(a), std::abs(b)) * std::numeric_limits<double>::epsilon();
}

// For exponents from 1 to 31.
constexpr uint32_t PowerOfTwo(int exponent)
{
    Korv::Assert(1 <= exponent && exponent <= 31);
    return uint32_t{1} << exponent;
}

enum class TScaling {
    // Toward zero.
    Truncating,
    // Losing a bit is an internal error.
    Exact
};

// Doubles the value that many times, or halves it when the number of steps is negative.
constexpr int ScaleByPowerOfTwo(int value, int steps, TScaling scaling)
{
    for (; steps > 0; --steps) {
        Korv::Assert(std::in_range<int>(value * int64_t{2}));
        value *= 2;
    }
    for (; steps < 0; ++steps) {
        Korv::Assert(scaling == TScaling::Truncating || value % 2 == 0);
        value /= 2;
    }
    return value;
}

constexpr Korv::CPoint ScaleByPowerOfTwo(Korv::CPoint point, int steps, TScaling scaling)
{
    return {ScaleByPowerOfTwo(point.X, steps, scaling), ScaleByPowerOfTwo(point.Y, steps, scaling)};
}

// Scales the rectangle in place, and gives it back. A refused exact scaling leaves it as it was.
constexpr Korv::CRect ScaleByPowerOfTwo(Korv::CRect& rect, int steps, TScaling scaling)
{
    const auto scale = [=](int value) { return ScaleByPowerOfTwo(value, steps, scaling); };
    rect = {scale(rect.Left), scale(rect.Top), scale(rect.Right), scale(rect.Bottom)};
    return rect;
}

} // namespace Pagora
