// How a large page is cut into overlapping tiles for the barcode network, whose outputs are then blended.
#pragma once

#include "Platform/Image/CoordinatesConverter.h"
#include "Platform/Image/Image.h"

#include <vector>

namespace Pagora {

struct CBarcodeTileLayout {
    // Tiles are square, except at the far ends, which reach the end of the padded image.
    static constexpr int TileSide = 1024;
    // Neighbouring tiles share so many pixels, across which their outputs are blended.
    static constexpr int Overlap = 128;
    static constexpr int Step = TileSide - Overlap;
    // The distance from the last tile's start to the end of the padded image is a multiple of this.
    static constexpr int PaddingUnit = 64;
};

// Where the last tile along an axis of so many pixels starts. The tile must be longer than the overlap.
int GetLastTileStart(int length, int tileSide, int overlap);

// The image with white right and bottom margins that bring the last tiles to a whole number of padding units.
Korv::CPtr<const Image::IImage> PadImageForTiles(const Image::IImage& image);

// Row by row, left to right, over the padded image; the last tile starts are those of the image before padding.
std::vector<Korv::CRect> LayOutBarcodeTiles(Korv::CSize imageSize, Korv::CSize paddedSize);

// The smallest first; equal ones keep their order.
void SortTilesByArea(std::vector<Korv::CRect>& tiles);

} // namespace Pagora
