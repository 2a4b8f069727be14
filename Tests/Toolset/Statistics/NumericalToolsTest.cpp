/*
 * Checks the rounding, scaling and comparison helpers, then interval merging. Small grids of
 * integers are compared with the standard library's rounding, and edge values picked by hand cover
 * wide quotients, overflow and NaN. Input that must be refused is expected to throw
 * Korv::CInternalError.
 */
#include "Toolset/Statistics/NumericalTools.h"

#include "Toolset/Statistics/IntervalTools.h"

#include <gtest/gtest.h>

namespace Pagora {
namespace {

TEST(NumericalTools, HalvesRoundAwayFromZero)
{
    // The grid holds exact halves of both signs: -5 / 2 is -2.5 and must give -3, as std::lround
    // does.
    for (int dividend = -20; dividend <= 20; ++dividend) {
        for (int divisor = 1; divisor <= 6; ++divisor) {
            const double quotient = 1.0 * dividend / divisor;
            ASSERT_EQ(RoundedDivide(dividend, divisor), std::lround(quotient));
            ASSERT_EQ(RoundHalfAwayFromZero(quotient), std::lround(quotient));
        }
    }
}

TEST(NumericalTools, DivisionRoundsUpAndKeepsWideQuotients)
{
    for (int dividend = 0; dividend <= 20; ++dividend) {
        for (int divisor = 1; divisor <= 6; ++divisor)
            ASSERT_EQ(DivideRoundingUp(dividend, divisor), static_cast<int>(std::ceil(1.0 * dividend / divisor)));
    }
    // Wide needs more than 32 bits, so a narrowed quotient would show. It is a multiple of 3, so
    // Wide + 1 over 3 leaves a remainder of 1 and must go up by one.
    constexpr int64_t Wide = int64_t{3} << 40;
    EXPECT_EQ(RoundedDivide<int64_t>(2 * Wide + 1, 2), Wide + 1);
    EXPECT_EQ(DivideRoundingUp<int64_t>(Wide + 1, 3), Wide / 3 + 1);
}

TEST(NumericalTools, ScalingLosesBitsOnlyWhenAllowed)
{
    EXPECT_EQ(ScaleByPowerOfTwo(3, 2, TScaling::Exact), 12);
    Korv::CRect rect(-5, 4, 7, 8);
    // Halving truncates toward zero: -5 becomes -2, where an arithmetic shift would give -3.
    EXPECT_EQ(ScaleByPowerOfTwo(rect, -1, TScaling::Truncating), Korv::CRect(-2, 2, 3, 4));
    EXPECT_EQ(rect, Korv::CRect(-2, 2, 3, 4)) << "the rectangle given is scaled too";
    EXPECT_THROW(ScaleByPowerOfTwo(rect, -1, TScaling::Exact), Korv::CInternalError);
    EXPECT_EQ(rect, Korv::CRect(-2, 2, 3, 4)) << "a refused scaling leaves it alone";
    // One coordinate that does not divide is enough to refuse: 4 / 4 is exact, 6 / 4 is not.
    EXPECT_THROW(ScaleByPowerOfTwo(Korv::CPoint{4, 6}, -2, TScaling::Exact), Korv::CInternalError);
    // 3 * 2^30 is 3221225472, beyond the largest int.
    EXPECT_THROW(ScaleByPowerOfTwo(3, 30, TScaling::Exact), Korv::CInternalError);
    EXPECT_EQ(PowerOfTwo(31), 2147483648u);
    EXPECT_THROW(PowerOfTwo(0), Korv::CInternalError);
}

TEST(NumericalTools, ApproximateEqualityIsRelative)
{
    EXPECT_TRUE(IsApproximatelyEqual(1, std::nextafter(1.0, 2.0)));
    EXPECT_TRUE(IsApproximatelyEqual(0, 0));
    EXPECT_FALSE(IsApproximatelyEqual(0, 1e-300));
    EXPECT_FALSE(IsApproximatelyEqual(NAN, NAN));
}

TEST(IntervalTools, MergesOverlappingTouchingAndNestedIntervals)
{
    // {1, 3} and {3, 4} merely touch and still merge; {8, 9} lies inside {7, 12}, which overlaps
    // {5, 8}. The input need not be sorted.
    std::vector<CInterval> intervals{{5, 8}, {1, 3}, {3, 4}, {7, 12}, {8, 9}};
    MergeOverlappingIntervals(intervals);
    EXPECT_EQ(intervals, (std::vector<CInterval>{{1, 4}, {5, 12}}));
    intervals.push_back({6, 6});
    EXPECT_THROW(MergeOverlappingIntervals(intervals), Korv::CInternalError);
}

} // namespace
} // namespace Pagora
