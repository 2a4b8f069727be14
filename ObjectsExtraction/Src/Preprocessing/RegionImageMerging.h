// Puts two images of one page together: one inside a region or a rectangle, the other everywhere else; or white
// everywhere else.
#pragma once

#include "Inc/SRect.h"
#include "Platform/Image/Image.h"
#include "Platform/Image/Region.h"

namespace Pagora {

// The images must be of the same size; the parts of the region or the rectangle outside them are ignored, and when
// nothing is left the result is the outside image itself.
Korv::CPtr<const Image::IImage> MergeImagesByRegion(
    const Image::IRegion& region, const Image::IImage& inside, const Image::IImage& outside);
Korv::CPtr<const Image::IImage> MergeImagesByRect(
    const CSRect& rect, const Image::IImage& inside, const Image::IImage& outside);

// The image white outside the region.
Korv::CPtr<const Image::IImage> PaintWhiteOutsideRegion(const Image::IImage& image, const Image::IRegion& region);

} // namespace Pagora
