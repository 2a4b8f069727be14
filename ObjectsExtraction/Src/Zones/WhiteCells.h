#pragma once

#include "Platform/Objects/WordFragment.h"

namespace Pagora {

// Whether a white word is really the paper that shows through a form or a table: a row of equal boxes, or one box with
// black text in it.
bool IsWhiteCellsFragment(const CWordFragment& fragment, const CRasterComponentsMap& blackComponents, int resolution);

} // namespace Pagora
