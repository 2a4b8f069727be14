// Sums, searches and shape analysis over histograms: arrays of cells indexed from 0. A range [from, to) must hold at
// least one cell and lie inside the array, and so must a whole histogram; anything else is an internal error.
#pragma once

#include "Inc/Interval.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace Pagora {

using CHistogramView = std::span<const int>;

// Not empty, and without a negative cell.
bool IsValidHistogram(CHistogramView cells);

int64_t GetSum(CHistogramView cells, int from, int to);
// Replaces each cell of the range by the sum of the range up to and including it.
void MakeCumulative(std::span<int> cells, int from, int to);
// The first cell at which the running sum exceeds the limit, or the size.
int FindCumulativeLimitIndex(CHistogramView cells, int64_t limit);

// Moments of the index of a valid histogram. Without any mass the mean is half the size and the variance 0.
double GetMeanPosition(CHistogramView cells);
double GetPositionVariance(CHistogramView cells);

// A forward search that finds nothing gives `to`, a backward one `from - 1`.
int FindFirstAbove(CHistogramView cells, int from, int to, int threshold);
int FindFirstAtMost(CHistogramView cells, int from, int to, int threshold);
int FindLastAbove(CHistogramView cells, int from, int to, int threshold);
int FindLastAtMost(CHistogramView cells, int from, int to, int threshold);
int FindLastDifferent(CHistogramView cells, int from, int to, int value);
// The first and the last of the greatest cells.
int GetMaxPosition(CHistogramView cells, int from, int to);
int GetLastMaxPosition(CHistogramView cells, int from, int to);

// 0 when there is none, also for an empty histogram.
int GetLongestZeroRun(CHistogramView cells);
// The maximal runs of cells above the threshold.
std::vector<CInterval> FindIntervalsAbove(CHistogramView cells, int threshold);

struct CExtremum {
    int Position = 0;
    bool IsMaximum = false;

    friend bool operator==(CExtremum, CExtremum) = default;
};

// The turning points, each at the end of its plateau. They alternate, beginning and ending with a minimum; a histogram
// that never rises has none.
std::vector<CExtremum> FindLocalExtrema(CHistogramView cells);

struct CValley {
    int LeftWall = 0;
    int Bottom = 0;
    int RightWall = 0;

    friend bool operator==(CValley, CValley) = default;
};

// How far the middle cell lies below the lower of the two others.
int GetValleyDepth(CHistogramView cells, int left, int middle, int right);
// The deepest valley that has the histogram's maximum as one wall. Of equally deep ones the wider wins, then the left.
// A histogram of any size may be given. Whether the valley has any depth; from three cells on, the valley is written
// even when it has none, with -1 for the wall and the bottom of a side that has no valley, and the maximum as the
// other wall. A shorter histogram leaves it as it was.
bool FindDeepestValley(CHistogramView cells, CValley& valley);

// Runs are the cells above the threshold. Looks at the first `limit` cells until their mass reaches the target, and
// gives the start of the last run that follows a gap of at least minGap cells, or else of the first run, or the size.
int FindStartAfterLastGap(CHistogramView cells, int limit, int minGap, int64_t targetMass, int threshold);

struct CMainPeakOptions {
    // An empty cell ends the peak, however low the peak is.
    bool HasMinimumLevel = false;
    // A side peak three cells wide ends the main one, where it usually takes nine.
    bool IsShortMode = false;
};

// Where the slope to the right of the maximum dies out or gives way to another peak.
int FindMainPeakEnd(CHistogramView cells, CMainPeakOptions options);

} // namespace Pagora
