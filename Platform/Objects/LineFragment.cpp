#include "Platform/Objects/LineFragment.h"

#include "Platform/Objects/Measures.h"

namespace Pagora {

// What is measured of each word of a line, in place for lines of ordinary length, since lines are measured anew each
// time they grow.
template<class T>
using CPerWord = Korv::CSmallVector<T, 16>;

// The mean of a grade of each word, weighted by the word's area.
template<class Grade>
static CQuality combineByArea(const CLineFragment::CWords& words, Grade&& gradeOf)
{
    if (words.empty())
        return WorstQuality;
    CPerWord<CQualityPerPiece> pieces;
    pieces.reserve(words.size());
    for (const CWordFragment* word : words)
        pieces.push_back({gradeOf(*word), word->Rect().IsEmpty() ? 0 : word->Rect().Area()});
    return CombineQualities(pieces);
}

void CLineFragment::AddWord(const CWordFragment& word)
{
    words.emplace_back(&word);
    UniteRect(word.Rect());
    derived = {};
}

void CLineFragment::Absorb(const CLineFragment& other)
{
    Korv::Assert(&other != this);
    UniteRect(other.Rect());
    for (const CWordFragment* word : other.words)
        AddWord(*word);
}

void CLineFragment::CopyTo(CLineFragment& target) const
{
    const int64_t userField = target.UserField;
    target = *this;
    target.UserField = userField;
}

int CLineFragment::BaseLine() const
{
    if (!derived.BaseLine)
        setBaseLinesByWordFragments();
    return *derived.BaseLine;
}

int CLineFragment::UpperLine() const
{
    if (!derived.UpperLine)
        setBaseLinesByWordFragments();
    return *derived.UpperLine;
}

int CLineFragment::Height() const
{
    if (!derived.Height)
        derived.Height = calculateHeightByWordFragments();
    return *derived.Height;
}

CQuality CLineFragment::TextQuality() const
{
    if (!derived.TextQuality.IsDefined())
        derived.TextQuality = calculateTextQuality();
    return derived.TextQuality;
}

CQuality CLineFragment::PositionQuality() const
{
    if (!derived.PositionQuality.IsDefined())
        derived.PositionQuality = calculateWordFragmentsPositionQuality();
    return derived.PositionQuality;
}

CSRect CLineFragment::CalculateRoughKernelRect() const
{
    if (const CSRect kernel = Measures::BandBetween(*this, BaseLine(), UpperLine()); !kernel.IsEmpty())
        return kernel;
    CPerWord<CSRect> pieces;
    pieces.reserve(words.size());
    for (const CWordFragment* word : words)
        pieces.push_back(word->CalculateRoughKernelRect());
    return Measures::DensestBand(*this, pieces);
}

void CLineFragment::setBaseLinesByWordFragments() const
{
    CPerWord<Measures::CSample> baseLines;
    CPerWord<Measures::CSample> upperLines;
    baseLines.reserve(words.size());
    upperLines.reserve(words.size());
    for (const CWordFragment* word : words) {
        const int length = word->Rect().Length(Orientation());
        if (word->BaseLine() != NoTextLine)
            baseLines.push_back({word->BaseLine(), length});
        if (word->UpperLine() != NoTextLine)
            upperLines.push_back({word->UpperLine(), length});
    }
    derived.BaseLine = Measures::Median(baseLines);
    derived.UpperLine = Measures::Median(upperLines);
}

int CLineFragment::calculateHeightByWordFragments() const
{
    // The median of one sample is that sample, whatever its weight; lines begin as one word each.
    if (words.size() == 1)
        return std::max(1, words.front()->Rect().Thickness(Orientation()));
    CPerWord<Measures::CSample> thicknesses;
    thicknesses.reserve(words.size());
    for (const CWordFragment* word : words)
        thicknesses.push_back({word->Rect().Thickness(Orientation()), word->Rect().Length(Orientation())});
    return std::max(1, Measures::Median(thicknesses));
}

CQuality CLineFragment::calculateTextQuality() const
{
    // Lines begin as one word each, and the mean of one grade is that grade, but for an undefined grade, which the mean
    // counts as the worst, and a negative one, which it rounds.
    if (words.size() == 1 && words.front()->TextQuality() >= WorstQuality)
        return words.front()->TextQuality();
    return combineByArea(words, [](const CWordFragment& word) { return word.TextQuality(); });
}

CQuality CLineFragment::calculateWordFragmentsPositionQuality() const
{
    if (words.size() == 1)
        return BestQuality;
    const CInterval kernel = CalculateRoughKernelRect().Across(Orientation());
    return combineByArea(words, [&](const CWordFragment& word) {
        const CInterval across = word.Rect().Across(Orientation());
        return RisingRamp(Overlap(across, kernel), 0, std::min(across.Length(), kernel.Length()));
    });
}

} // namespace Pagora
