// Changing the size and the weight of small run-length rasters, such as those of symbols.
#pragma once

#include "Platform/Image/RleImageData.h"

namespace Pagora {

// A new pixel is black when at least half of the source pixels that it covers are; enlarging repeats pixels. Both
// sides are at least 1. Returns the source itself when it already has this size.
Korv::CPtr<const CRLEImageData> ResizeRleImageData(const CRLEImageData& source, int newWidth, int newHeight);

// Of `count` lines stored one after another, writes the intersection of each with the next: count - 1 lines.
// Returns the word after the last one written.
CRleStroke* IntersectAdjacentRleLines(const CRleStroke* source, CRleStroke* target, int count);

// Thins the strokes by height: line i of the result is the intersection of the source lines i to i + n, so the result
// has n lines fewer and is as wide as the source. Null when no black pixel is left. For n = 0 the result is the source
// itself.
Korv::CPtr<const CRLEImageData> SmearRleLinesVertically(const CRLEImageData& source, int n);

} // namespace Pagora
