#pragma once

#include "Platform/Korv/Rational.h"

#include <algorithm>
#include <cstdint>

namespace Pagora {

// A length on paper in typographic points, 72 to the inch: CPoints{3}, or CPoints{29, 2} for 14.5.
class CPoints {
public:
    static constexpr int PerInch = 72;

    constexpr explicit CPoints(int numerator, int denominator = 1) : value(numerator, denominator) {}
    constexpr explicit CPoints(Korv::rational value) : value(value) {}

    constexpr Korv::rational Value() const { return value; }

    // Whole pixels at a resolution in dots per inch, truncated.
    constexpr int ToPixels(int resolution) const
    {
        return static_cast<int>(resolution * value.Numerator() / (PerInch * value.Denominator()));
    }
    // The same, but at least one pixel.
    constexpr int ToPositivePixels(int resolution) const { return std::max(1, ToPixels(resolution)); }
    constexpr Korv::rational ToExactPixels(int resolution) const { return value * Korv::rational(resolution, PerInch); }

private:
    Korv::rational value;
};

} // namespace Pagora
