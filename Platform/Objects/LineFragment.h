#pragma once

#include "Platform/Korv/SmallVector.h"
#include "Platform/Objects/WordFragment.h"

namespace Pagora {

// Words that follow one another on a line of text. What is derived from them is computed when it is first read, and
// forgotten when a word is added, so a line is read by one thread at a time.
class CLineFragment : public COrientedObject, public CWithPolarity {
public:
    // Lines are first made of one word each, and those need no block of their own.
    using CWords = Korv::CSmallVector<Korv::CPtr<const CWordFragment>, 1>;

    // A scratch field of the lines builder.
    mutable int64_t UserField = 0;

    using COrientedObject::COrientedObject;

    // In the order in which they were added, which need not be the reading order.
    const CWords& Words() const { return words; }
    int WordCount() const { return static_cast<int>(words.size()); }
    // The rectangle grows to hold the word.
    void AddWord(const CWordFragment& word);
    // Adds the other line's rectangle and words.
    void Absorb(const CLineFragment& other);
    // Copies all but the scratch field; the words are shared.
    void CopyTo(CLineFragment& target) const;

    // The length-weighted medians over the words that have such a line, or NoTextLine.
    int BaseLine() const;
    int UpperLine() const;
    // The length-weighted median of the words' thicknesses, at least 1.
    int Height() const;
    // The mean of the words' text qualities by area, so that marks barely count. Never undefined.
    CQuality TextQuality() const;
    // How well the words keep to the line's kernel, weighted likewise. Never undefined.
    CQuality PositionQuality() const;

    // The band between the two lines, or else the one in which the words' rough kernels are densest.
    // Empty only for an empty line.
    CSRect CalculateRoughKernelRect() const;

private:
    struct CDerivedValues {
        std::optional<int> BaseLine;
        std::optional<int> UpperLine;
        std::optional<int> Height;
        CQuality TextQuality;
        CQuality PositionQuality;
    };

    CWords words;
    mutable CDerivedValues derived;

    void setBaseLinesByWordFragments() const;
    int calculateHeightByWordFragments() const;
    CQuality calculateTextQuality() const;
    CQuality calculateWordFragmentsPositionQuality() const;
};

using CLineFragments = CRectangularObjectsContainer<CLineFragment>;
using CLineFragmentsMap = CLineFragments::CMap;

} // namespace Pagora
