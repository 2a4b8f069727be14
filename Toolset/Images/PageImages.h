// Image functions over what a host hands in.
#pragma once

#include "ObjectsExtraction/Inc/PageImage.h"

namespace Pagora {

// The richest image of an image set or a page: colour, else gray, else black-and-white; null when it has none.
template<class TImageSource>
const Image::IImage* GetFirstAvailableImage(TImageSource& source)
{
    if (const Image::IImage* color = source.GetColorImage())
        return color;
    if (const Image::IImage* gray = source.GetGrayImage())
        return gray;
    return source.GetBWImage();
}

// A black-and-white image without the specks of each region; the image itself when there are no regions.
Korv::CPtr<const Image::IImage> RemoveGarbageObjects(const Image::IImage& image, const IGarbageRegions& regions);

} // namespace Pagora
