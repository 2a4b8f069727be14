#pragma once

#include "Platform/Korv/Errors.h"
#include "Toolset/Statistics/Histogram.h"

#include <algorithm>
#include <vector>

namespace Pagora {

// A histogram over the coordinates [Begin, End), of which there is at least one. The ranges given to the searches and
// sums are clipped to it; one of which nothing is left is an internal error.
class CHistogramObject {
public:
    // All cells are zero.
    CHistogramObject(int begin, int end) { Reset(begin, end); }
    explicit CHistogramObject(CInterval range) : CHistogramObject(range.Begin, range.End) {}
    void Reset(int begin, int end);

    int Begin() const { return origin; }
    int End() const { return origin + Size(); }
    int Size() const { return static_cast<int>(cells.size()); }
    CInterval Range() const { return {Begin(), End()}; }
    // The cell of Begin comes first.
    CHistogramView Cells() const { return cells; }

    // The position must lie inside.
    int operator[](int position) const { return cells[indexOf(position)]; }
    int& operator[](int position) { return cells[indexOf(position)]; }
    // A position outside goes to the nearer end cell.
    void AddClamped(int position, int value) { cells[std::clamp(position, Begin(), End() - 1) - origin] += value; }
    // Replaces the cells by their running sums.
    void MakeCumulative();

    // Without a match, forward searches give the end of the clipped range and backward ones its start less one.
    int FindFirstAbove(int from, int to, int threshold) const;
    int FindFirstBelow(int from, int to, int threshold) const;
    int FindLastAbove(int from, int to, int threshold) const;
    int FindLastBelow(int from, int to, int threshold) const;

    int GetMaxPosition() const { return GetMaxPosition(Begin(), End()); }
    int GetMaxPosition(int from, int to) const;
    int GetLastMaxPosition(int from, int to) const;

    int64_t GetSum(int from, int to) const;
    // The sum of [from, to) divided by one more than the number of its cells; the barcode thresholds are tuned to that.
    // This range is not clipped and must lie inside.
    double GetMeanValue(int from, int to) const;

private:
    int origin = 0;
    std::vector<int> cells;

    int indexOf(int position) const
    {
        Korv::Assert(Range().Contains(position));
        return position - origin;
    }
    int clippedIndexOf(int bound) const { return std::clamp(bound, Begin(), End()) - origin; }
};

} // namespace Pagora
