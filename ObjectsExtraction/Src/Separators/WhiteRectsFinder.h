// The gaps between rectangles that face each other across a row.
#pragma once

#include "Inc/SRect.h"

#include <span>
#include <vector>

namespace Pagora {

// All that lies between two obstacles, over the rows that they share.
struct CWhiteRect {
    CSRect Rect;
    // Indices into the obstacles.
    int LeftObstacle = 0;
    int RightObstacle = 0;

    friend bool operator==(const CWhiteRect&, const CWhiteRect&) = default;
};

// The gaps in the order in which they end, from the top down. A gap that a third obstacle enters is not reported, and
// obstacles that touch have none. An obstacle without height is ignored. One thread at a time.
std::vector<CWhiteRect> FindWhiteRectsBetweenObstacles(std::span<const CSRect> obstacles);

} // namespace Pagora
