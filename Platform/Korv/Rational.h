#pragma once

#include "Platform/Korv/Errors.h"

#include <compare>
#include <concepts>
#include <cstdint>
#include <numeric>
#include <utility>

namespace Korv {

// An exact fraction, kept reduced and with a positive denominator. A zero denominator, or a result whose terms do not
// fit 64 bits, is an internal error.
class rational {
public:
    constexpr rational() = default;
    template<std::integral Integer>
    constexpr rational(Integer value) : numerator(static_cast<int64_t>(value))
    {
        Assert(std::in_range<int64_t>(+value));
    }
    constexpr rational(int64_t top, int64_t bottom) { *this = reduce(top, bottom); }

    // The first convergent of the value's continued fraction that lies within the tolerance.
    static rational FromDouble(double value, double tolerance = 1e-6);

    constexpr int64_t Numerator() const { return numerator; }
    constexpr int64_t Denominator() const { return denominator; }
    constexpr double ToDouble() const { return static_cast<double>(numerator) / static_cast<double>(denominator); }

    // A whole number that does not fit an int is an internal error.
    constexpr int Trunc() const { return narrow<int>(numerator / denominator); }
    constexpr int Floor() const { return narrow<int>(numerator / denominator - (numerator % denominator < 0)); }
    constexpr int Ceil() const { return narrow<int>(numerator / denominator + (numerator % denominator > 0)); }
    // To nearest, halves up: 5/2 gives 3 and -5/2 gives -2.
    constexpr int Round() const
    {
        const int64_t rest = numerator % denominator;
        const bool up = rest > 0 && rest >= denominator - rest;
        const bool down = rest < 0 && -rest > denominator + rest;
        return narrow<int>(numerator / denominator + up - down);
    }
    // To nearest, halves away from zero: -5/2 gives -3. Worked from the rest, as above: negating the value first would
    // fail on the lowest int and on the lowest numerator.
    constexpr int RoundAwayFromZero() const
    {
        const int64_t rest = numerator % denominator;
        const int64_t restSize = rest < 0 ? -rest : rest;
        const int away = restSize >= denominator - restSize ? (rest < 0 ? -1 : 1) : 0;
        return narrow<int>(numerator / denominator + away);
    }
    constexpr rational Abs() const { return numerator < 0 ? -*this : *this; }

    constexpr rational operator-() const { return reduce(-TWide{numerator}, denominator); }
    friend constexpr rational operator+(rational a, rational b)
    {
        return reduce(TWide{a.numerator} * b.denominator + TWide{b.numerator} * a.denominator,
            TWide{a.denominator} * b.denominator);
    }
    friend constexpr rational operator-(rational a, rational b)
    {
        return reduce(TWide{a.numerator} * b.denominator - TWide{b.numerator} * a.denominator,
            TWide{a.denominator} * b.denominator);
    }
    friend constexpr rational operator*(rational a, rational b)
    {
        return reduce(TWide{a.numerator} * b.numerator, TWide{a.denominator} * b.denominator);
    }
    friend constexpr rational operator/(rational a, rational b)
    {
        return reduce(TWide{a.numerator} * b.denominator, TWide{a.denominator} * b.numerator);
    }
    constexpr rational& operator+=(rational other) { return *this = *this + other; }
    constexpr rational& operator-=(rational other) { return *this = *this - other; }
    constexpr rational& operator*=(rational other) { return *this = *this * other; }
    constexpr rational& operator/=(rational other) { return *this = *this / other; }

    friend constexpr bool operator==(rational a, rational b) = default;
    friend constexpr std::strong_ordering operator<=>(rational a, rational b)
    {
        return TWide{a.numerator} * b.denominator <=> TWide{b.numerator} * a.denominator;
    }

private:
    __extension__ using TWide = __int128;

    int64_t numerator = 0;
    int64_t denominator = 1;

    template<class Integer>
    static constexpr Integer narrow(TWide value)
    {
        Assert(value == static_cast<Integer>(value));
        return static_cast<Integer>(value);
    }

    static constexpr rational reduce(TWide top, TWide bottom)
    {
        Assert(bottom != 0);
        if (bottom < 0) {
            top = -top;
            bottom = -bottom;
        }
        rational result;
        // Nearly all fractions are small, and 64-bit division is several times quicker.
        if (top > INT64_MIN && top <= INT64_MAX && bottom <= INT64_MAX) [[likely]] {
            const int64_t divisor = std::gcd(static_cast<int64_t>(top), static_cast<int64_t>(bottom));
            result.numerator = static_cast<int64_t>(top) / divisor;
            result.denominator = static_cast<int64_t>(bottom) / divisor;
            return result;
        }
        TWide divisor = bottom;
        for (TWide rest = top < 0 ? -top : top; rest != 0;)
            divisor = std::exchange(rest, divisor % rest);
        result.numerator = narrow<int64_t>(top / divisor);
        result.denominator = narrow<int64_t>(bottom / divisor);
        return result;
    }
};

// The usual way from a fraction to pixels: to nearest, halves up.
constexpr int RoundRational(rational value)
{
    return value.Round();
}

} // namespace Korv
