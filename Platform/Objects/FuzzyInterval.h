#pragma once

#include "Platform/Objects/Quality.h"

namespace Pagora {

// A trapezoid of membership: it rises from A to B, is full from B to C and falls from C to D.
template<class Number>
class CBasicFuzzyInterval {
public:
    constexpr CBasicFuzzyInterval() = default;
    constexpr CBasicFuzzyInterval(Number a, Number b, Number c, Number d) : a(a), b(b), c(c), d(d)
    {
        Korv::Assert(b <= c);
    }

    // Full membership a little below `lower`, in a band that scales with the distance to `upper`.
    static constexpr CBasicFuzzyInterval FromValueAndDelta(Number lower, Number upper)
    {
        const Number delta = upper - lower;
        return {lower - 3 * delta / 2, lower - delta, lower - delta / 4, lower + delta / 4};
    }
    // Full membership around `upper`, in a band that scales likewise.
    static constexpr CBasicFuzzyInterval FromBoundsAroundUpper(Number lower, Number upper)
    {
        const Number delta = upper - lower;
        return {upper - delta / 4 - 2 * delta / 3, upper - delta / 3, upper + delta / 4, upper + delta / 2};
    }
    // Full membership from a tenth of the value to all of it when wide, else to a third of it.
    static constexpr CBasicFuzzyInterval FromValue(Number value, bool isWide)
    {
        return isWide ? CBasicFuzzyInterval(0, value / 10, value, 11 * value / 10)
                      : CBasicFuzzyInterval(0, value / 10, value / 3, value / 2);
    }

    constexpr Number A() const { return a; }
    constexpr Number B() const { return b; }
    constexpr Number C() const { return c; }
    constexpr Number D() const { return d; }

    [[nodiscard]] constexpr CBasicFuzzyInterval Shift(Number delta) const
    {
        return {a + delta, b + delta, c + delta, d + delta};
    }

    constexpr CQuality GetQuality(Number value) const
    {
        return MultiplyQualities(RisingRamp(value, a, b), FallingRamp(value, c, d));
    }

    friend constexpr bool operator==(const CBasicFuzzyInterval&, const CBasicFuzzyInterval&) = default;

private:
    Number a{};
    Number b{};
    Number c{};
    Number d{};
};

using CFuzzyInterval = CBasicFuzzyInterval<int>;
using CDoubleFuzzyInterval = CBasicFuzzyInterval<double>;

} // namespace Pagora
