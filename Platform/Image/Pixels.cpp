#include "Platform/Image/Pixels.h"

#include "Platform/Korv/Errors.h"

#include <cstring>

namespace Image {

namespace {

// Chunks double between these sizes, so that the image of one letter stays small and a page needs few of them. A
// word cut from a page needs a few dozen stroke words, and a page of noise makes tens of thousands of such images.
constexpr size_t MinChunkWords = 64;
constexpr size_t MaxChunkWords = 64 * 1024;

} // namespace

bool AreValidStrokes(std::span<const CRleStroke> strokes, int width)
{
    // Every line written is checked, so the check looks at four strokes at a time. A line is valid when its ends, read
    // in order as signed 16-bit numbers, start at 0 or more, rise from each start to its end, never fall from an end to
    // the next start, and stop at the width: a start below 0 or an end beyond 32767 breaks the rise somewhere.
    using CWords = int16_t __attribute__((vector_size(16)));
    constexpr size_t WordsPerVector = sizeof(CWords) / sizeof(int16_t);
    constexpr CWords IsStartLane{-1, 0, -1, 0, -1, 0, -1, 0};
    static_assert(sizeof(CRleStroke) == 2 * sizeof(int16_t));

    const auto* bytes = reinterpret_cast<const unsigned char*>(strokes.data());
    const size_t wordCount = 2 * strokes.size();
    CWords broken{};
    size_t word = 0;
    // Each word is compared with the next, so the last vector ends one word before the line does.
    for (; word + WordsPerVector < wordCount; word += WordsPerVector) {
        CWords current;
        CWords next;
        std::memcpy(&current, bytes + word * sizeof(int16_t), sizeof(CWords));
        std::memcpy(&next, bytes + (word + 1) * sizeof(int16_t), sizeof(CWords));
        broken |= (current > next) | ((current == next) & IsStartLane);
    }
    uint64_t brokenLanes[2];
    std::memcpy(brokenLanes, &broken, sizeof(broken));

    const size_t first = word / 2;
    bool areOrdered = (brokenLanes[0] | brokenLanes[1]) == 0 && (first == 0 || strokes.front().Start >= 0);
    int previousEnd = first == 0 ? 0 : strokes[first - 1].End;
    for (const CRleStroke stroke : strokes.subspan(first)) {
        areOrdered &= previousEnd <= stroke.Start && stroke.Start < stroke.End;
        previousEnd = stroke.End;
    }
    return areOrdered && previousEnd <= width;
}

CRlePixels::CRlePixels(int width, int height) : width(width), lines(height) {}

CRlePixels::CRlePixels(const CRlePixels& other) : CRlePixels(other.width, other.Height())
{
    // Beyond this share of unused room, a compact copy is worth its time.
    constexpr size_t MaxAbandonedShare = 4;
    if (other.abandonedWords * MaxAbandonedShare <= other.heldWords) {
        chunks = other.chunks;
        // What the other has abandoned, this copy keeps alive as well.
        heldWords = other.heldWords;
        abandonedWords = other.abandonedWords;
        other.isShared.store(true, std::memory_order_relaxed);
        for (int y = 0; y < Height(); ++y)
            lines[y] = {.Words = other.lines[y].Words, .StrokeCount = other.lines[y].StrokeCount, .Capacity = 0};
        return;
    }

    size_t wordCount = 0;
    for (int y = 0; y < Height(); ++y)
        wordCount += other.Line(y).WordCount();
    CRleStroke* words = allocate(wordCount);
    for (int y = 0; y < Height(); ++y) {
        const CRleLine line = other.Line(y);
        lines[y] = {.Words = words, .StrokeCount = line.StrokeCount(), .Capacity = line.WordCount()};
        words = std::copy(line.begin(), line.NextLine(), words);
    }
}

void CRlePixels::SetLine(int y, std::span<const CRleStroke> strokes)
{
    Korv::Assert(0 <= y && y < Height() && AreValidStrokes(strokes, width));
    CStoredLine& line = lines[y];
    const int strokeCount = static_cast<int>(strokes.size());
    if (strokeCount == 0 && line.Words == nullptr)
        return;
    if (strokeCount >= line.Capacity || isShared.load(std::memory_order_relaxed)) {
        // Abandoned room is not reused, so a line that keeps growing must not move every time.
        const int capacity = std::max(strokeCount + 1, line.Capacity * 3 / 2);
        // A line of shared strokes has no room of its own to grow into, but leaves its words behind all the same.
        abandonedWords += line.Capacity > 0 || line.Words == nullptr ? line.Capacity : line.StrokeCount + 1;
        line = {.Words = allocate(capacity), .Capacity = capacity};
    }
    // The strokes may be a part of this very line.
    if (strokeCount > 0)
        std::memmove(line.Words, strokes.data(), strokes.size_bytes());
    line.Words[strokeCount] = RleTerminator;
    line.StrokeCount = strokeCount;
}

CRleStroke* CRlePixels::allocate(size_t wordCount)
{
    if (freeWords.size() < wordCount) {
        const size_t chunkWords = std::max(wordCount, std::clamp(allocatedWords, MinChunkWords, MaxChunkWords));
        chunks.push_back(std::make_shared_for_overwrite<CRleStroke[]>(chunkWords));
        freeWords = {chunks.back().get(), chunkWords};
        allocatedWords += chunkWords;
        heldWords += chunkWords;
    }
    CRleStroke* const words = freeWords.data();
    freeWords = freeWords.subspan(wordCount);
    return words;
}

CBytePixels::CBytePixels(int lineLength, int height, uint8_t fill) : CBytePixels(lineLength, height)
{
    std::memset(bytes.get(), fill, this->lineLength * height);
}

CBytePixels::CBytePixels(int lineLength, int height) :
    lineLength(lineLength), height(height), bytes(new uint8_t[this->lineLength * height])
{}

void CBytePixels::stopSharing()
{
    std::shared_ptr<uint8_t[]> own(new uint8_t[lineLength * height]);
    std::memcpy(own.get(), bytes.get(), lineLength * height);
    bytes = std::move(own);
}

} // namespace Image
