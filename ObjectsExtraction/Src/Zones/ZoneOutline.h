#pragma once

#include "Platform/Image/Region.h"

namespace Pagora {

// The bays in the four sides of a region that are at least so many pixels wide and more than that deep. Printed boxes
// have few; the dark parts of a picture have many.
int CountOutlineNotches(const Image::IRegion& region, int minSize);

} // namespace Pagora
