#pragma once

#include <cstdint>
#include <limits>

namespace System {

// a * b / c with a 64-bit product, rounded to nearest with halves away from zero.
// Gives -1 when c is 0 or the result does not fit.
constexpr int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    const int64_t product = c > 0 ? int64_t{a} * b : -(int64_t{a} * b);
    const int64_t divisor = c > 0 ? c : -int64_t{c};
    const int64_t result = (product + (product < 0 ? -divisor : divisor) / 2) / divisor;
    const bool fits = result >= std::numeric_limits<int>::min() && result <= std::numeric_limits<int>::max();
    return fits ? static_cast<int>(result) : -1;
}

} // namespace System
