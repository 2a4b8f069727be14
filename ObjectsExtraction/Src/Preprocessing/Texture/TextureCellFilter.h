// Drops texture cells whose content does not cover them evenly. A grid of 3 x 3-pixel blocks over a cell shows where
// its black lies: a cell with empty margins all round, or with a large patch of background, holds print or a picture
// edge, not a pattern.
#pragma once

#include "ObjectsExtraction/Src/Preprocessing/Texture/TextureCell.h"
#include "Platform/Image/Image.h"

namespace Pagora {

struct CTextureCellFilterContext {
    bool IsAggressiveMode = false;
    // The image is the inverted page, on which the ground is black.
    bool IsInverted = false;
};

// Cells come band by band: those of one band share their top and bottom and follow each other from the left, and each
// band lies below the one before. Anything else is an internal error. The cells that are kept keep their order.
void FilterTextureCells(const CTextureCellFilterContext& context, const Image::IImage& image, CTextureCells& cells);

} // namespace Pagora
