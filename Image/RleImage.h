// Operations on run-length lines that are stored one after another, as in a `CRLEImageData`.
//
// Functions that write lines return the word after the last one written.
#pragma once

#include "Inc/RleLines.h"
#include "Platform/Image/RleImageData.h"
#include "Platform/Korv/Rect.h"

#include <climits>

// The capacity of the buffer in words; 0 when there is no buffer.
int GetRleWordCount(const CRLEImageData* data);

// The part of the source inside the rectangle, whose corner becomes the origin; null when the rectangle is empty.
// The rectangle must lie inside the source.
Korv::CPtr<CRLEImageData> CutRleImageData(const CRLEImageData& source, const Korv::CRect& rect);

// The start of the line that follows `count` lines.
const CRleStroke* SkipRleLines(const CRleStroke* lines, int count);

// Copies `count` lines moved by the offset, which must leave no column negative. The target may be the source.
CRleStroke* ShiftRleLines(const CRleStroke* source, CRleStroke* target, int offset, int count);

// Copies `count` lines clipped to the columns [left, right) and moved by the offset.
CRleStroke* CropRleLines(const CRleStroke* source, int left, int right, CRleStroke* target, int offset, int count);

// Where the black pixels of some lines lie. When all the lines are empty, they count as empty at the top.
struct CRleLinesBounds {
    int EmptyAtTop = 0;
    int EmptyAtBottom = 0;
    int MinStart = INT_MAX;
    int MaxEnd = 0;
    // The word after the last line.
    const CRleStroke* LinesEnd = nullptr;
};

CRleLinesBounds GetRleLinesBounds(const CRleStroke* lines, int count);
