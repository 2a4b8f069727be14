#pragma once

#include "Inc/Interval.h"

#include <vector>

namespace Pagora {

// Sorts the intervals and unites those that overlap or touch. An empty one after the first is an internal error.
void MergeOverlappingIntervals(std::vector<CInterval>& intervals);
// How many positions lie in at least one of the intervals, none of which is empty.
int GetUnionLength(std::vector<CInterval> intervals);

} // namespace Pagora
