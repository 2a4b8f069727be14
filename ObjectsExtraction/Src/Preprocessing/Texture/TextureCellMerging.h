// Puts the texture cells of one search together: cells of a kind merge with the neighbours along whose sides they lie,
// and stronger groups absorb the weaker cells beside them. Each cell that comes out stands for one candidate area.
#pragma once

#include "ObjectsExtraction/Src/Preprocessing/Texture/TextureCell.h"

namespace Pagora {

void GroupAndMergeCells(const CTextureCellOptions& options, CTextureCells& cells);

} // namespace Pagora
