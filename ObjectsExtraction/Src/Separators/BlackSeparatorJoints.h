#pragma once

#include "ObjectsExtraction/Src/Separators/SeparatorLists.h"

namespace Pagora {

struct CJointsParams {
    CSRect PageRect;
    int Resolution = 0;
    // From this quality on a separator is strong, and needs no joints. So is every born-digital one.
    CByOrientation<CQuality> StrongQuality;
    // May be null.
    const CInvertedZones* Zones = nullptr;
};

// Keeps a weak separator only when both of its ends are held: by the edge of the page, by a separator across it that
// stays, or, for a vertical one, by the outside of a rectangular inverted zone. So stray strokes go, while the faint
// lines of a grid keep each other. The weak separators end up after the strong ones.
void DropDanglingSeparators(const CJointsParams& params, CBlackSeparatorsLists& separators);

} // namespace Pagora
