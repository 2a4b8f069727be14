// A whole black-and-white raster as one array of run-length lines, for code that reads it once from top to bottom.
#pragma once

#include "Inc/RleStroke.h"
#include "Platform/Korv/Object.h"

#include <memory>

// Shared buffers are only read: a writer that does not hold the only reference works on a clone.
class CRLEImageData final : public Korv::IObject {
public:
    // The lines for a range-for.
    class CLineIterator {
    public:
        CLineIterator(const CRleStroke* first, int count) :
            line(count > 0 ? CRleLine(first) : EmptyRleLine), remaining(count)
        {}

        CRleLine operator*() const { return line; }
        CLineIterator& operator++() { return *this = CLineIterator(line.NextLine(), remaining - 1); }
        bool operator==(const CLineIterator& other) const { return remaining == other.remaining; }

    private:
        CRleLine line;
        int remaining;
    };

    // A buffer with room for `capacity` words, which the caller fills with `height` lines.
    // `MaxRleLineWords(width) * height` words are always enough.
    static Korv::CPtr<CRLEImageData> Create(int capacity, int width = 0, int height = 0);
    // A buffer that holds exactly these words: whole lines, each with its terminator.
    static Korv::CPtr<CRLEImageData> Create(std::span<const CRleStroke> lines, int width, int height);
    Korv::CPtr<CRLEImageData> Clone() const;

    int GetWidth() const { return width; }
    int GetHeight() const { return height; }
    void SetSize(int newWidth, int newHeight);
    // The room for lines. Words after the last line are undefined.
    int GetCapacity() const { return capacity; }

    // The first word of the first line. The word before it is a terminator, which stops backward scans.
    const CRleStroke* Words() const { return words.get() + 1; }
    CRleStroke* Words() { return words.get() + 1; }

    CLineIterator begin() const { return {Words(), height}; }
    CLineIterator end() const { return {nullptr, 0}; }
    // All the lines, for access by number.
    std::vector<CRleLine> IndexLines() const;

private:
    int capacity;
    int width = 0;
    int height = 0;
    std::unique_ptr<CRleStroke[]> words;

    explicit CRLEImageData(int capacity);
};
