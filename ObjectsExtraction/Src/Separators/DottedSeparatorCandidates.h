// Where dotted lines may be: the bands of the page in which dots of about one thickness line up.
#pragma once

#include "Platform/Objects/RasterComponent.h"

namespace Pagora {

using CDots = std::vector<const CRasterComponent*>;

// A band, and the sizes that the dots of a line in it may have.
struct CDottedSeparatorCandidate {
    CSRect Rect;
    CInterval Thicknesses;
    // The commonest first. A dash-dot line has two.
    std::vector<CInterval> Lengths;
    bool IsInverted = false;

    // By its place, its polarity and its size, not by its shape.
    bool Admits(const CRasterComponent& component, TOrientation orientation) const;
};

// The thinnest first. Each fits its dots tightly.
std::vector<CDottedSeparatorCandidate> FindCandidates(const CDots& dots, TOrientation orientation);

// Widens the sizes and the rectangle, to let in the damaged dots of the line.
void AnalyzeCandidate(CDottedSeparatorCandidate& candidate, TOrientation orientation, int resolution);

} // namespace Pagora
