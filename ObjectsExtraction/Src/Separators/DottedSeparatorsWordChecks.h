// Small letters, marks, or the dots of a column of i's can line up like a dotted line. These checks hold a separator
// against the words around it, and each gives a factor for its quality. Words of the wrong orientation are an internal
// error.
#pragma once

#include "ObjectsExtraction/Src/Model/Lists.h"

#include <optional>

namespace Pagora {

// The words of one orientation that are believable as text.
class CSurroundingText {
public:
    // Takes classified words, and drops those that are no text, and the marks that are small for the text.
    explicit CSurroundingText(CWordFragmentsList classifiedWords);

    int WordCount() const { return words.Count(); }
    // The mean thickness of the words that are no marks, when there are any.
    std::optional<int> Height() const { return height; }

    // For a separator along the words: whether their letters lie on it or line it.
    CQuality CheckAgainstParallelWords(const CDottedSeparator& separator) const;

    // For a separator across the words: whether its dots are a line of text apart.
    CQuality CheckGaps(const CDottedSeparator& separator) const;
    // For a separator across the words: whether it runs through them, or its dots keep to their lines.
    CQuality CheckAgainstCrossingWords(const CDottedSeparator& separator) const;

private:
    CWordFragmentsList words;
    CWordFragmentsMap map;
    std::optional<int> height;
    // Over all the words, rounded up.
    int meanThickness = 0;

    void EstimateTextHeight();
};

// The mean of the two heights by the numbers of words. An orientation with very few is not counted.
std::optional<int> EstimatePageTextHeight(const CSurroundingText& horizontal, const CSurroundingText& vertical);

// Dots as thick as the text are letters.
CQuality CheckThickness(const CDottedSeparator& separator, int textHeight);

} // namespace Pagora
