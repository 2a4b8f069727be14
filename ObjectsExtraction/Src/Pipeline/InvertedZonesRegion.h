// The area that the inverted zones of a page cover, which several steps blank or keep.
#pragma once

#include "Platform/Image/Region.h"
#include "Platform/Objects/Containers.h"

namespace Pagora {

// Each zone by its own region when it has one that is not a rectangle, else by its rectangle; grown by the margin in
// pixels on every side.
Korv::CPtr<Image::IRegion> RegionOfInvertedZones(const CInvertedZones& zones, int margin);

} // namespace Pagora
