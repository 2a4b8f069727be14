// Measuring how far the black reaches around a white word or line.

#pragma once

#include "Inc/SRect.h"
#include "ObjectsExtraction/Src/Zones/ZoneSearch.h"

namespace Pagora {

// The page without its thin strokes and narrow cracks. The lines of the horizontal image are the rows of the page, and
// those of the vertical image its columns.
using CLineImages = CByOrientation<Korv::CPtr<const Image::IImage>>;

CLineImages PrepareLineImages(const CZoneSearch& search);

// Each rectangle contains the one before it.
struct CBlackAreaRecord {
    CSRect Object;
    // Straight out from each side of the object, up to where the black ends. Narrow white gaps are passed.
    CSRect Bounds;
    // On from there to the first nearly white line; a side that has none stays where it is.
    CSRect Outer;
};

enum class TBlackAreaExtent {
    // The outer rectangle is the bounds.
    BoundsOnly,
    WithOuterBounds
};

// The orientation is that of the text. An empty object is an internal error.
CBlackAreaRecord MakeBlackAreaRecord(const CZoneSearch& search, const CLineImages& images, const CSRect& object,
    TOrientation orientation, TBlackAreaExtent extent);

} // namespace Pagora
