// The rectangle around a black area holds more white than its letters: the paper beside it, margins, and the boxes of
// a form. None of that belongs to the zone.

#pragma once

#include "ObjectsExtraction/Src/Zones/WhiteLines.h"

namespace Pagora {

// Both are in page coordinates.
struct CNonTextWhiteAreas {
    Korv::CPtr<Image::IRegion> Region;
    // White rules, such as the grid of a black table. Looked for only in large parts, and never in fast mode.
    CBlackSeparatorsList WhiteLines;
};

// Examines one part of the smoothed page. The lines are the candidates that zones are being built from.
CNonTextWhiteAreas FindNonTextWhiteAreas(const CZoneSearch& search, const CSRect& part, const Image::IImage& rowImage,
    const CLineCandidates& lines, const CRasterComponentsMap& blackComponents);

} // namespace Pagora
