// The shapes of the characters that a test page can print: ASCII, and the CJK ones listed in make_glyph_sheet.py.
#pragma once

#include "Platform/Korv/Rect.h"

#include <vector>

namespace Pagora::Testing {

struct CGlyph {
    static constexpr int PixelsPerEm = 50;

    int Advance = 0;
    // From the origin on the base line.
    Korv::CRect Box;
    // The box, row by row.
    std::vector<bool> Pixels;

    bool IsBlack(Korv::CPoint point) const
    {
        return Box.Contains(point) && Pixels[(point.Y - Box.Top) * Box.Width() + point.X - Box.Left];
    }
};

// A character that is not on the sheet is an internal error.
const CGlyph& GetGlyph(char16_t code);

} // namespace Pagora::Testing
