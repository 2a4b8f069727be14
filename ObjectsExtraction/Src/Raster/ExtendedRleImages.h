// Making, copying and turning the images that know the component of each stroke. The components are not counted, so
// they must outlive such an image and all its copies. Results are made on the current memory manager.
#pragma once

#include "Platform/Korv/Map.h"
#include "Platform/Objects/ExtendedRleImage.h"
#include "Platform/Objects/PageFrame.h"

namespace Pagora {

// The strokes of all lines of a black-and-white image, and a terminator for each line.
int CountRleWords(const Image::IImage& image);

// The data of a white image as high as the rectangle.
Korv::CPtr<CExtendedRleImageData> CreateEmptyExtendedRleImageData(const CSRect& rect);

// Shares no object with the source, and so may outlive the source's heap.
Korv::CPtr<CExtendedRleImage> CopyExtendedRleImage(const CExtendedRleImage& source);
// The same; but when the caller's is the only reference to the source, and the source's the only one to its stroke
// records, the records themselves go to the new image, and the source is left without them: on a page of noise they
// take as much room as the image itself.
Korv::CPtr<CExtendedRleImage> MoveExtendedRleImage(Korv::CPtr<CExtendedRleImage> source);

// Whether the object has no image, which it must then have no strokes for either.
bool IsWithoutImage(const CExtendedRleImage& image);

// A vertical run gets the component of its lowest pixel. An object without an image gives another such.
Korv::CPtr<CExtendedRleImage> TransposeExtendedRleImage(const CExtendedRleImage& source);

// From the components of a page to their counterparts in another page frame.
using CConvertedComponentsMap = Korv::CMap<const CRasterComponent*, Korv::CPtr<const CRasterComponent>>;

// The raster info of an object that is converted into another page frame, on the current memory manager like the object
// itself. A component of the source that the map does not have is an internal error.
Korv::CPtr<CRasterObjectInfo> CreateRasterInfoForObject(
    TOrientationConversion conversion, const CRasterObjectInfo& source, const CConvertedComponentsMap& converted);

} // namespace Pagora
