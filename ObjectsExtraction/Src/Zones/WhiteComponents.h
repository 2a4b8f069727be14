// The raw material of inverted zones: the white components of an image, and the large black areas that may hold them.

#pragma once

#include "ObjectsExtraction/Src/Raster/RasterComponentsExtractor.h"
#include "ObjectsExtraction/Src/Zones/ZoneSearch.h"

namespace Pagora {

// The components of the inverted image, marked as inverted, in the order in which they start. Their run-length image,
// which costs the memory of every white stroke, comes only when it is asked for.
// With a list for them, the white lines are appended to it, and the sure ones are taken out of the components. Those
// along the border of the image come back as components of their own, which are not marked and have no raster. The
// image transposed, where the caller has it, saves transposing it for the vertical lines.
CComponentsWithRasters ExtractRegionBlackSeparatorsAndComponents(const CZoneSearch& search, const Image::IImage& image,
    TComponentRaster raster, CBlackSeparatorsList* whiteLines = nullptr,
    const Image::IImage* transposedImage = nullptr);

// What the components that have enough ink to carry a word cover. Outside fast mode their exact shapes are taken from
// the run-length image; in fast mode, which needs none, their rectangles.
Korv::CPtr<Image::IRegion> BuildLargeBlackComponentsRegion(
    const CZoneSearch& search, const CComponentsWithRasters& black);

// The objects that lie wholly in the rectangle, in the order of the map.
template<class T>
std::vector<T*> GetObjectsInsideRect(const CSRect& rect, const CRectangularAreasMap<T>& map)
{
    std::vector<T*> objects = map.GetNearbyRectObjects(rect);
    std::erase_if(objects, [&rect](const T* object) { return !rect.Contains(object->Rect()); });
    return objects;
}

} // namespace Pagora
