/*
 * Turns a double into a fraction by expanding its continued fraction term by term.
 */
#include "Platform/Korv/Rational.h"

#include <cmath>

namespace Korv {

rational rational::FromDouble(double value, double tolerance)
{
    Assert(tolerance >= 0);
    // The terms of the last two convergents.
    TWide top = 1, bottom = 0;
    TWide previousTop = 0, previousBottom = 1;
    for (double rest = value;;) {
        const double whole = std::floor(rest);
        // Infinities and NaN fail here too, before the cast.
        Assert(std::abs(whole) < 0x1p63);
        // For 2.5 the whole parts are 2 and 2, so the convergents are 2/1 and then (2*2+1)/(2*1+0)
        // = 5/2.
        previousTop = std::exchange(top, static_cast<int64_t>(whole) * top + previousTop);
        previousBottom = std::exchange(bottom, static_cast<int64_t>(whole) * bottom + previousBottom);
        const rational convergent(narrow<int64_t>(top), narrow<int64_t>(bottom));
        if (rest == whole || std::abs(convergent.ToDouble() - value) <= tolerance)
            return convergent;
        rest = 1 / (rest - whole);
    }
}

} // namespace Korv
