// Single passes over run-length lines. None of them expands a line into pixels.
//
// Functions that write through a pointer end each line with its terminator and return the word after the last one;
// those that write through an appender write only the strokes, and return where they end.
#pragma once

#include "Inc/RleStroke.h"
#include "Platform/Korv/Errors.h"

#include <array>

inline CRleStroke* CopyRleLine(CRleLine source, CRleStroke* target)
{
    return std::copy(source.begin(), source.NextLine(), target);
}

// Writes the part of the line in the columns [left, right), moved by the offset.
inline CRleStroke* CropRleLine(CRleLine source, int left, int right, CRleStroke* target, int offset)
{
    for (const CRleStroke stroke : source.Crossing(left, right)) {
        *target++ = {std::max<int>(stroke.Start, left) + offset, std::min<int>(stroke.End, right) + offset};
    }
    *target = RleTerminator;
    return target + 1;
}

// Writes the white runs of a line of the given width, which are the strokes of the inverted line.
inline CRleStroke* InvertRleLine(CRleLine source, int width, CRleStroke* target)
{
    int whiteStart = 0;
    for (const CRleStroke black : source) {
        if (whiteStart < black.Start) {
            *target++ = {whiteStart, black.Start};
        }
        whiteStart = black.End;
    }
    if (whiteStart < width) {
        *target++ = {whiteStart, width};
    }
    *target = RleTerminator;
    return target + 1;
}

// Walks the boundaries of a line: the start and the end of each stroke, and last the terminator's start.
class CRleStrokesIterator {
public:
    explicit CRleStrokesIterator(CRleLine line) : stroke(line.begin()) { Korv::Assert(stroke != nullptr); }

    int Boundary() const { return isAtStart ? stroke->Start : stroke->End; }
    const CRleStroke* Stroke() const { return stroke; }
    // The pixels just before a start are white, those before an end black.
    bool IsAtStart() const { return isAtStart; }
    bool IsAtLineEnd() const { return Boundary() == CRleStroke::TerminatorStart; }
    // Whether `Next` has stepped off the terminator; such an iterator has no boundary.
    bool IsPastTerminator() const { return isPastTerminator; }

    // Moves to the next boundary and returns the state before the move.
    CRleStrokesIterator Advance()
    {
        const CRleStrokesIterator before = *this;
        stroke += isAtStart ? 0 : 1;
        isAtStart = !isAtStart;
        return before;
    }

    // `Advance` that also notes leaving the line.
    CRleStrokesIterator Next()
    {
        if (!isAtStart) {
            isPastTerminator = stroke->IsTerminator();
        }
        return Advance();
    }

private:
    const CRleStroke* stroke;
    bool isAtStart = true;
    bool isPastTerminator = false;
};

// Calls `visit(start, end, isBlackInA, isBlackInB)` from left to right for column intervals that together make up the
// columns that are black in either line. It walks the strokes of the two lines in pairs, so white columns and the
// common part of two strokes cost nothing more; where the intervals split is not promised.
template<class TVisitor>
void ForEachRleBlackInterval(CRleLine a, CRleLine b, TVisitor visit)
{
    const CRleStroke* inA = a.begin();
    const CRleStroke* inB = b.begin();
    // The parts of the current strokes that are still to be visited; a terminator starts beyond every column.
    int startA = inA->Start;
    int startB = inB->Start;
    while (startA != CRleStroke::TerminatorStart || startB != CRleStroke::TerminatorStart) {
        const int endA = inA->End;
        const int endB = inB->End;
        if (endA <= startB) {
            visit(startA, endA, true, false);
            startA = (++inA)->Start;
        } else if (endB <= startA) {
            visit(startB, endB, false, true);
            startB = (++inB)->Start;
        } else {
            if (startA < startB) {
                visit(startA, startB, true, false);
            } else if (startB < startA) {
                visit(startB, startA, false, true);
            }
            const int start = std::max(startA, startB);
            const int end = std::min(endA, endB);
            visit(start, end, true, true);
            startA = endA == end ? (++inA)->Start : end;
            startB = endB == end ? (++inB)->Start : end;
        }
    }
}

// Calls `visit(start, end, isBlackInB)` for the column intervals in which two lines differ. Over the consecutive lines
// of an image, these are the columns where a vertical run starts (black in b) or has just ended.
template<class TVisitor>
void ForEachRleDifference(CRleLine a, CRleLine b, TVisitor visit)
{
    ForEachRleBlackInterval(a, b, [&visit](int start, int end, bool isBlackInA, bool isBlackInB) {
        if (isBlackInA != isBlackInB) {
            visit(start, end, isBlackInB);
        }
    });
}

enum class TRleOperation { Union, Intersection, Difference, SymmetricDifference };

// The set operations walk the strokes of both lines once and give what the walk over `ForEachRleInterval` would: the
// same strokes, joined where they touch. Each relies on the terminator, whose start and end lie beyond every stroke.
inline CRleStroke* UniteRleStrokes(CRleLine a, CRleLine b, CRleStrokesAppender target)
{
    const CRleStroke* inA = a.begin();
    const CRleStroke* inB = b.begin();
    for (;;) {
        const CRleStroke*& nearer = inA->Start <= inB->Start ? inA : inB;
        if (nearer->IsTerminator()) {
            return target.End();
        }
        target.Add(nearer->Start, nearer->End);
        ++nearer;
    }
}

inline CRleStroke* IntersectRleStrokes(CRleLine a, CRleLine b, CRleStrokesAppender target)
{
    const CRleStroke* inA = a.begin();
    const CRleStroke* inB = b.begin();
    while (!inA->IsTerminator() && !inB->IsTerminator()) {
        target.Add(std::max(inA->Start, inB->Start), std::min(inA->End, inB->End));
        // The stroke that ends first can meet nothing further on.
        if (inA->End < inB->End) {
            ++inA;
        } else {
            ++inB;
        }
    }
    return target.End();
}

// The black of a that is white in b.
inline CRleStroke* SubtractRleStrokes(CRleLine a, CRleLine b, CRleStrokesAppender target)
{
    const CRleStroke* inB = b.begin();
    for (const CRleStroke stroke : a) {
        int from = stroke.Start;
        while (inB->End <= from) {
            ++inB;
        }
        for (; inB->Start < stroke.End; ++inB) {
            if (inB->Start > from) {
                target.Add(from, inB->Start);
            }
            if (inB->End > from) {
                from = inB->End;
            }
            // A stroke of b that reaches past this one may cover the next as well.
            if (inB->End >= stroke.End) {
                break;
            }
        }
        target.Add(from, stroke.End);
    }
    return target.End();
}

// The black of exactly one of the two. It walks the strokes of both lines in pairs, so that a stroke that both hold,
// as where two versions of one image agree, costs one step.
inline CRleStroke* XorRleStrokes(CRleLine a, CRleLine b, CRleStrokesAppender target)
{
    const CRleStroke* inA = a.begin();
    const CRleStroke* inB = b.begin();
    // The parts of the current strokes that are still to be walked; a terminator starts beyond every column.
    int startA = inA->Start;
    int startB = inB->Start;
    for (;;) {
        if (startA == startB) {
            if (startA == CRleStroke::TerminatorStart) {
                return target.End();
            }
            // The common part is black in both; the rest of the longer stroke is walked on.
            const int endA = inA->End;
            const int endB = inB->End;
            startA = endA <= endB ? (++inA)->Start : endB;
            startB = endB <= endA ? (++inB)->Start : endA;
        } else if (startA < startB) {
            const int endA = inA->End;
            target.Add(startA, std::min(endA, startB));
            startA = endA <= startB ? (++inA)->Start : startB;
        } else {
            const int endB = inB->End;
            target.Add(startB, std::min(endB, startA));
            startB = endB <= startA ? (++inB)->Start : startA;
        }
    }
}

// Replaces the result by the set operation on the black pixels of two lines. The result is neither of them.
inline void CombineRleLines(CRleLine a, CRleLine b, TRleOperation operation, CRleLineBuffer& result)
{
    using CStrokesOperation = CRleStroke* (*)(CRleLine, CRleLine, CRleStrokesAppender);
    // In the order of the operations.
    constexpr std::array<CStrokesOperation, 4> Operations{
        UniteRleStrokes, IntersectRleStrokes, SubtractRleStrokes, XorRleStrokes};
    const auto index = static_cast<size_t>(operation);
    Korv::Assert(index < Operations.size());
    // The strokes are written over the result while the lines are read.
    Korv::Assert(result.begin() != a.begin() && result.begin() != b.begin());
    // No operation makes more strokes than its lines hold together.
    result.Rewrite(a.StrokeCount() + b.StrokeCount(),
        [&](CRleStroke* target) { return Operations[index](a, b, CRleStrokesAppender(target)); });
}
