// Whitens the texture elements of texture regions: the connected black areas that lie in a region and stay within its
// element limits. Every other run of the image is kept.
#pragma once

#include "Image/ConnectedBlackAreas.h"
#include "ObjectsExtraction/Inc/PageRegions.h"
#include "Platform/Image/Image.h"

#include <span>

namespace Pagora {

// One pass over the image for the regions of small elements together, and one for each region of large ones, so that a
// single large region does not widen the window of all others.
Korv::CPtr<const Image::IImage> EraseTextureAreas(const Image::IImage& image,
    std::span<const ITextureRegion* const> regions, const CConnectedTextureChecker& checker);

// One pass that keeps `windowDepth` rows of areas open: no element of these regions is taller than that.
Korv::CPtr<const Image::IImage> EraseSmallTextureAreas(const Image::IImage& image,
    std::span<const ITextureRegion* const> regions, const CConnectedTextureChecker& checker, int windowDepth);

} // namespace Pagora
