/*
 * Reads a text sheet with one glyph to a line, as a code, the metrics and hexadecimal rows of
 * pixels, into a map on the first request, and answers later requests from that map.
 */
#include "Tests/Support/GlyphSheet.h"

#include "Platform/Korv/Map.h"

#include <fstream>
#include <sstream>

namespace Pagora::Testing {

static CGlyph readGlyph(std::istream& fields)
{
    CGlyph glyph;
    Korv::CPoint corner;
    Korv::CSize size;
    fields >> glyph.Advance >> corner.X >> corner.Y >> size.Width >> size.Height;
    glyph.Box = {corner, size};
    for (std::string row; fields >> row;) {
        const uint64_t bits = std::stoull(row, nullptr, 16);
        // The leftmost pixel is the top bit of the row's digits: "A0" has 8 bits, so x = 0 reads
        // bit 7, and a width of 3 gives black, white, black.
        for (int x = 0; x < size.Width; ++x)
            glyph.Pixels.push_back((bits >> (4 * row.size() - 1 - x) & 1) != 0);
    }
    Korv::Assert(std::ssize(glyph.Pixels) == size.Area());
    return glyph;
}

static Korv::CMap<int, CGlyph> readSheet()
{
    std::ifstream file(PAGORA_GLYPH_SHEET);
    Korv::Assert(file.is_open());
    Korv::CMap<int, CGlyph> glyphs;
    for (std::string line; std::getline(file, line);) {
        std::istringstream fields(line);
        // Lines that do not begin with a number, blank ones included, are skipped.
        if (int code = 0; fields >> code)
            glyphs.Set(code, readGlyph(fields));
    }
    return glyphs;
}

const CGlyph& GetGlyph(char16_t code)
{
    static const Korv::CMap<int, CGlyph> sheet = readSheet();
    return sheet.Get(code);
}

} // namespace Pagora::Testing
