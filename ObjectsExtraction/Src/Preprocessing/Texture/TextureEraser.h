// Erases background patterns from a black-and-white page: each region is rubbed as hard as its kind needs, and the
// result is kept only where the strokes left look like print; elsewhere a gentler treatment is tried.
#pragma once

#include "ObjectsExtraction/Inc/PageRegions.h"
#include "Platform/Image/Image.h"

namespace Pagora {

class IObjectsExtractionParams;

// A black-and-white image without the texture elements of the regions; the image itself when there are no regions.
// Inside a region hairlines go too, and under a fine texture so may thin strokes of text. No pixel outside the regions
// changes, and a region may overhang the image. An `Inverted` or a `Kind` out of range is an internal error.
Korv::CPtr<const Image::IImage> EraseTextureRegions(
    const IObjectsExtractionParams& params, const Image::IImage& image, const ITextureRegions& regions);

} // namespace Pagora
