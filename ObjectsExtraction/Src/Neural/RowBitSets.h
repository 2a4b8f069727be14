// Cells of a head's grid as bits, for membership tests that cost no more than a look-up.
#pragma once

#include "Platform/Korv/Errors.h"
#include "Platform/Korv/Rect.h"
#include "Toolset/Statistics/NumericalTools.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <span>
#include <vector>

namespace Pagora {

// Cells of a grid, one bit set per row. A set grows when a bit beyond its end is set; a bit beyond the end, or left of
// column 0, or off the grid's rows reads as clear. The rows lie one after another in one array of words, so that a
// test is one load.
class CRowBitSets {
public:
    // Rows as wide as the width need not grow.
    explicit CRowBitSets(int height, int width = 0) :
        height(height), rowWords(wordsFor(width)), words(static_cast<size_t>(height) * rowWords)
    {
        Korv::Assert(height >= 0 && width >= 0);
    }

    bool Has(Korv::CPoint point) const
    {
        if (point.Y < 0 || point.Y >= height || point.X < 0 || point.X >= rowWords * WordBits)
            return false;
        return (wordOf(point) >> (point.X % WordBits) & 1) != 0;
    }
    // The row must lie inside the grid.
    void Set(Korv::CPoint point, bool value = true)
    {
        Korv::Assert(0 <= point.Y && point.Y < height && point.X >= 0);
        if (point.X >= rowWords * WordBits) {
            if (!value)
                return;
            widen(point.X + 1);
        }
        const uint64_t bit = uint64_t{1} << (point.X % WordBits);
        uint64_t& word = wordOf(point);
        word = value ? word | bit : word & ~bit;
    }
    // The set cells row by row, columns ascending.
    std::vector<Korv::CPoint> GetPoints() const
    {
        std::vector<Korv::CPoint> points;
        for (int y = 0; y < height; ++y) {
            for (int index = 0; index < rowWords; ++index) {
                for (uint64_t word = words[static_cast<size_t>(y) * rowWords + index]; word != 0; word &= word - 1)
                    points.push_back({index * WordBits + std::countr_zero(word), y});
            }
        }
        return points;
    }

private:
    static constexpr int WordBits = 64;

    int height;
    // The words of each row.
    int rowWords;
    std::vector<uint64_t> words;

    static int wordsFor(int width) { return DivideRoundingUp(width, WordBits); }

    uint64_t& wordOf(Korv::CPoint point) { return words[static_cast<size_t>(point.Y) * rowWords + point.X / WordBits]; }
    uint64_t wordOf(Korv::CPoint point) const
    {
        return words[static_cast<size_t>(point.Y) * rowWords + point.X / WordBits];
    }

    // Rows at least as wide as the width; at least twice as wide as before, so that a set widened bit by bit grows
    // by doubling.
    void widen(int width)
    {
        const int newRowWords = std::max(wordsFor(width), 2 * rowWords);
        std::vector<uint64_t> wider(static_cast<size_t>(height) * newRowWords);
        for (int y = 0; y < height; ++y) {
            std::copy_n(words.begin() + static_cast<ptrdiff_t>(y) * rowWords, rowWords,
                wider.begin() + static_cast<ptrdiff_t>(y) * newRowWords);
        }
        words = std::move(wider);
        rowWords = newRowWords;
    }
};

} // namespace Pagora
