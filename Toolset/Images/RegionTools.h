#pragma once

#include "Platform/Image/Region.h"

namespace Pagora {

// Whether the cover has more of the region's pixels than that fraction of them, rounded.
bool IsRegionCovered(const Image::IRegion& region, const Image::IRegion& cover, float fraction);

// Sorts the regions by area, the largest first, and drops each that an earlier one which is kept covers.
// The fraction is in (0, 1]; with 1 nothing is dropped.
void RemoveCoveredRegions(float fraction, std::vector<Korv::CPtr<Image::IRegion>>& regions);

} // namespace Pagora
