// Decides which merged texture cells become texture regions, of which kind and with which element limits. Cells whose
// dots could as well be tiny or broken print are decided together, by whether their group reads as text.
#pragma once

#include "ObjectsExtraction/Src/Preprocessing/Texture/TextureSearch.h"

namespace Pagora {

// The searched image, the image dilated by the dilation length, and the images dilated by 2 and by 4 pixels.
struct CTextureSearchImages {
    const Image::IImage& Searched;
    const Image::IImage& Dilated;
    const Image::IImage& DilatedBy2;
    const Image::IImage& DilatedBy4;
};

void DecideTextureRegions(const CTextureSearchContext& context, const CTextureSearchImages& images,
    const CWholeImageAreas& wholeImage, const CTextureCells& cells, ITextureRegions& regions);

// The longer side up to which a component of the dilated image is a dot, left out when a group's words are built.
int GetSmallComponentLimit(int resolution);

// A fine cell of clean dots, rather than of a screen whose dots run together.
bool IsCleanDotCell(bool isAggressiveMode, const CTextureCell& cell);

} // namespace Pagora
