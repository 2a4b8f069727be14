#pragma once

#include "ObjectsExtraction/Src/Raster/RasterComponentsExtractor.h"
#include "Toolset/Images/ImageTransforms.h"

namespace Pagora {

// For an image as a host hands it over: with `inverted` its white areas are the components.
inline CRasterComponentsExtractor ComponentsExtractorOf(const Image::IImage& image, bool inverted)
{
    return inverted ? CRasterComponentsExtractor(*InvertImage(image), true) : CRasterComponentsExtractor(image);
}

} // namespace Pagora
