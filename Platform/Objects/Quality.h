// How well something fits a rule, from 0 to 1024, and the ramps that turn a measurement into such a grade.
// Qualities truncate at every step, so the order of the operations is part of a rule.
#pragma once

#include "Platform/Korv/Rational.h"

#include <algorithm>
#include <limits>
#include <span>

namespace Pagora {

// Reads as an int wherever one is wanted; making one from an int is explicit. A new quality is undefined.
class CQuality {
public:
    static constexpr int Scale = 1024;

    constexpr CQuality() = default;
    constexpr explicit CQuality(int value) : value(value) {}

    // A share outside [0, 1], or a whole that is not positive, is an internal error.
    static constexpr CQuality FromFraction(double share)
    {
        Korv::Assert(0 <= share && share <= 1);
        return CQuality(static_cast<int>(share * Scale));
    }
    static constexpr CQuality FromFraction(Korv::rational share)
    {
        return FromRatio(share.Numerator(), share.Denominator());
    }
    static constexpr CQuality FromRatio(int64_t part, int64_t whole)
    {
        Korv::Assert(0 <= part && part <= whole && whole > 0);
        return FromFraction(static_cast<double>(part) / static_cast<double>(whole));
    }

    constexpr int Value() const { return value; }
    constexpr operator int() const { return value; }
    constexpr bool IsDefined() const { return value != -Scale; }
    // The best quality gives 1.
    constexpr double ToDouble() const { return static_cast<double>(value) / Scale; }
    // The quality of the opposite statement.
    [[nodiscard]] constexpr CQuality Complement() const { return CQuality(Scale - value); }

private:
    int value = -Scale;
};

inline constexpr CQuality WorstQuality{0};
inline constexpr CQuality HalfQuality{CQuality::Scale / 2};
inline constexpr CQuality BestQuality{CQuality::Scale};
inline constexpr CQuality UndefinedQuality{};

constexpr CQuality MakeQualityFromRatio(int64_t part, int64_t whole)
{
    return CQuality::FromRatio(part, whole);
}

constexpr CQuality MakeQualityFromRational(Korv::rational part, Korv::rational whole)
{
    Korv::Assert(whole.Numerator() > 0);
    return CQuality::FromFraction(part / whole);
}

// Any number of factors, multiplied from the left.
template<class... Rest>
constexpr CQuality MultiplyQualities(CQuality first, CQuality second, Rest... rest)
{
    const CQuality product(static_cast<int>(int64_t{first.Value()} * second.Value() >> 10));
    if constexpr (sizeof...(rest) == 0)
        return product;
    else
        return MultiplyQualities(product, rest...);
}

namespace QualityPrivate {

template<class Number>
constexpr CQuality ShareOf(Number part, Number whole)
{
    if constexpr (std::floating_point<Number>)
        return CQuality::FromFraction(part / whole);
    else if constexpr (std::integral<Number>)
        return CQuality::FromRatio(part, whole);
    else
        return MakeQualityFromRational(part, whole);
}

// The type in which the numbers are compared and subtracted without loss.
template<class... Numbers>
using TCommon = std::conditional_t<(std::integral<Numbers> && ...), std::type_identity<int64_t>,
    std::conditional_t<(std::same_as<Numbers, CQuality> || ...), std::common_type<int64_t, Numbers...>,
        std::common_type<Numbers...>>>::type;

// The share (above - below) / (to - from) of rationals, with below < above and from < to, in the quality that the
// reduced fraction gives. A double divides the unreduced terms to the same quotient as the reduced ones while both are
// exact in it, so the common case costs a few products and no reduction; terms that a double would not hold exactly
// take the way of the reduced arithmetic, and its errors.
constexpr CQuality ShareOfDifferences(
    Korv::rational above, Korv::rational below, Korv::rational from, Korv::rational to)
{
    __extension__ using TWide = __int128;
    // Below these, the products fit 128 bits, and the quotient's terms are exact in a double.
    constexpr int64_t MaxTerm = INT32_MAX;
    constexpr int64_t MaxExact = int64_t{1} << std::numeric_limits<double>::digits;
    const auto isSmall = [](Korv::rational value) {
        return -MaxTerm <= value.Numerator() && value.Numerator() <= MaxTerm && value.Denominator() <= MaxTerm;
    };
    if (isSmall(above) && isSmall(below) && isSmall(from) && isSmall(to)) {
        const TWide part =
            (TWide{above.Numerator()} * below.Denominator() - TWide{below.Numerator()} * above.Denominator())
            * from.Denominator() * to.Denominator();
        const TWide whole = (TWide{to.Numerator()} * from.Denominator() - TWide{from.Numerator()} * to.Denominator())
            * above.Denominator() * below.Denominator();
        if (part <= MaxExact && whole <= MaxExact)
            return CQuality::FromRatio(static_cast<int64_t>(part), static_cast<int64_t>(whole));
    }
    return MakeQualityFromRational(above - below, to - from);
}

template<class Number>
constexpr CQuality ShareOfDifferences(Number above, Number below, Number from, Number to)
{
    return ShareOf(above - below, to - from);
}

} // namespace QualityPrivate

// Worst up to `low`, best from `high` on, linear between. Takes integers, rationals or floating-point numbers;
// integers mix with either of the others.
template<class Value, class Low, class High>
constexpr CQuality RisingRamp(Value value, Low low, High high)
{
    const QualityPrivate::TCommon<Value, Low, High> x = value, from = low, to = high;
    if (x <= from)
        return WorstQuality;
    return x >= to ? BestQuality : QualityPrivate::ShareOfDifferences(x, from, from, to);
}

// Best up to `low`, worst from `high` on.
template<class Value, class Low, class High>
constexpr CQuality FallingRamp(Value value, Low low, High high)
{
    const QualityPrivate::TCommon<Value, Low, High> x = value, from = low, to = high;
    if (x <= from)
        return BestQuality;
    return x >= to ? WorstQuality : QualityPrivate::ShareOfDifferences(to, x, from, to);
}

// Unbounded unless stated.
struct CRationalRange {
    Korv::rational Low = -INT32_MAX;
    Korv::rational High = INT32_MAX;

    constexpr bool Contains(Korv::rational value) const { return Low <= value && value <= High; }
};

constexpr CQuality CalculateRisingQuality(Korv::rational value, const CRationalRange& range)
{
    return RisingRamp(value, range.Low, range.High);
}

constexpr CQuality CalculateFallingQuality(Korv::rational value, const CRationalRange& range)
{
    return FallingRamp(value, range.Low, range.High);
}

struct CQualityPerPiece {
    CQuality Quality;
    int64_t Weight = 1;
};

// The weighted mean, rounded to nearest. An undefined piece counts as the worst, and weights that are all zero as
// equal. Only no pieces at all give an undefined quality.
CQuality CombineQualities(std::span<const CQualityPerPiece> pieces);

// How far the quality falls short of the best, in rounded percent.
int GetQualityLossPercent(CQuality quality);

} // namespace Pagora
