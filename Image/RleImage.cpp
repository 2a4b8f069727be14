/*
 * Works on lines as one stream of words in which only terminators separate them. Nothing here
 * keeps an index, so reaching a line means walking all the lines before it, and the caller must
 * pass a count that the stream really holds. Cutting skips to the top line, sizes the new buffer,
 * then crops line by line into it.
 */
#include "Image/RleImage.h"

int GetRleWordCount(const CRLEImageData* data)
{
    return data != nullptr ? data->GetCapacity() : 0;
}

Korv::CPtr<CRLEImageData> CutRleImageData(const CRLEImageData& source, const Korv::CRect& rect)
{
    Korv::Assert(rect.Width() >= 0 && rect.Height() >= 0
        && Korv::CRect(0, 0, source.GetWidth(), source.GetHeight()).Contains(rect));
    if (rect.IsEmpty())
        return nullptr;
    const CRleStroke* const lines = SkipRleLines(source.Words(), rect.Top);
    // Touching strokes can outnumber what the width suggests, so the room is counted rather than estimated.
    int wordCount = rect.Height();
    for (CRLEImageData::CLineIterator line(lines, rect.Height()); line != source.end(); ++line)
        wordCount += static_cast<int>((*line).Crossing(rect.Left, rect.Right).size());
    const int usualCapacity = std::min(MaxRleLineWords(rect.Width()) * rect.Height(), source.GetCapacity());
    const auto cut = CRLEImageData::Create(std::max(usualCapacity, wordCount), rect.Width(), rect.Height());
    // The offset moves the left edge to column 0: with Left 10 and Right 20, a stroke [8, 15) is
    // clipped to [10, 15) and stored as [0, 5).
    CropRleLines(lines, rect.Left, rect.Right, cut->Words(), -rect.Left, rect.Height());
    return cut;
}

const CRleStroke* SkipRleLines(const CRleStroke* lines, int count)
{
    for (int y = 0; y < count; ++y)
        lines = CRleLine(lines).NextLine();
    return lines;
}

CRleStroke* ShiftRleLines(const CRleStroke* source, CRleStroke* target, int offset, int count)
{
    // Terminators are copied unmoved, because a shifted one would no longer equal
    // `TerminatorStart` and scans would run on into the next line.
    return std::transform(source, SkipRleLines(source, count), target,
        [offset](CRleStroke word) { return word.IsTerminator() ? word : word.Shifted(offset); });
}

CRleStroke* CropRleLines(const CRleStroke* source, int left, int right, CRleStroke* target, int offset, int count)
{
    if (left == right)
        return std::fill_n(target, count, RleTerminator);
    for (int y = 0; y < count; ++y) {
        const CRleLine line(source);
        source = line.NextLine();
        target = CropRleLine(line, left, right, target, offset);
    }
    return target;
}

CRleLinesBounds GetRleLinesBounds(const CRleStroke* lines, int count)
{
    CRleLinesBounds bounds;
    bool hasBlack = false;
    for (int y = 0; y < count; ++y) {
        const CRleLine line(lines);
        lines = line.NextLine();
        if (line.IsEmpty()) {
            ++(hasBlack ? bounds.EmptyAtBottom : bounds.EmptyAtTop);
            continue;
        }
        hasBlack = true;
        // Empty lines between black ones belong to neither margin, so each black line restarts the
        // count: empty, black, empty, black, empty gives 1 at the top and 1 at the bottom.
        bounds.EmptyAtBottom = 0;
        bounds.MinStart = std::min<int>(bounds.MinStart, line.Front().Start);
        bounds.MaxEnd = std::max<int>(bounds.MaxEnd, line.Back().End);
    }
    bounds.LinesEnd = lines;
    return bounds;
}
