/*
 * Checks medians and quantiles of plain and of weighted values. The plain functions are tried on a
 * fixed list, the weighted ones against a reference that repeats each value as often as its weight
 * says and indexes the sorted result. Extreme weights then probe overflow, zero totals, negative
 * weights and NaN.
 */
#include "Toolset/Statistics/OrderStatistics.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <random>

namespace Pagora {
namespace {

using CSample = std::vector<CWeightedValue<int>>;
using Korv::CInternalError;

TEST(OrderStatistics, PlainOnesSortAndTakeTheUpperMiddle)
{
    std::vector values{4, 1, 3, 2};
    // Of four sorted values the one at index 4 / 2 = 2 is taken, and the caller's vector is left
    // sorted.
    EXPECT_EQ(GetMedian(values), 3);
    EXPECT_EQ(values, (std::vector{1, 2, 3, 4}));
    EXPECT_EQ(GetQuantile(values, {1, 4}), 2);
    EXPECT_EQ(GetQuantile(values, {99, 100}), 4);
    EXPECT_THROW(GetQuantile(values, 0), CInternalError);
    EXPECT_THROW(GetQuantile(values, 1), CInternalError);
    EXPECT_THROW(GetMedian({}), CInternalError);
}

TEST(OrderStatistics, WeightsActAsRepetitions)
{
    std::mt19937 random(1);
    for (int round = 0; round < 200; ++round) {
        CSample sample(1 + random() % 6);
        std::vector<int> repeated;
        for (auto& [value, weight] : sample) {
            value = random() % 5;
            weight = 1 + random() % 3;
            repeated.insert(repeated.end(), weight, value);
        }
        std::sort(repeated.begin(), repeated.end());
        // Here an even total takes the lower middle: four repetitions give index 4 / 2 - 1 = 1.
        // The max covers a total of 1, whose half truncates to 0 and would index before the start.
        ASSERT_EQ(GetWeightedMedian(sample), repeated[std::max<size_t>(repeated.size() / 2, 1) - 1]);
        ASSERT_EQ(GetWeightedQuantile(sample, {3, 4}), repeated[std::max<size_t>(repeated.size() * 3 / 4, 1) - 1]);
    }
}

TEST(OrderStatistics, ExtremeWeights)
{
    CSample weightless{{7, 0}, {2, 0}};
    EXPECT_EQ(GetWeightedMedian(weightless), 2);
    CSample heavy{{1, INT_MAX}, {2, INT_MAX}, {3, INT_MAX}};
    EXPECT_EQ(GetWeightedMedian(heavy), 2);
    CSample negative{{1, -1}};
    EXPECT_THROW(GetWeightedMedian(negative), CInternalError);

    std::vector<CWeightedValue<float>> floats{{5, 1}, {1, 1}, {3, 1}};
    // Half of the total is 1.5, which the running weight passes at 3; truncated to 1 it would stop
    // at the value 1.
    EXPECT_EQ(GetWeightedMedian(floats), 3) << "half of a float total is not truncated";
    floats[0].Weight = NAN;
    EXPECT_THROW(GetWeightedMedian(floats), CInternalError);
}

} // namespace
} // namespace Pagora
