#pragma once

#include "Inc/SRect.h"
#include "Platform/Image/Image.h"

namespace Pagora {

// The number of 8-connected white areas of the rectangle that reach from its left side to its right side. A black run
// of at most `maxGap` pixels between two white ones counts as white.
int CountFullWidthWhiteAreas(const Image::IImage& image, const CSRect& rect, int maxGap);

} // namespace Pagora
