#pragma once

#include "Inc/SPoint.h"

#include <span>

namespace Pagora {

// Orders points along a Hilbert curve that is cut at the medians, so that points close in the order are close on the
// page however unevenly they are spread.
void HilbertSort(std::span<CSPoint> points);

} // namespace Pagora
