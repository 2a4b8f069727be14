#pragma once

#include "Platform/Korv/Rect.h"

#include <vector>

namespace Pagora::RectsMergerByCoverageRatio {

// Replaces rectangles by fewer, bigger ones. Two that are less than `maxGap` pixels apart become their bounding
// rectangle when they cover at least `minCoverageRatio` (0 to 1) of it; the best covered pair goes first, and a united
// rectangle counts as fully covered from then on. Empty and repeated rectangles are dropped.
//
// The rectangles that are left as they were keep their order, and the united ones follow. Coordinates must fit in
// 16 bits.
void MergeRects(float minCoverageRatio, int maxGap, std::vector<Korv::CRect>& rects);

} // namespace Pagora::RectsMergerByCoverageRatio
