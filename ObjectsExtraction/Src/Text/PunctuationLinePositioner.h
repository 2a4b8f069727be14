#pragma once

#include "Platform/Objects/WordFragment.h"

namespace Pagora {

enum class TPunctuationKind {
    SquareDot,
    // The shape of a comma at the base line.
    LowMark,
    Dash,
    // The same shape at the upper line.
    HighMark,
    // See IsDotShape.
    Dot,
    Colon,
    None
};

enum class TPunctuationZone { Upper, Base, Middle, Outside };

struct CPunctuationPosition {
    TPunctuationKind Kind = TPunctuationKind::None;
    TPunctuationZone Zone = TPunctuationZone::Outside;
    CQuality Quality = WorstQuality;
};

// How far from the band a mark may start.
enum class TPunctuationMargins {
    // Far enough above it for accents.
    Wide,
    Tight
};

// Tells where a small fragment sits in a line of text, and what mark it looks like there.
class CPunctuationLinePositioner {
public:
    // The band reaches across the line from its upper line to its base line.
    static CPunctuationPosition Position(
        CInterval band, const CWordFragment& fragment, TOrientation orientation, TPunctuationMargins margins);
};

} // namespace Pagora
