// Makes a gradient image follow what is done to its page. Each function returns a new image.
#pragma once

#include "Platform/Image/CoordinatesConverter.h"
#include "Platform/Image/Region.h"
#include "Platform/Objects/GradientRleImage.h"

namespace Pagora {

// The region's bounding rectangle, with only what lies inside the region. A clipped stroke keeps its share of the
// strength. The region must lie inside the image.
Korv::CPtr<CGradientRleImage> CutGradientRleImage(const CGradientRleImage& source, const Image::IRegion& region);
// The same, but the image keeps its size.
Korv::CPtr<CGradientRleImage> RestrictGradientRleImage(const CGradientRleImage& source, const Image::IRegion& region);

Korv::CPtr<CGradientRleImage> MirrorGradientRleImage(
    const CGradientRleImage& source, Image::TMirrorDirection direction);
// A stroke spreads its strength evenly over its pixels, dropping the remainder; a vertical run sums what it passes.
Korv::CPtr<CGradientRleImage> TransposeGradientRleImage(const CGradientRleImage& source);

// The same turn, in (-180, 180] degrees.
Korv::rational NormalizeRotationAngle(Korv::rational degrees);
// Clockwise positive; a whole number of turns is an internal error.
Korv::CPtr<CGradientRleImage> RotateGradientRleImage(const CGradientRleImage& source, Korv::rational degrees);
Korv::CPtr<CGradientRleImage> StretchGradientRleImage(
    const CGradientRleImage& source, Korv::CSize size, int resolution);

} // namespace Pagora
