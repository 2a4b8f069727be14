/*
 * Unites intervals in place after sorting them by their start, and measures the union on a copy,
 * so the caller's list keeps its order.
 */
#include "Toolset/Statistics/IntervalTools.h"

#include "Platform/Korv/Errors.h"

#include <algorithm>

namespace Pagora {

void MergeOverlappingIntervals(std::vector<CInterval>& intervals)
{
    if (intervals.empty())
        return;
    std::stable_sort(intervals.begin(), intervals.end(), [](CInterval a, CInterval b) { return a.Begin < b.Begin; });
    auto merged = intervals.begin();
    // Thanks to the order, only the last united interval can meet the next one. [1, 4), [4, 6),
    // [8, 9) become [1, 6), [8, 9), of length 6.
    for (auto next = merged + 1; next != intervals.end(); ++next) {
        Korv::Assert(!next->IsEmpty());
        if (next->Begin <= merged->End)
            merged->End = std::max(merged->End, next->End);
        else
            *++merged = *next;
    }
    intervals.erase(merged + 1, intervals.end());
}

int GetUnionLength(std::vector<CInterval> intervals)
{
    MergeOverlappingIntervals(intervals);
    int length = 0;
    for (const CInterval interval : intervals)
        length += interval.Length();
    return length;
}

} // namespace Pagora
