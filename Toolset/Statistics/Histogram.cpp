/*
 * Measures and searches arrays of cells held by the caller; MakeCumulative is the one function
 * that writes to them. The public searches check their range and then scan it, while the unchecked
 * firstAbove and firstAtMost let FindIntervalsAbove, FindStartAfterLastGap and FindMainPeakEnd use
 * the result of one search as the start of the next, up to the end of the array. FindDeepestValley
 * and FindMainPeakEnd both start from the first of the greatest cells and judge the slopes beside
 * it.
 */
#include "Toolset/Statistics/Histogram.h"

#include "Platform/Korv/Array.h"
#include "Platform/Korv/Errors.h"

#include <algorithm>
#include <numeric>
#include <tuple>

namespace Pagora {

using Korv::Assert;
using Korv::CountOf;

namespace {

// An empty range is refused too, so a caller may read the cell at `from`, or the one a maximum
// search returns, without another test.
void checkRange(CHistogramView cells, int from, int to)
{
    Assert(0 <= from && from < to && to <= CountOf(cells));
}

// The two searches allow an empty range, which a chain of searches runs into at the end of the histogram.
int firstAbove(CHistogramView cells, int from, int to, int threshold)
{
    while (from < to && cells[from] <= threshold)
        ++from;
    return from;
}

int firstAtMost(CHistogramView cells, int from, int to, int threshold)
{
    while (from < to && cells[from] > threshold)
        ++from;
    return from;
}

// The index is tested before the cell, so a search without a match stops at from - 1 and never
// reads there.
template<class Predicate>
int findLast(CHistogramView cells, int from, int to, Predicate matches)
{
    checkRange(cells, from, to);
    int i = to - 1;
    while (i >= from && !matches(cells[i]))
        --i;
    return i;
}

// Equal neighbours are no rise. When `position` equals `to`, the scan starts beyond the range and
// the minimum brings the result back to `to`. FindMainPeakEnd relies on that for a histogram of
// zeros with HasMinimumLevel set, where the peak is also the end.
int findRiseAfter(CHistogramView cells, int position, int to)
{
    int i = position + 1;
    while (i < to && cells[i] <= cells[i - 1])
        ++i;
    return std::min(i, to);
}

// The mass and the first moment are exact; the second moment is only needed as a double.
struct CMoments {
    int64_t Mass = 0;
    int64_t First = 0;
    double Second = 0;
};

CMoments calculateMoments(CHistogramView cells)
{
    Assert(IsValidHistogram(cells));
    CMoments moments;
    for (int i = 0; i < CountOf(cells); ++i) {
        const int64_t mass = cells[i];
        moments.Mass += mass;
        moments.First += mass * i;
        // The leading factor is a double, so the whole product is calculated in floating point and
        // cannot overflow an integer.
        moments.Second += static_cast<double>(mass) * i * i;
    }
    return moments;
}

// Width counts the adjacent cells at the greatest depth, not the distance between the walls. Depth
// 0 with both positions at -1 means that no valley was found.
struct CSlopeValley {
    int Depth = 0;
    int Width = 0;
    int Wall = -1;
    int Bottom = -1;
};

// Walks from an end of the histogram to its maximum. No wall is higher than that, so the wall alone sets the depth.
CSlopeValley findValleyOnSlope(CHistogramView cells, int start, int peak)
{
    const int step = start < peak ? 1 : -1;
    CSlopeValley best;
    int wall = start;
    int width = 0;
    for (int i = start; i != peak; i += step) {
        const int depth = cells[wall] - cells[i];
        // A cell as high as the wall replaces it, so the edge of a plateau that is nearest to the
        // valley becomes the wall.
        if (depth <= 0) {
            wall = i;
            width = 0;
        } else if (depth < best.Depth) {
            width = 0;
        } else {
            // The bottom is the middle of the run at the greatest depth. With cells 5, 2, 2, 2, 9
            // walked from the left, the depth is 3 at cells 1 to 3, the width grows to 3, and the
            // bottom is 3 - 3 / 2 = 2.
            width = depth > best.Depth ? 1 : width + 1;
            if (depth > best.Depth || width > best.Width)
                best = {depth, width, wall, i - step * (width / 2)};
        }
    }
    return best;
}

// The level below which the main peak has died out.
int getPeakFloor(CHistogramView cells, int peak, CMainPeakOptions options)
{
    constexpr int PeakToFloorRatio = 100;
    constexpr int SpikeToRestRatio = 8;
    constexpr int RestToFloorRatio = 40;

    // A peak lower than 100 gives 0 here. FindMainPeakEnd then looks for a cell of at most -1,
    // which a histogram without negative cells does not have, so the slope may run to the end of
    // the array.
    const int floor = cells[peak] / PeakToFloorRatio;
    if (options.HasMinimumLevel)
        return std::max(floor, 1);
    // A spike at size 1 is noise, and must not set the scale for the rest.
    if (!options.IsShortMode && peak == 1) {
        // With 1000 in cell 1 and at most 120 after it, 120 is below 1000 / 8 = 125, so the floor
        // becomes 120 / 40 = 3 instead of 10.
        const int restMaximum = cells[GetMaxPosition(cells, 2, CountOf(cells))];
        if (restMaximum > 0 && restMaximum < cells[peak] / SpikeToRestRatio)
            return std::max(1, restMaximum / RestToFloorRatio);
    }
    return floor;
}

} // namespace

bool IsValidHistogram(CHistogramView cells)
{
    return !cells.empty() && std::none_of(cells.begin(), cells.end(), [](int cell) { return cell < 0; });
}

int64_t GetSum(CHistogramView cells, int from, int to)
{
    checkRange(cells, from, to);
    return std::accumulate(cells.begin() + from, cells.begin() + to, int64_t{0});
}

// The running sum is kept in an int, unlike that of GetSum, so the sums of the range must fit in
// one.
void MakeCumulative(std::span<int> cells, int from, int to)
{
    checkRange(cells, from, to);
    std::partial_sum(cells.begin() + from, cells.begin() + to, cells.begin() + from);
}

// The limit itself is not yet an excess: cells 2, 3, 4 have the running sums 2, 5, 9, so limit 5
// gives index 2 and limit 4 gives index 1.
int FindCumulativeLimitIndex(CHistogramView cells, int64_t limit)
{
    Assert(!cells.empty());
    int64_t sum = 0;
    for (int i = 0; i < CountOf(cells); ++i) {
        sum += cells[i];
        if (sum > limit)
            return i;
    }
    return CountOf(cells);
}

double GetMeanPosition(CHistogramView cells)
{
    const CMoments moments = calculateMoments(cells);
    return moments.Mass > 0 ? static_cast<double>(moments.First) / static_cast<double>(moments.Mass)
                            : CountOf(cells) * 0.5;
}

double GetPositionVariance(CHistogramView cells)
{
    const CMoments moments = calculateMoments(cells);
    if (moments.Mass == 0)
        return 0;
    const auto mass = static_cast<double>(moments.Mass);
    const auto first = static_cast<double>(moments.First);
    // The mean of the squares less the square of the mean. Cells 1, 0, 1 have mass 2, first moment
    // 2 and second moment 4, which gives 4 / 2 - 4 / 4 = 1.
    return moments.Second / mass - first * first / (mass * mass);
}

int FindFirstAbove(CHistogramView cells, int from, int to, int threshold)
{
    checkRange(cells, from, to);
    return firstAbove(cells, from, to, threshold);
}

int FindFirstAtMost(CHistogramView cells, int from, int to, int threshold)
{
    checkRange(cells, from, to);
    return firstAtMost(cells, from, to, threshold);
}

int FindLastAbove(CHistogramView cells, int from, int to, int threshold)
{
    return findLast(cells, from, to, [=](int cell) { return cell > threshold; });
}

int FindLastAtMost(CHistogramView cells, int from, int to, int threshold)
{
    return findLast(cells, from, to, [=](int cell) { return cell <= threshold; });
}

int FindLastDifferent(CHistogramView cells, int from, int to, int value)
{
    return findLast(cells, from, to, [=](int cell) { return cell != value; });
}

int GetMaxPosition(CHistogramView cells, int from, int to)
{
    checkRange(cells, from, to);
    return static_cast<int>(std::max_element(cells.begin() + from, cells.begin() + to) - cells.begin());
}

int GetLastMaxPosition(CHistogramView cells, int from, int to)
{
    const int maximum = cells[GetMaxPosition(cells, from, to)];
    return findLast(cells, from, to, [=](int cell) { return cell == maximum; });
}

int GetLongestZeroRun(CHistogramView cells)
{
    int longest = 0;
    int run = 0;
    for (const int cell : cells) {
        if (cell == 0)
            ++run;
        else
            run = cell < 0 ? 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

std::vector<CInterval> FindIntervalsAbove(CHistogramView cells, int threshold)
{
    const int size = CountOf(cells);
    std::vector<CInterval> intervals;
    // Cells 0, 5, 6, 0, 7 with threshold 4 give [1, 3) and [4, 5). The last run ends at the size,
    // where the next search gets an empty range and ends the loop.
    for (int start = FindFirstAbove(cells, 0, size, threshold); start < size;) {
        const int end = firstAtMost(cells, start, size, threshold);
        intervals.push_back({start, end});
        start = firstAbove(cells, end, size, threshold);
    }
    return intervals;
}

std::vector<CExtremum> FindLocalExtrema(CHistogramView cells)
{
    Assert(!cells.empty());
    std::vector<CExtremum> extrema;
    bool isRising = false;
    for (int i = 1; i < CountOf(cells); ++i) {
        // Equal cells pass neither test, so a turn is noticed only when the plateau is left, and i
        // - 1 is its last cell. Cells 3, 1, 1, 4, 2 give a minimum at 2 and a maximum at 3; the
        // minimum at 4 is added after the loop.
        if (isRising ? cells[i] < cells[i - 1] : cells[i] > cells[i - 1]) {
            extrema.push_back({i - 1, isRising});
            isRising = !isRising;
        }
    }
    if (!extrema.empty() && extrema.back().IsMaximum)
        extrema.push_back({CountOf(cells) - 1, false});
    return extrema;
}

int GetValleyDepth(CHistogramView cells, int left, int middle, int right)
{
    Assert(0 <= left && left < middle && middle < right && right < CountOf(cells));
    return std::min(cells[left], cells[right]) - cells[middle];
}

bool FindDeepestValley(CHistogramView cells, CValley& valley)
{
    const int size = CountOf(cells);
    if (size < 3)
        return false;
    const int peak = GetMaxPosition(cells, 0, size);
    const CSlopeValley left = findValleyOnSlope(cells, 0, peak);
    const CSlopeValley right = findValleyOnSlope(cells, size - 1, peak);
    // Depth is compared first and width second, and only a strictly greater pair chooses the right
    // side, which is why the left one wins a tie.
    if (std::tie(right.Depth, right.Width) > std::tie(left.Depth, left.Width)) {
        valley = {peak, right.Bottom, right.Wall};
        return right.Depth > 0;
    }
    valley = {left.Wall, left.Bottom, peak};
    return left.Depth > 0;
}

int FindStartAfterLastGap(CHistogramView cells, int limit, int minGap, int64_t targetMass, int threshold)
{
    const int end = std::min(limit, CountOf(cells));
    int runStart = FindFirstAbove(cells, 0, end, threshold);
    int result = runStart;
    int64_t mass = 0;
    while (runStart < end) {
        const int gapStart = firstAtMost(cells, runStart, end, threshold);
        if (gapStart == end)
            break;
        const int gapEnd = firstAbove(cells, gapStart, end, threshold);
        // The sum covers the run and the gap after it, whose cells may hold up to `threshold`
        // each. It is tested before the gap is accepted, so the gap that follows the run reaching
        // the target no longer moves the result.
        mass += GetSum(cells, runStart, gapEnd);
        if (mass >= targetMass)
            break;
        if (gapEnd - gapStart >= minGap)
            result = gapEnd;
        runStart = gapEnd;
    }
    // The limit may have cut the last gap short.
    return firstAbove(cells, result, CountOf(cells), threshold);
}

int FindMainPeakEnd(CHistogramView cells, CMainPeakOptions options)
{
    // The 64-bit type keeps the products with cell values below from overflowing an int.
    constexpr int64_t MinMainToSideRatio = 5;
    const int minSideWidth = options.IsShortMode ? 3 : 9;

    const int peak = GetMaxPosition(cells, 0, CountOf(cells));
    const int end = firstAtMost(cells, peak, CountOf(cells), getPeakFloor(cells, peak, options) - 1);
    // A rise is a mere ripple on the slope if it is narrow, or not much lower than the peak.
    int rise = findRiseAfter(cells, peak, end);
    // In cells 0, 100, 40, 8, 20, 18, 15, 9, 4, 0 the peak is at 1, the rise at 4 and the fall at
    // 7, the first cell below half of 20. Three cells make a side peak in short mode, so the
    // result is 4; otherwise the search goes on from 7 and gives 9, where the slope ends.
    while (rise < end) {
        const int fall = firstAtMost(cells, rise, end, cells[rise] / 2 - 1);
        if (fall == end)
            break;
        // The level where the rise has fallen to half is below the rise itself, so only the width decides in practice.
        const bool isSidePeak = fall - rise >= minSideWidth || cells[fall] >= MinMainToSideRatio * cells[rise];
        if (cells[peak] >= MinMainToSideRatio * cells[rise] && isSidePeak)
            break;
        rise = findRiseAfter(cells, fall, end);
    }
    return rise;
}

} // namespace Pagora
