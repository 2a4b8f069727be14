#include "ObjectsExtraction/Src/Separators/BlackSeparatorsTextPenalty.h"

#include "ObjectsExtraction/Src/Separators/SeparatorLists.h"
#include "Toolset/Statistics/IntervalTools.h"
#include "Toolset/Statistics/NumericalTools.h"

namespace Pagora {
namespace {

// The classifiers of separate letters are the surest, so more is asked of their words.
constexpr CQuality SeparateLettersTextQuality{902};
constexpr CQuality AggressiveSeparateLettersTextQuality{921};
constexpr CQuality BanglaTextQuality{460};
// For the words that a separator lies in.
constexpr CQuality MinHostTextQuality{614};

// How far around a separator text is sought, in its thicknesses, and at most its length.
constexpr int NeighbourhoodThicknesses = 12;
// The thickness of the words of which a separator may be a stroke, in its lengths.
constexpr Korv::rational MinComparableSize{3, 4};
constexpr Korv::rational MaxComparableSize{3, 2};
constexpr Korv::rational MinBurmesePieceSize{1, 8};
// The same, as it is rated. A stroke spans a word that runs across it, and any stroke may span a hieroglyph.
constexpr CRationalRange SpanningStrokeRange{{1, 2}, 2};
constexpr CRationalRange ParallelStrokeRange{1, 4};

// A separator as thick as the words that it runs through is those words, blurred.
constexpr int MaxCrossedWordThicknesses = 5;
constexpr CRationalRange ThicknessToWordsRange{{1, 4}, 1};

// The share of black in the rectangle of a separator that lies in text.
constexpr Korv::rational WorstFill{1, 2};
constexpr Korv::rational BestFill{9, 10};

// An overlap with a word of less text quality costs nothing.
constexpr int MaxHarmlessTextQuality = 256;

// For the scripts whose words have long strokes of their own: the pixels that a separator may share with a word.
std::optional<int> harmlessOverlapArea(TTextGraphicsType script)
{
    switch (script) {
    case TTextGraphicsType::Korean:
        return 76;
    case TTextGraphicsType::Arabic:
    case TTextGraphicsType::Universal:
        return 20;
    case TTextGraphicsType::Bangla:
        return 3;
    default:
        return std::nullopt;
    }
}

} // namespace

CBlackSeparatorsTextPenalty::CBlackSeparatorsTextPenalty(
    const CWordFragmentsMaps& words, TTextGraphicsType script, bool isAggressive) :
    words(words),
    script(script), isAggressive(isAggressive)
{}

void CBlackSeparatorsTextPenalty::Apply(CBlackSeparator& separator) const
{
    CQuality factor = estimateTextSizeQuality(separator);
    if (isAggressive)
        factor = MultiplyQualities(factor, estimateCrossingTextQuality(separator), estimateFillInText(separator));
    LowerQuality(separator, factor);
    if (const std::optional<int> ignoredArea = harmlessOverlapArea(script))
        LowerQuality(separator, estimateWordOverlapQuality(separator, *ignoredArea));
}

CQuality CBlackSeparatorsTextPenalty::GetTextQualityThreshold(TTextGraphicsType script, bool isAggressive)
{
    if (script == TTextGraphicsType::Bangla)
        return BanglaTextQuality;
    if (!IsSeparateLettersScript(script))
        return HalfQuality;
    return isAggressive ? AggressiveSeparateLettersTextQuality : SeparateLettersTextQuality;
}

// Whether the text nearby is about as high as the separator is long.
CQuality CBlackSeparatorsTextPenalty::estimateTextSizeQuality(const CBlackSeparator& separator) const
{
    const int length = separator.Rect().LongerSide();
    const int margin = std::min(length, NeighbourhoodThicknesses * separator.Rect().ShorterSide());
    CSelection selection{.Orientation = separator.Orientation(),
        .Area = separator.Rect().Inflated(margin, margin),
        .Thicknesses = {(MinComparableSize * length).Trunc(), (MaxComparableSize * length).Trunc()},
        .MinTextQuality = GetTextQualityThreshold(script, isAggressive)};
    const int parallelSize = measureMeanThickness(selection);

    selection.Orientation = Across(separator.Orientation());
    // A Burmese syllable is a stack of fragments, none of which is as high as its tall strokes.
    const bool isStacked = script == TTextGraphicsType::Burmese && separator.IsVertical();
    if (isStacked)
        selection.Thicknesses.Begin = (MinBurmesePieceSize * length).Trunc();
    const int crossingSize = isStacked ? measureCoverageAcross(selection) : measureMeanThickness(selection);

    return MultiplyQualities(CalculateFallingQuality({parallelSize, length},
                                 IsCjkTextGraphicsType(script) ? SpanningStrokeRange : ParallelStrokeRange),
        CalculateFallingQuality({crossingSize, length}, SpanningStrokeRange));
}

CQuality CBlackSeparatorsTextPenalty::estimateCrossingTextQuality(const CBlackSeparator& separator) const
{
    const int thickness = separator.Rect().ShorterSide();
    const int center = separator.Across().Center();
    const int wordThickness = measureMeanThickness({.Orientation = separator.Orientation(),
        .Area = CSRect::FromRanges(separator.Orientation(), separator.Along(), {center, center + 1}),
        .Thicknesses = {thickness, MaxCrossedWordThicknesses * thickness},
        .MinTextQuality = MinHostTextQuality});
    if (wordThickness == 0)
        return BestQuality;
    return CalculateFallingQuality({thickness, wordThickness}, ThicknessToWordsRange);
}

// A separator that lies in words for half of its length has to be solid.
CQuality CBlackSeparatorsTextPenalty::estimateFillInText(const CBlackSeparator& separator) const
{
    if (separator.RasterInfo() == nullptr)
        return BestQuality;
    const TOrientation orientation = separator.Orientation();
    std::vector<CInterval> extents;
    for (const CWordFragment* word : wordsIn(orientation, separator.Rect())) {
        if (word->TextQuality() >= MinHostTextQuality && word->Rect().Across(orientation).Contains(separator.Across()))
            extents.push_back(word->Rect().Along(orientation));
    }
    if (2 * GetUnionLength(std::move(extents)) < separator.Length())
        return BestQuality;
    const int64_t area = separator.Rect().Area();
    return RisingRamp(separator.Properties().BlackPixelCount, (WorstFill * area).Trunc(), (BestFill * area).Trunc());
}

CQuality CBlackSeparatorsTextPenalty::estimateWordOverlapQuality(
    const CBlackSeparator& separator, int ignoredArea) const
{
    const CSRect& rect = separator.Rect();
    CQuality quality = BestQuality;
    for (const CWordFragment* word : wordsIn(separator.Orientation(), rect)) {
        const CQuality isText = RisingRamp(word->TextQuality().Value(), MaxHarmlessTextQuality, CQuality::Scale);
        const CQuality overlaps = RisingRamp(GetShapeAreaInside(*word, rect), ignoredArea, rect.Area());
        quality = MultiplyQualities(quality, MultiplyQualities(isText, overlaps).Complement());
    }
    return quality;
}

std::vector<const CWordFragment*> CBlackSeparatorsTextPenalty::wordsIn(
    TOrientation orientation, const CSRect& area) const
{
    if (words[orientation] == nullptr)
        return {};
    return words[orientation]->GetNearbyRectObjects(area);
}

std::vector<CSRect> CBlackSeparatorsTextPenalty::select(const CSelection& selection) const
{
    std::vector<CSRect> rects;
    for (const CWordFragment* word : wordsIn(selection.Orientation, selection.Area)) {
        if (selection.Thicknesses.Contains(word->Rect().Thickness(selection.Orientation))
            && word->TextQuality() >= selection.MinTextQuality)
            rects.push_back(word->Rect());
    }
    return rects;
}

// Weighted by length; 0 without words.
int CBlackSeparatorsTextPenalty::measureMeanThickness(const CSelection& selection) const
{
    int64_t area = 0;
    int64_t length = 0;
    for (const CSRect& rect : select(selection)) {
        area += rect.Area();
        length += rect.Length(selection.Orientation);
    }
    return length == 0 ? 0 : RoundedDivide(area, length);
}

// How much of the area's extent across the words they cover together.
int CBlackSeparatorsTextPenalty::measureCoverageAcross(const CSelection& selection) const
{
    std::vector<CInterval> extents;
    for (const CSRect& rect : select(selection))
        extents.push_back((rect & selection.Area).Across(selection.Orientation));
    return GetUnionLength(std::move(extents));
}

} // namespace Pagora
