/*
 * Checks exact fractions of 64-bit integers: their five roundings to int, arithmetic that gives
 * the exact result or throws CInternalError, and conversion from double within a tolerance. The
 * values crowd the ends of the 32-bit and 64-bit ranges, where an intermediate step overflows
 * first.
 */
#include "Platform/Korv/Rational.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace Korv {
namespace {

TEST(Rational, RoundsEveryWay)
{
    // Round takes halves upwards, so 5/2 gives 3 but -5/2 gives -2, while Away moves any fraction
    // off zero, so 4/3 gives 2.
    const struct {
        rational Value;
        int Trunc, Floor, Ceil, Round, Away;
    } cases[] = {
        {{5, 2}, 2, 2, 3, 3, 3},
        {{5, -2}, -2, -3, -2, -2, -3},
        {{-5, 3}, -1, -2, -1, -2, -2},
        {{4, 3}, 1, 1, 2, 1, 1},
        {{-6, 3}, -2, -2, -2, -2, -2},
        // At the ends of the ranges, where a way through the negated value would leave them.
        {INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN},
        {{INT64_MIN, INT64_MAX}, -1, -2, -1, -1, -1},
        {{2 * int64_t{INT32_MIN} + 1, 2}, INT32_MIN + 1, INT32_MIN, INT32_MIN + 1, INT32_MIN + 1, INT32_MIN},
        {{2 * int64_t{INT32_MAX} - 1, 2}, INT32_MAX - 1, INT32_MAX - 1, INT32_MAX, INT32_MAX, INT32_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Value.ToDouble());
        EXPECT_EQ(c.Value.Trunc(), c.Trunc);
        EXPECT_EQ(c.Value.Floor(), c.Floor);
        EXPECT_EQ(c.Value.Ceil(), c.Ceil);
        EXPECT_EQ(RoundRational(c.Value), c.Round);
        EXPECT_EQ(c.Value.RoundAwayFromZero(), c.Away);
    }
}

TEST(Rational, IsExactOrFails)
{
    // Intermediate products may pass 64 bits as long as the reduced result fits: INT64_MAX / 3 * 6
    // / INT64_MAX is 2, though 6 * INT64_MAX does not fit.
    const rational huge = INT64_MAX;
    EXPECT_EQ(rational(1, 6) + rational(1, 3) - 1, rational(2, -4));
    EXPECT_EQ(huge / 3 * rational(6, INT64_MAX), 2);
    EXPECT_LT(rational(INT64_MAX - 2, INT64_MAX - 1), rational(INT64_MAX - 1, INT64_MAX));
    EXPECT_EQ(rational(INT64_MAX - 1, INT64_MAX) + rational(1, INT64_MAX), 1);
    EXPECT_EQ(rational(INT64_MIN) / INT64_MIN, 1);
    EXPECT_THROW(huge + 1, CInternalError);
    EXPECT_THROW(huge * huge, CInternalError);
    EXPECT_THROW(rational(1, 2) / rational(1, INT64_MAX) / rational(1, 3), CInternalError);
    EXPECT_THROW(rational(1, INT64_MIN), CInternalError);
    EXPECT_THROW(rational(UINT64_MAX), CInternalError);
    EXPECT_THROW(-rational(INT64_MIN), CInternalError);
    EXPECT_THROW(huge.Floor(), CInternalError);
    // The value is INT32_MIN - 0.5, and rounding it away from zero would need INT32_MIN - 1.
    EXPECT_THROW(rational(2 * int64_t{INT32_MIN} - 1, 2).RoundAwayFromZero(), CInternalError);
    EXPECT_THROW(huge / 0, CInternalError);
}

TEST(Rational, TakesTheFirstConvergentWithinTheTolerance)
{
    // The convergents of pi run 3, 22/7, 333/106, 355/113. 3 is off by 0.14, so 0.01 stops at
    // 22/7; 333/106 is off by 8e-5, so 1e-6 goes on to 355/113.
    EXPECT_EQ(rational::FromDouble(std::numbers::pi, 0.01), rational(22, 7));
    EXPECT_EQ(rational::FromDouble(std::numbers::pi, 1e-6), rational(355, 113));
    EXPECT_EQ(rational::FromDouble(-0.75), rational(-3, 4));
    EXPECT_THROW(rational::FromDouble(NAN), CInternalError);
}

} // namespace
} // namespace Korv
