#pragma once

#include "Platform/Korv/Object.h"

#include <algorithm>
#include <span>
#include <utility>
#include <vector>

namespace Pagora {

// What a run-length image knows about its strokes: for each line one record a stroke, and then a default record for
// the terminator. Lines are added from the top; a committed line stays writable and never moves.
template<class Record>
class CStrokeDataLines : public Korv::CFastObject {
public:
    using CRecord = Record;

    CStrokeDataLines() = default;
    CStrokeDataLines(const CStrokeDataLines&) = delete;
    CStrokeDataLines& operator=(const CStrokeDataLines&) = delete;

    // Makes room for so many more records at once.
    void SetEstimatedStrokesCount(int count)
    {
        if (count > std::ssize(unused))
            addChunk(count);
    }

    // Room for up to `count` records of the next line, the terminator's included.
    Record* AllocNextLine(int count)
    {
        Korv::Assert(count >= 0);
        if (count > std::ssize(unused))
            addChunk(std::max<size_t>(count, std::clamp(allocatedCount, MinChunkSize, MaxChunkSize)));
        return unused.data();
    }
    // `end` is just past the terminator's record.
    void CommitNextLine(const Record* end)
    {
        const std::ptrdiff_t count = end - unused.data();
        Korv::Assert(0 < count && count <= std::ssize(unused));
        lines.push_back(unused.first(count));
        unused = unused.subspan(count);
    }
    // Both in one: the records of the strokes, to which the terminator's is added.
    void AddLine(std::span<const Record> strokes)
    {
        Record* end = std::copy(strokes.begin(), strokes.end(), AllocNextLine(static_cast<int>(strokes.size()) + 1));
        *end = Record();
        CommitNextLine(end + 1);
    }

    // Takes all the lines of the other, which is left without any. The records stay where they are.
    void TakeLines(CStrokeDataLines& other) noexcept
    {
        chunks = std::exchange(other.chunks, {});
        lines = std::exchange(other.lines, {});
        unused = std::exchange(other.unused, {});
        allocatedCount = std::exchange(other.allocatedCount, 0);
    }

    int LineCount() const { return static_cast<int>(lines.size()); }
    // With the terminator's record.
    std::span<const Record> GetLine(int y) const { return lineAt(y); }
    std::span<Record> GetLineRW(int y) { return lineAt(y); }

private:
    static constexpr size_t MinChunkSize = 256;
    static constexpr size_t MaxChunkSize = 64 * 1024;

    std::vector<std::vector<Record>> chunks;
    std::vector<std::span<Record>> lines;
    std::span<Record> unused;
    size_t allocatedCount = 0;

    void addChunk(size_t size)
    {
        unused = chunks.emplace_back(size);
        allocatedCount += size;
    }

    std::span<Record> lineAt(int y) const
    {
        Korv::Assert(0 <= y && y < LineCount());
        return lines[y];
    }
};

} // namespace Pagora
