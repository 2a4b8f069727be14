// The kinds of object that the host can report.
#pragma once

#include "Platform/Korv/BitSet.h"

#include <string_view>

namespace Host {

// The values count up from 0 and serve as bit numbers in CKinds and as row numbers in InfoOf.
// Count must stay last, as it gives the size of both.
enum class TKind {
    Components,
    Words,
    Lines,
    SkewedWords,
    BlackSeparators,
    DottedSeparators,
    GradientSeparators,
    WhiteSeparators,
    InvertedZones,
    Checkmarks,
    Anchors,
    Barcodes,
    Faces,
    TextureRegions,
    PorousTextRegions,
    MatrixPrinterRegions,
    Count
};

using CKinds = Korv::CBitSet<static_cast<int>(TKind::Count), TKind>;

// Name is both what --kinds accepts and the key in the JSON report, so changing it changes both.
struct CKindInfo {
    std::string_view Name;
    // In the overlay, as 0xRRGGBB.
    uint32_t Color;
};

constexpr CKindInfo InfoOf(TKind kind)
{
    // Rows stand in the order of TKind: Lines is 2 and gets the third row, "lines". The assertion
    // below catches a missing row but not two swapped ones.
    constexpr CKindInfo Table[] = {
        {"components", 0xE0A060},
        {"words", 0x00A000},
        {"lines", 0x0060FF},
        {"skewedWords", 0xA0D890},
        {"blackSeparators", 0xFF0000},
        {"dottedSeparators", 0xFF8000},
        {"gradientSeparators", 0xFF80C0},
        {"whiteSeparators", 0x00C8E0},
        {"invertedZones", 0xFFD000},
        {"checkmarks", 0xE000E0},
        {"anchors", 0x8000FF},
        {"barcodes", 0x008080},
        {"faces", 0xB00040},
        {"textureRegions", 0x905020},
        {"porousTextRegions", 0x808000},
        {"matrixPrinterRegions", 0x000090},
    };
    static_assert(std::size(Table) == static_cast<size_t>(TKind::Count));
    return Table[static_cast<size_t>(kind)];
}

} // namespace Host
