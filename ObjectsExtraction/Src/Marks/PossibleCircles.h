// Tells whether a rectangle of the page holds the outline of a circle that nearly fills it; a wide rectangle is
// squeezed into a square first, so an ellipse counts too. It confirms the filled discs that look like radio buttons.
#pragma once

#include "Inc/SRect.h"
#include "Platform/Image/Image.h"

namespace Pagora {

bool FindPossibleCircles(const Image::IImage& image, const CSRect& rect);

} // namespace Pagora
