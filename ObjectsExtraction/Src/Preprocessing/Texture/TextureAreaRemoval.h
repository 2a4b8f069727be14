// Whitens the texture elements of texture regions: the connected black areas that lie in a region and stay within its
// element limits. Every other run of the image is kept.
#pragma once

#include "Image/ConnectedBlackAreas.h"
#include "ObjectsExtraction/Inc/PageRegions.h"
#include "Platform/Image/Image.h"

#include <span>

namespace Pagora {

// What an element of a texture region may be, read from the region once, since the element test runs for every stroke
// of the image under each region of its row.
struct CTextureElementLimits {
    CSRect Bounds;
    int ElementMass = 0;
    int ElementSize = 0;
    // Null for a rectangular region.
    Korv::CPtr<const Image::IRegion> Shape;

    explicit CTextureElementLimits(const ITextureRegion& region);
};

// Whether the area is small enough for an element of the region and lies inside its shape.
bool IsTextureArea(const CExtractionBlackAreaData& area, const CTextureElementLimits& limits);

// One pass over the image for the regions of small elements together, and one for each region of large ones, so that a
// single large region does not widen the window of all others.
Korv::CPtr<const Image::IImage> EraseTextureAreas(const Image::IImage& image,
    std::span<const ITextureRegion* const> regions, const CConnectedTextureChecker& checker);

// One pass that keeps `windowDepth` rows of areas open: no element of these regions is taller than that.
Korv::CPtr<const Image::IImage> EraseSmallTextureAreas(const Image::IImage& image,
    std::span<const ITextureRegion* const> regions, const CConnectedTextureChecker& checker, int windowDepth);

} // namespace Pagora
