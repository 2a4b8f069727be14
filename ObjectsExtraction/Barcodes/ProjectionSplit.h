// Splits the black-pixel profile of a cut-out barcode into the pieces that separate codes would make.
#pragma once

#include "Inc/Interval.h"
#include "Inc/Orientation.h"
#include "Toolset/Statistics/HistogramObject.h"

#include <vector>

namespace Pagora {

// In ascending order; a profile's positions start at 0.
using CProfilePieces = std::vector<CInterval>;

// The profile's value at the position, and 0 beyond its ends, where the cut-out has only white.
inline int GetProfileValue(const CHistogramObject& profile, int position)
{
    return profile.Range().Contains(position) ? profile[position] : 0;
}

// The runs of the profile above a twentieth of the cross extent; when there are more than four, those that its
// widest gaps leave instead. The orientation is that of the profile's axis.
CProfilePieces SplitProjection(TOrientation orientation, const CHistogramObject& profile, int crossExtent);

// The maximal runs of positions whose value exceeds the threshold, which is not negative.
CProfilePieces SplitProjectionSimple(const CHistogramObject& profile, int threshold);

// Rebuilds the pieces between the gaps below the low level that are nearly as wide as the widest, when that is at
// least the high level; otherwise the pieces stay.
void SplitProjectionByGaps(const CHistogramObject& profile, int high, int low, CProfilePieces& pieces);

} // namespace Pagora
