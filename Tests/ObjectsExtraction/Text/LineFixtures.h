// Hand-made words and lines for the tests of line building. Places are given as a horizontal line sees them.
#pragma once

#include "Tests/Support/TestObjects.h"

namespace Pagora::Testing {

using CRects = std::vector<CSRect>;

inline CSRect Turned(const CSRect& rect, TOrientation orientation)
{
    return orientation == TOrientation::Vertical ? rect.Transposed() : rect;
}

// A word that has the statistics of letters: a hollow component for each square that fits into it.
inline Korv::CPtr<CWordFragment> MakeLetters(
    const CSRect& rect, int textQuality = BestQuality, TOrientation orientation = TOrientation::Horizontal)
{
    auto word = MakePooled<CWordFragment>(Turned(rect, orientation), orientation);
    const int step = std::max(1, rect.Height());
    for (int left = rect.Left; left < rect.Right; left += step) {
        const CSRect letter = Turned(CSRect(left, rect.Top, left + step, rect.Bottom) & rect, orientation);
        const CRasterProperties properties{.BlackPixelCount = static_cast<int>(letter.Area() / 3),
            .LoopCount = 1,
            .HorizontalStrokeCount = 2 * letter.Height(),
            .VerticalStrokeCount = 2 * letter.Width()};
        EnsureRasterInfo(*word).AddComponent(*MakePooled<CRasterComponent>(letter, properties));
    }
    word->SetTextQuality(CQuality(textQuality));
    word->SetPunctuationQuality(WorstQuality);
    return word;
}

// Adds a line of one such word to the list.
inline CLineFragment& AddLine(CLineFragmentsList& lines, const CSRect& rect, int textQuality = BestQuality,
    TOrientation orientation = TOrientation::Horizontal)
{
    return lines.AddLast(CreateLineFragmentNode(*MakeLetters(rect, textQuality, orientation)))->Object();
}

} // namespace Pagora::Testing
