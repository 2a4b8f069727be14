// The areas of the page that several steps blank or keep.
#pragma once

#include "Inc/Points.h"
#include "Platform/Image/Image.h"
#include "Platform/Image/Region.h"
#include "Platform/Objects/Containers.h"

namespace Pagora {

// The black border that an inverted zone has around its white text, and that the zone's rectangle leaves out.
inline constexpr CPoints InvertedZoneBorder{2};

// Each zone by its own region when it has one that is not a rectangle, else by its rectangle; grown by the margin in
// pixels on every side.
Korv::CPtr<Image::IRegion> RegionOfInvertedZones(const CInvertedZones& zones, int margin);

// The image with the region painted white; the image itself, and no copy, when the region is empty.
Korv::CPtr<const Image::IImage> PaintWhiteUnlessEmpty(const Image::IImage& image, const Image::IRegion& region);

} // namespace Pagora
