// Measurements that several kinds of page object make of their pieces.
#pragma once

#include "Platform/Objects/RectangularObject.h"

#include <span>
#include <vector>

namespace Pagora::Measures {

struct CSample {
    int Value;
    int Weight = 1;
};

// The smallest value at which the running weight reaches half the total; -1 without samples. Sorts the samples, so
// that the caller may keep them wherever suits it.
int Median(std::span<CSample> samples);

// The object's rectangle between two lines across it, given in either order; empty when either is unknown.
CSRect BandBetween(const COrientedObject& object, int baseLine, int upperLine);

// The object's rectangle from the first to the last position across it that the pieces cover at least 2/3 as much as
// they cover any. The whole rectangle when they cover none.
CSRect DensestBand(const COrientedObject& object, std::span<const CSRect> pieces);

} // namespace Pagora::Measures
