// The run-length line: the form in which every black-and-white raster is kept and read.
//
// A line is its black strokes in ascending order, followed by a terminator. Strokes do not overlap, but may touch.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

// One word of a line: the black columns [Start, End).
// Start is signed and End unsigned so that the terminator lies beyond every column by either of them. A scan such as
// `while (stroke->End <= x)` or `while (stroke->Start < x)` therefore stops at the end of the line by itself.
struct CRleStroke {
    static constexpr int TerminatorStart = 0x7FFF;
    static constexpr int TerminatorEnd = 0xFFFF;

    int16_t Start;
    uint16_t End;

    CRleStroke() = default;
    constexpr CRleStroke(int start, int end) : Start(static_cast<int16_t>(start)), End(static_cast<uint16_t>(end)) {}

    constexpr int Length() const { return End - Start; }
    constexpr bool IsTerminator() const { return Start == TerminatorStart; }
    constexpr CRleStroke Shifted(int offset) const { return {Start + offset, End + offset}; }

    friend constexpr bool operator==(CRleStroke, CRleStroke) = default;
};

inline constexpr CRleStroke RleTerminator{CRleStroke::TerminatorStart, CRleStroke::TerminatorEnd};

// The largest width or height of an image: the next number is the terminator's.
inline constexpr int MaxImageSide = CRleStroke::TerminatorStart - 1;

// The words that are enough for any line of this width, its terminator included.
constexpr int MaxRleLineWords(int width)
{
    return (width + 3) / 2;
}

// A view of the strokes of one line. The terminator is not part of the range, but `*end()` is always readable and is
// the terminator, so `begin()` can start a scan that relies on it.
class CRleLine {
public:
    constexpr CRleLine() : first(&RleTerminator), terminator(&RleTerminator) {}
    constexpr CRleLine(const CRleStroke* first, const CRleStroke* terminator) : first(first), terminator(terminator) {}
    // Walks the line to find its terminator.
    constexpr explicit CRleLine(const CRleStroke* first) : first(first), terminator(first)
    {
        while (!terminator->IsTerminator()) {
            ++terminator;
        }
    }

    constexpr const CRleStroke* begin() const { return first; }
    constexpr const CRleStroke* end() const { return terminator; }
    constexpr const CRleStroke& operator[](int index) const { return first[index]; }
    constexpr const CRleStroke& Front() const { return *first; }
    constexpr const CRleStroke& Back() const { return terminator[-1]; }

    constexpr bool IsEmpty() const { return first == terminator; }
    constexpr int StrokeCount() const { return static_cast<int>(terminator - first); }
    // The strokes and the terminator.
    constexpr int WordCount() const { return StrokeCount() + 1; }
    // Where the next line starts, for lines that are stored one after another.
    constexpr const CRleStroke* NextLine() const { return terminator + 1; }
    constexpr operator std::span<const CRleStroke>() const { return {first, terminator}; }

    // The first stroke that ends after column x, or the terminator. A binary search.
    constexpr const CRleStroke* FirstEndingAfter(int x) const
    {
        return std::partition_point(first, terminator, [x](CRleStroke stroke) { return stroke.End <= x; });
    }

    // The strokes that have a pixel in the columns [left, right), not clipped.
    constexpr std::span<const CRleStroke> Crossing(int left, int right) const
    {
        const CRleStroke* from = FirstEndingAfter(left);
        const CRleStroke* to = from;
        while (left < right && to != terminator && to->Start < right) {
            ++to;
        }
        return {from, to};
    }

    constexpr bool IsBlack(int x) const
    {
        const CRleStroke* stroke = FirstEndingAfter(x);
        return stroke != terminator && stroke->Start <= x;
    }

    // The black pixels in the columns [left, right).
    constexpr int CountBlack(int left = 0, int right = MaxImageSide) const
    {
        if (left >= right) {
            return 0;
        }
        const CRleStroke* first = FirstEndingAfter(left);
        const CRleStroke* stroke = first;
        int count = 0;
        for (; stroke != terminator && stroke->Start < right; ++stroke) {
            count += stroke->Length();
        }
        if (stroke == first) {
            return 0;
        }
        // Only the first and the last stroke can reach out of the columns.
        return count - std::max(0, left - first->Start) - std::max(0, stroke[-1].End - right);
    }

    // The same, but the count stops as soon as it reaches `limit`: for tests that only ask whether a line holds that
    // many black pixels, which on a dense line need not walk every stroke.
    constexpr int CountBlackUpTo(int left, int right, int limit) const
    {
        int count = 0;
        for (const CRleStroke* stroke = FirstEndingAfter(left);
             count < limit && left < right && stroke != terminator && stroke->Start < right; ++stroke) {
            count += std::min<int>(stroke->End, right) - std::max<int>(stroke->Start, left);
        }
        return count;
    }

    friend constexpr bool operator==(CRleLine a, CRleLine b)
    {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    const CRleStroke* first;
    const CRleStroke* terminator;
};

// Stands for the line above the first and below the last in scans over pairs of lines.
inline constexpr CRleLine EmptyRleLine{};

// Writes strokes given in ascending order of start as `CRleLineBuffer::Add` keeps them: an empty one vanishes, and
// one that touches or overlaps the last joins it.
class CRleStrokesAppender {
public:
    explicit CRleStrokesAppender(CRleStroke* target) : first(target), next(target) {}

    void Add(int start, int end)
    {
        if (start >= end) {
            return;
        }
        // A plain comparison: through `std::max` the compiler keeps the values in memory in the loops that append.
        if (next != first && start <= next[-1].End) {
            if (end > next[-1].End) {
                next[-1].End = static_cast<uint16_t>(end);
            }
        } else {
            *next++ = {start, end};
        }
    }

    CRleStroke* End() const { return next; }

private:
    CRleStroke* first;
    CRleStroke* next;
};

// A line under construction, always terminated. Keep one outside a loop over lines: clearing keeps its memory.
class CRleLineBuffer {
public:
    CRleLineBuffer() : words{RleTerminator} {}
    explicit CRleLineBuffer(CRleLine line) : words(line.begin(), line.NextLine()), strokeCount(line.StrokeCount()) {}
    CRleLineBuffer(std::initializer_list<CRleStroke> strokes) : words(strokes), strokeCount(std::ssize(strokes))
    {
        words.push_back(RleTerminator);
    }

    void Clear() { setStrokeCount(0); }
    void Assign(CRleLine line)
    {
        Rewrite(line.StrokeCount(), [line](CRleStroke* target) { return std::copy(line.begin(), line.end(), target); });
    }

    // Blackens [start, end). Calls come in ascending order of start; an empty interval is ignored, and one that
    // touches or overlaps the last stroke joins it.
    void Add(int start, int end)
    {
        if (start >= end) {
            return;
        }
        if (strokeCount > 0 && start <= words[strokeCount - 1].End) {
            CRleStroke& last = words[strokeCount - 1];
            last = {last.Start, std::max<int>(last.End, end)};
            return;
        }
        if (std::ssize(words) < strokeCount + 2) {
            words.resize(2 * words.size() + 1);
        }
        words[strokeCount] = {start, end};
        setStrokeCount(strokeCount + 1);
    }

    // Replaces the line by the strokes that `write(CRleStroke* target)` puts there, at most `maxStrokes`, in order and
    // apart; it returns the end of what it wrote. For passes that make a stroke at each step, where `Add` would check
    // the room each time.
    template<class TWriter>
    void Rewrite(int maxStrokes, TWriter write)
    {
        if (std::ssize(words) < maxStrokes + 1) {
            words.resize(static_cast<size_t>(maxStrokes) + 1);
        }
        const CRleStroke* end = write(words.data());
        setStrokeCount(end - words.data());
    }

    // Valid until the buffer is changed.
    CRleLine Line() const { return {begin(), end()}; }
    operator CRleLine() const { return Line(); }
    const CRleStroke* begin() const { return words.data(); }
    const CRleStroke* end() const { return words.data() + strokeCount; }
    bool IsEmpty() const { return strokeCount == 0; }

private:
    // The room: the strokes, the terminator, and words that the next strokes may take without growing it.
    std::vector<CRleStroke> words;
    ptrdiff_t strokeCount = 0;

    void setStrokeCount(ptrdiff_t count)
    {
        strokeCount = count;
        words[strokeCount] = RleTerminator;
    }
};
