/*
 * Checks the arithmetic of grades, which run from 0 for the worst to 1024 for the best, and the
 * fuzzy intervals and script groups beside them. Ramps turn a value between two bounds into a
 * grade, intervals join a rising and a falling ramp, and combining weighs several grades into one.
 * The expected numbers pin down the rounding, which differs between these operations, so a change
 * of rounding shows up here.
 */
#include "Platform/Objects/FuzzyInterval.h"
#include "Platform/Objects/TextGraphicsType.h"
#include "Tests/Support/Printers.h"

#include <gtest/gtest.h>

namespace Pagora {
namespace {

using Korv::rational;

TEST(Quality, RampsTruncateAlikeForEveryKindOfNumber)
{
    // A third of 1024 is 341.33 and two thirds 682.67. Each ramp truncates by itself, so at 11 the
    // two add up to 1023, not 1024.
    const struct {
        int Value, Rising, Falling;
    } cases[] = {{9, 0, 1024}, {10, 0, 1024}, {11, 341, 682}, {12, 682, 341}, {13, 1024, 0}, {14, 1024, 0}};
    for (const auto [value, rising, falling] : cases) {
        SCOPED_TRACE(value);
        EXPECT_EQ(RisingRamp(value, 10, 13), rising);
        // Quarters are exact in binary, so the doubles hold the same proportions as the integers.
        EXPECT_EQ(RisingRamp(value / 4.0, 2.5, 3.25), rising);
        EXPECT_EQ(CalculateRisingQuality(rational(value, 7), {{10, 7}, {13, 7}}), rising);
        EXPECT_EQ(FallingRamp(value, 10, 13), falling);
        EXPECT_EQ(CalculateFallingQuality(value, {10, 13}), falling);
    }
    // The width is about twice INT32_MAX, so the difference of the bounds doesn't fit in an int.
    EXPECT_EQ(RisingRamp(0, -INT32_MAX, INT32_MAX), HalfQuality);
    // Bounds that coincide leave no width to divide by; a value on them counts as not yet past the
    // ramp.
    EXPECT_EQ(RisingRamp(5, 5, 5), WorstQuality);
    EXPECT_EQ(FallingRamp(5, 5, 5), BestQuality);
}

// Ramps of rationals divide unreduced terms where they can; they must grade every value as reduced arithmetic does,
// also where the terms are too large for that.
TEST(Quality, RampsOfRationalsGradeAsReducedArithmetic)
{
    // Both ends are settled before the division, so the share passed on lies strictly between 0
    // and 1.
    const auto reducedRising = [](rational x, rational from, rational to) {
        return x <= from ? WorstQuality : x >= to ? BestQuality : MakeQualityFromRational(x - from, to - from);
    };
    const auto reducedFalling = [](rational x, rational from, rational to) {
        return x <= from ? BestQuality : x >= to ? WorstQuality : MakeQualityFromRational(to - x, to - from);
    };
    // The last pairs have large terms: a product such as 2^40 * 2^41 doesn't fit in 64 bits.
    const rational bounds[][2] = {{{1, 9}, {2, 3}}, {1, {5, 2}}, {{-1, 2}, {3, 4}}, {{4, 3}, {7, 2}},
        {{1, 3}, {1024, 3}}, {{INT32_MAX - 1, INT32_MAX}, 1}, {{1, int64_t{1} << 40}, {3, int64_t{1} << 41}}};
    for (const auto& [from, to] : bounds) {
        for (int64_t numerator = -40; numerator <= 1200; numerator += 7) {
            for (const int64_t denominator : {int64_t{1}, int64_t{3}, int64_t{7}, int64_t{96}, int64_t{1023},
                     int64_t{INT32_MAX}, int64_t{1} << 40}) {
                const rational x(numerator, denominator);
                SCOPED_TRACE(testing::Message()
                    << numerator << '/' << denominator << " in " << from.ToDouble() << ".." << to.ToDouble());
                EXPECT_EQ(RisingRamp(x, from, to), reducedRising(x, from, to));
                EXPECT_EQ(FallingRamp(x, from, to), reducedFalling(x, from, to));
            }
        }
    }
}

TEST(Quality, RefusesWhatIsNoShare)
{
    EXPECT_THROW(MakeQualityFromRatio(4, 3), Korv::CInternalError);
    EXPECT_THROW(MakeQualityFromRatio(-1, 3), Korv::CInternalError);
    EXPECT_THROW(MakeQualityFromRatio(0, 0), Korv::CInternalError);
    // Refused for its signs, although the quotient would be 1/2.
    EXPECT_THROW(MakeQualityFromRational(-1, -2), Korv::CInternalError);
}

TEST(Quality, CombinesByWeight)
{
    const auto combine = [](const std::vector<CQualityPerPiece>& pieces) { return CombineQualities(pieces); };
    // 1024 * 2 / 3 = 682.67 becomes 683: combining rounds to nearest, where ramps truncate.
    EXPECT_EQ(combine({{BestQuality, 2}, {WorstQuality, 1}}), 683);
    // An undefined grade counts as the worst but keeps its weight, and the sum of the weights
    // exceeds an int.
    EXPECT_EQ(combine({{BestQuality, INT32_MAX}, {UndefinedQuality, INT32_MAX}}), HalfQuality);
    // With all weights zero the plain mean is taken: (1024 + 512) / 2 = 768.
    EXPECT_EQ(combine({{BestQuality, 0}, {HalfQuality, 0}}), 768);
    EXPECT_EQ(combine({}), UndefinedQuality);
    // Truncated after each factor: 341 * 512 / 1024 gives 170, then 170 * 1023 / 1024 gives 169. A
    // single division at the end would give 170.
    EXPECT_EQ(MultiplyQualities(CQuality(341), HalfQuality, CQuality(1023)), 169);
    EXPECT_EQ(GetQualityLossPercent(CQuality(896)), 13);
}

TEST(FuzzyInterval, IsATrapezoid)
{
    // Shifted, the corners are 10, 14, 16 and 19: 11 is a quarter of the way up, 256, and 18 is a
    // third from the end, 341.
    const CFuzzyInterval interval = CFuzzyInterval(0, 4, 6, 9).Shift(10);
    const std::pair<int, int> cases[] = {{10, 0}, {11, 256}, {14, 1024}, {16, 1024}, {18, 341}, {19, 0}};
    for (const auto& [value, quality] : cases)
        EXPECT_EQ(interval.GetQuality(value), quality) << value;
    EXPECT_EQ(CDoubleFuzzyInterval(0, 0.5, 1, 2).GetQuality(0.125), 256);
    EXPECT_THROW(CFuzzyInterval(0, 3, 2, 4), Korv::CInternalError);
}

TEST(FuzzyInterval, TruncatesEachTermOfItsBounds)
{
    EXPECT_EQ(CFuzzyInterval::FromValueAndDelta(10, 14), CFuzzyInterval(4, 6, 9, 11));
    EXPECT_EQ(CFuzzyInterval::FromBoundsAroundUpper(0, 7), CFuzzyInterval(2, 5, 8, 10));
    EXPECT_EQ(CFuzzyInterval::FromValue(25, true), CFuzzyInterval(0, 2, 25, 27));
    // The flag changes only the falling side: with it 25 still has the best grade, without it the
    // interval has ended at 12.
    EXPECT_EQ(CFuzzyInterval::FromValue(25, false), CFuzzyInterval(0, 2, 8, 12));
}

TEST(TextGraphicsType, ScriptsFallIntoTheirGroups)
{
    // Runs a predicate over every code below the count, after checking that it refuses Unknown.
    const auto membersOf = [](bool (*isMember)(TTextGraphicsType)) {
        EXPECT_THROW(isMember(TTextGraphicsType::Unknown), Korv::CInternalError);
        std::vector<int> codes;
        for (int code = 0; code < TextGraphicsTypeCount; ++code) {
            if (isMember(static_cast<TTextGraphicsType>(code)))
                codes.push_back(code);
        }
        return codes;
    };
    // The codes are written as numbers, so reordering the enumeration fails here. Groups may
    // overlap: 10 is in both of the last two.
    EXPECT_EQ(membersOf(IsCjkTextGraphicsType), std::vector({4, 5, 6}));
    EXPECT_EQ(membersOf(IsSeparateLettersScript), std::vector({0, 1, 2, 3, 8, 10, 11}));
    EXPECT_EQ(membersOf(IsDiacriticRichScript), std::vector({7, 9, 10, 12, 13}));
}

} // namespace
} // namespace Pagora
