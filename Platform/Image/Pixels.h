// How an image keeps its pixels. Code outside the image services reads and writes them through ImageLines.h.
#pragma once

#include "Inc/RleStroke.h"

#include <atomic>
#include <memory>

namespace Image {

// The lines of a black-and-white image, each replaceable without moving the others.
class CRlePixels {
public:
    CRlePixels(int width, int height);
    // Shares the strokes of the other, unless it has left much room unused, and neither writes them in place again.
    CRlePixels(const CRlePixels& other);
    CRlePixels& operator=(const CRlePixels&) = delete;

    int Width() const { return width; }
    int Height() const { return static_cast<int>(lines.size()); }

    CRleLine Line(int y) const
    {
        const CStoredLine& line = lines[y];
        return line.Words == nullptr ? EmptyRleLine : CRleLine(line.Words, line.Words + line.StrokeCount);
    }

    // Strokes that are empty, out of order or outside the image are an internal error.
    void SetLine(int y, std::span<const CRleStroke> strokes);

private:
    struct CStoredLine {
        CRleStroke* Words = nullptr;
        int StrokeCount = 0;
        int Capacity = 0;
    };

    int width;
    std::vector<CStoredLine> lines;
    std::vector<std::shared_ptr<CRleStroke[]>> chunks;
    std::span<CRleStroke> freeWords;
    // The words of the chunks that this image has made itself, which set the size of the next.
    size_t allocatedWords = 0;
    // The words of all the chunks that this image keeps alive, its own and those it shares.
    size_t heldWords = 0;
    // The room of lines that have moved, here or in the source of a shared copy, which a shared copy would keep alive.
    size_t abandonedWords = 0;
    // A copy refers to the strokes, so that a line may no longer be rewritten where it is.
    mutable std::atomic<bool> isShared = false;

    CRleStroke* allocate(size_t wordCount);
};

// Whether the strokes can be a line of an image of this width.
bool AreValidStrokes(std::span<const CRleStroke> strokes, int width);

// The rows of a gray or colour image, without padding. Copies share the bytes until one of them is written.
class CBytePixels {
public:
    CBytePixels(int lineLength, int height, uint8_t fill);
    // The bytes are left unset, for a maker that writes every one of them.
    CBytePixels(int lineLength, int height);

    int Height() const { return height; }
    std::span<const uint8_t> Line(int y) const { return {bytes.get() + y * lineLength, lineLength}; }

    std::span<uint8_t> WritableLine(int y)
    {
        if (bytes.use_count() > 1) {
            stopSharing();
        }
        return {bytes.get() + y * lineLength, lineLength};
    }

private:
    size_t lineLength;
    int height;
    std::shared_ptr<uint8_t[]> bytes;

    void stopSharing();
};

} // namespace Image
