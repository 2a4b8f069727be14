// Cleans the garbage regions that the host names: specks and noise inside them go, and nothing outside them changes.
#pragma once

#include "ObjectsExtraction/Inc/PageRegions.h"
#include "Platform/Image/Image.h"

namespace Pagora {

// A black-and-white image without the specks of each region: the dark ones of the normal regions go first, then the
// light ones of the inverted regions. The image itself when there are no regions.
Korv::CPtr<const Image::IImage> RemoveGarbageInRegions(const Image::IImage& image, const IGarbageRegions& regions);

} // namespace Pagora
