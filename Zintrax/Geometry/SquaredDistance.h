// Squared distances between figures with 16-bit coordinates, kept exact.
#pragma once

#include <cmath>
#include <compare>
#include <cstdint>

namespace Zintrax::Geometry {

// A fraction that is not reduced, but compares by value: 16 / 4 equals 4 / 1.
struct CSquaredDistance {
    std::uint64_t Numerator = 0;
    std::uint64_t Denominator = 1;

    bool IsZero() const { return Numerator == 0; }
    double ToDouble() const { return static_cast<double>(Numerator) / static_cast<double>(Denominator); }
    // The distance itself, in pixels.
    double GetRoot() const { return std::sqrt(ToDouble()); }
};

inline bool IsFractionLess(const CSquaredDistance& first, const CSquaredDistance& second)
{
    using TWide = unsigned __int128;
    return TWide{first.Numerator} * second.Denominator < TWide{second.Numerator} * first.Denominator;
}

inline std::weak_ordering operator<=>(const CSquaredDistance& first, const CSquaredDistance& second)
{
    if (IsFractionLess(first, second))
        return std::weak_ordering::less;
    return IsFractionLess(second, first) ? std::weak_ordering::greater : std::weak_ordering::equivalent;
}

inline bool operator==(const CSquaredDistance& first, const CSquaredDistance& second)
{
    return std::is_eq(first <=> second);
}

} // namespace Zintrax::Geometry
