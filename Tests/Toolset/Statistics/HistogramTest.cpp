/*
 * Fixes the conventions of the histogram functions on small cell lists whose results can be worked
 * out by hand. Ranges are given as a begin and an exclusive end, and a search that finds nothing
 * answers with a position just outside its range instead of an error. The valley search is also
 * compared with a brute-force scan of random lists. The last tests cover the histogram object,
 * which takes coordinates in place of cell indices and clips its searches to its own range.
 */
#include "Toolset/Statistics/Histogram.h"

#include "Platform/Korv/Errors.h"
#include "Toolset/Statistics/HistogramObject.h"

#include <gmock/gmock.h>

#include <climits>
#include <random>

namespace Pagora {
namespace {

using CCells = std::vector<int>;
using Korv::CInternalError;
using testing::ElementsAre;

TEST(Histogram, SumsAndMoments)
{
    CCells cells{1, 0, 3, 0};
    // Positions are plain indices: (0 * 1 + 2 * 3) / 4 = 1.5.
    EXPECT_DOUBLE_EQ(GetMeanPosition(cells), 1.5);
    EXPECT_DOUBLE_EQ(GetPositionVariance(cells), 0.75);
    // Without any mass the mean falls back to half the cell count, 7 / 2, and the variance to 0.
    EXPECT_DOUBLE_EQ(GetMeanPosition(CCells(7)), 3.5);
    EXPECT_DOUBLE_EQ(GetPositionVariance(CCells(7)), 0);
    // The sum has to exceed the limit: it runs 1, 1, 4, so limit 1 is passed at index 2, and limit
    // 4 nowhere, which gives the cell count.
    EXPECT_EQ(FindCumulativeLimitIndex(cells, 1), 2);
    EXPECT_EQ(FindCumulativeLimitIndex(cells, 4), 4);
    // The sum must be wider than int, as two cells already overflow it.
    EXPECT_EQ(GetSum(CCells{INT_MAX, INT_MAX, 5}, 0, 2), 2LL * INT_MAX);
    // The running sum starts anew at index 1; taking in the cell before it would give 1, 4, 4.
    MakeCumulative(cells, 1, 4);
    EXPECT_THAT(cells, ElementsAre(1, 0, 3, 3));
}

TEST(Histogram, RefusesBadRangesAndCells)
{
    const CCells cells{1, 2, 3};
    EXPECT_THROW(FindFirstAtMost(cells, 1, 1, 0), CInternalError);
    EXPECT_THROW(GetSum(cells, 2, 2), CInternalError);
    EXPECT_THROW(GetMaxPosition(cells, 0, 4), CInternalError);
    EXPECT_THROW(GetMeanPosition(CCells{1, -1}), CInternalError);
    EXPECT_THROW(FindLocalExtrema({}), CInternalError);
    // Two cells are too few for a main peak, whatever they hold.
    EXPECT_THROW(FindMainPeakEnd(CCells{1, 5}, {}), CInternalError);
}

TEST(Histogram, FindsRunsThatReachEitherEnd)
{
    EXPECT_EQ(GetLongestZeroRun(CCells{0, 0, 3, 0}), 2);
    EXPECT_EQ(GetLongestZeroRun(CCells{0, 3, 0, 0, 0}), 3);
    EXPECT_EQ(GetLongestZeroRun(CCells{1, 2}), 0);
    EXPECT_THAT(FindIntervalsAbove(CCells{0, 5, 5, 0, 7}, 0), ElementsAre(CInterval{1, 3}, CInterval{4, 5}));
    EXPECT_EQ(FindLastDifferent(CCells{4, 1, 1}, 0, 3, 1), 0);
    // Nothing differs in the range from 2 on, so the answer is one before its begin.
    EXPECT_EQ(FindLastDifferent(CCells{4, 1, 1}, 2, 3, 1), 1);
}

TEST(Histogram, ExtremaAlternateBetweenMinima)
{
    // Flat stretches are reported at their last cell, as in 1, 3, 2, 2 with its minimum at 3. A
    // list that is not empty starts and ends with a minimum: the final 5 of the first case is left
    // out, and a plain fall yields nothing, while a plain rise yields its first cell.
    const std::pair<CCells, std::vector<CExtremum>> cases[] = {
        {{3, 1, 4, 1, 5}, {{1, false}, {2, true}, {3, false}}},
        {{1, 3, 2, 2}, {{0, false}, {1, true}, {3, false}}},
        {{1, 1, 3, 3, 0}, {{1, false}, {3, true}, {4, false}}},
        {{5, 4, 3}, {}},
        {{1, 2, 3}, {{0, false}}},
    };
    for (const auto& [cells, extrema] : cases)
        EXPECT_EQ(FindLocalExtrema(cells), extrema);
}

// The valley found, and whether it has any depth.
std::pair<CValley, bool> deepestValley(const CCells& cells, CValley valley = {7, 7, 7})
{
    // Writes into the local copy. The default of 7s lies outside the short lists tested, so an
    // untouched valley can be told from a written one.
    const bool isDeep = FindDeepestValley(cells, valley);
    return {valley, isDeep};
}

TEST(Histogram, ValleyTiesGoToTheWiderThenTheLeft)
{
    EXPECT_EQ(deepestValley({5, 1, 1, 1, 9}), std::pair(CValley{0, 2, 4}, true));
    // Both valleys are 4 deep with walls three apart, so the left one wins.
    EXPECT_EQ(deepestValley({5, 1, 1, 9, 1, 1, 5}), std::pair(CValley{0, 1, 3}, true));
    // Again both are 4 deep, but the right one has its walls three apart against two.
    EXPECT_EQ(deepestValley({5, 1, 9, 1, 1, 5}), std::pair(CValley{2, 4, 5}, true));
}

TEST(Histogram, AValleyWithoutDepthIsStillWrittenFromThreeCellsOn)
{
    // In these three cases the left wall and the bottom become -1, and the right wall holds the
    // first highest cell.
    EXPECT_EQ(deepestValley({1, 2, 3}), std::pair(CValley{-1, -1, 2}, false));
    EXPECT_EQ(deepestValley({5, 4, 3}), std::pair(CValley{-1, -1, 0}, false));
    EXPECT_EQ(deepestValley({2, 2, 2, 2}), std::pair(CValley{-1, -1, 0}, false));
    EXPECT_EQ(deepestValley({5, 1}), std::pair(CValley{7, 7, 7}, false)) << "too short to be looked at";
}

TEST(Histogram, DeepestValleyIsAsDeepAsTheBestTriple)
{
    std::mt19937 random(1);
    for (int round = 0; round < 500; ++round) {
        CCells cells(3 + random() % 7);
        std::generate(cells.begin(), cells.end(), [&] { return random() % 5; });
        // Starting from 0 makes triples without a real dip count as no valley.
        int deepest = 0;
        for (int right = 2; right < std::ssize(cells); ++right) {
            for (int middle = 1; middle < right; ++middle) {
                for (int left = 0; left < middle; ++left)
                    deepest = std::max(deepest, GetValleyDepth(cells, left, middle, right));
            }
        }
        const auto [valley, isDeep] = deepestValley(cells);
        // Depths are compared, not positions, because several triples may tie. Without depth the
        // valley may hold -1, which must not be used as an index.
        ASSERT_EQ(isDeep ? GetValleyDepth(cells, valley.LeftWall, valley.Bottom, valley.RightWall) : 0, deepest);
    }
}

TEST(Histogram, StartAfterLastGap)
{
    const CCells cells{0, 2, 0, 0, 0, 3, 0, 4, 0, 0, 0, 9};
    // Cells 8 to 10 form the last gap of 3, so the start is 11. With a mass of 9, the sum 2 + 3 +
    // 4 from the left gets there at cell 7, and the earlier gap decides: 5.
    EXPECT_EQ(FindStartAfterLastGap(cells, 12, 3, 100, 0), 11);
    EXPECT_EQ(FindStartAfterLastGap(cells, 12, 3, 9, 0), 5) << "the mass is reached before the last gap counts";
    EXPECT_EQ(FindStartAfterLastGap(cells, 12, 4, 100, 0), 1) << "no gap is wide enough";
    EXPECT_EQ(FindStartAfterLastGap(cells, 4, 2, 100, 0), 5) << "the limit falls inside a gap";
    EXPECT_EQ(FindStartAfterLastGap(CCells(5), 3, 1, 100, 0), 5);
}

TEST(Histogram, MainPeakEnd)
{
    // The low cell at 4 is followed by a rise of three cells. Short mode ends the peak before that
    // rise; otherwise the end lies past the last filled cell.
    const CCells sidePeak{0, 0, 100, 40, 5, 10, 10, 10, 2, 2, 0, 0};
    EXPECT_EQ(FindMainPeakEnd(sidePeak, {.IsShortMode = true}), 5);
    EXPECT_EQ(FindMainPeakEnd(sidePeak, {}), 10) << "three cells are only a ripple";
    EXPECT_EQ(FindMainPeakEnd(CCells{0, 0, 100, 5, 30, 30, 30, 2, 0}, {.IsShortMode = true}), 8) << "so is a high rise";

    // Without a minimum level the end is the cell count; with it, the end directly follows the
    // last filled cell.
    const CCells lowPeak{0, 0, 50, 20, 0, 0};
    EXPECT_EQ(FindMainPeakEnd(lowPeak, {}), 6);
    EXPECT_EQ(FindMainPeakEnd(lowPeak, {.HasMinimumLevel = true}), 4);
    EXPECT_EQ(FindMainPeakEnd(CCells(4), {.HasMinimumLevel = true}), 0);

    const CCells spike{0, 1000, 80, 5, 2, 1};
    EXPECT_EQ(FindMainPeakEnd(spike, {}), 5);
    EXPECT_EQ(FindMainPeakEnd(spike, {.IsShortMode = true}), 3);
}

TEST(HistogramObject, SearchesAreClippedAndGiveCoordinates)
{
    // Covers the coordinates 10 to 19. A failed forward search therefore gives 20, and a failed
    // backward one 9.
    CHistogramObject histogram(10, 20);
    histogram[15] = histogram[16] = 7;
    EXPECT_EQ(histogram.FindFirstAbove(0, 100, 0), 15);
    EXPECT_EQ(histogram.FindFirstAbove(17, 100, 0), 20);
    EXPECT_EQ(histogram.FindLastAbove(0, 15, 0), 9);
    // Below is strict: 15 and 16 hold exactly 7 and are passed over.
    EXPECT_EQ(histogram.FindFirstBelow(15, 100, 7), 17);
    EXPECT_EQ(histogram.FindLastBelow(0, 17, 7), 14);
    EXPECT_EQ(histogram.GetMaxPosition(INT_MIN, INT_MAX), 15);
    EXPECT_EQ(histogram.GetLastMaxPosition(INT_MIN, INT_MAX), 16);
    EXPECT_DOUBLE_EQ(histogram.GetMeanValue(14, 17), 14.0 / 4);

    // Clipping leaves nothing of this range, and an empty sum is refused, unlike an empty search.
    EXPECT_THROW(histogram.GetSum(20, 30), CInternalError);
    EXPECT_THROW(histogram.GetMeanValue(12, 12), CInternalError);
    EXPECT_THROW(histogram.GetMeanValue(9, 12), CInternalError);
    EXPECT_THROW(CHistogramObject(5, 5), CInternalError);
}

TEST(HistogramObject, PositionsOutsideGoToTheEndCells)
{
    // The cells stand for -1 to 2. They receive 2, 0, 0, -1, whose running sums are 2, 2, 2, 1.
    CHistogramObject histogram(-1, 3);
    histogram.AddClamped(-9, 2);
    histogram.AddClamped(3, -1);
    histogram.MakeCumulative();
    EXPECT_EQ(CCells(histogram.Cells().begin(), histogram.Cells().end()), (CCells{2, 2, 2, 1}));
}

} // namespace
} // namespace Pagora
