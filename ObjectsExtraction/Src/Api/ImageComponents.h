#pragma once

#include "ObjectsExtraction/Src/Raster/RasterComponentsExtractor.h"

namespace Pagora {

// For an image as a host hands it over: with `inverted` its white areas are the components.
inline CRasterComponentsExtractor ComponentsExtractorOf(const Image::IImage& image, bool inverted)
{
    return CRasterComponentsExtractor(image, inverted ? TComponentPixels::White : TComponentPixels::Black);
}

} // namespace Pagora
