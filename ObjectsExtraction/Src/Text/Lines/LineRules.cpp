/*
 * Turns the numbered options of the host into named rules, picks the quality thresholds by script,
 * and answers questions that several passes share: whether a separator stands between two pieces
 * of a line, and whether a word passes for punctuation.
 */
#include "ObjectsExtraction/Src/Text/Lines/LineRules.h"

#include "ObjectsExtraction/Src/Text/PunctuationShapes.h"

namespace Pagora {

namespace {

// The values rise from use to use: a lone word of quality 100 counts as text and starts merges,
// but takes no marks and is no landmark. Under the other set it is not even text.
constexpr CLineWordThresholds SeparateLettersThresholds{
    .Text = CQuality(8), .Seed = CQuality(90), .MarksHost = CQuality(222), .Landmark = CQuality(698)};
constexpr CLineWordThresholds OtherScriptsThresholds{
    .Text = CQuality(256), .Seed = HalfQuality, .MarksHost = HalfQuality, .Landmark = CQuality(307)};

// Aggressive extraction lets more noise pass for words, so that their places must agree better.
constexpr CQuality AggressiveMergeThreshold{716};

} // namespace

// The base is initialized first, since the thresholds below read `Script` and `IsAggressiveMode`
// from it. The separators are kept by pointer and must outlive the rules.
CLineRules::CLineRules(const CLinesBuilderSetup& setup, const ILineFragmentsBuilderingParams& params,
    const CRectangularAreasMapBody* separators) :
    CLinesBuilderSetup(setup),
    MaxLineGap(params.GetShiftTolerance()), MaxGapToHeightRatio(params.GetGapToHeightRatio()),
    MaxEdgeShiftToOverlapRatio(params.GetEdgeShiftRatio()), MinSeparatorLengthRatio(params.GetThirdRatio()),
    SkipMarksMergeByNeighbours(params.GetOption0()), SkipMarksAttachment(params.GetOption1()),
    UseLineLengthInMerge(params.GetOption3()), MarksGeometry{.IsLoose = params.GetOption4(),
                                                   .IsFar = params.GetOption7()},
    HieroglyphLineRules(params.GetOption5()), RelaxedMergeRules(params.GetOption6()),
    PermissiveMarks(params.GetOption9()), JoinUnderscores(params.GetOption10()),
    WordThresholds(IsSeparateLettersScript(Script) ? SeparateLettersThresholds : OtherScriptsThresholds),
    MergeThreshold(IsAggressiveMode && IsSeparateLettersScript(Script) ? AggressiveMergeThreshold : HalfQuality),
    Separators(separators)
{}

bool CLineRules::IsSeparatedByObjects(const CSRect& first, const CSRect& second, TBarrierTest test) const
{
    // Works in either order of the pieces: 0 to 100 and 130 to 200 give 100 to 130. Pieces that
    // overlap or touch leave no gap, and so are never separated.
    const CInterval gap{
        std::min(Along(first).End, Along(second).End), std::max(Along(first).Begin, Along(second).Begin)};
    const CInterval band = Hull(Across(first), Across(second));
    if (Separators == nullptr || gap.IsEmpty() || band.IsEmpty())
        return false;

    const auto separates = [&](const CRectangularArea* object) {
        if (test == TBarrierTest::Strict && !gap.Contains(Along(object->Rect())))
            return false;
        // Longer than the band times the ratio, rounded. Put this way, no ratio of the host's overflows.
        const int length = Across(object->Rect()).Length();
        // For a band of 21 and a ratio of 1/2 the limit is 10.5, rounded to 11: length 11 gives
        // 21/42 and fails, 12 gives 23/42 and passes. The whole object is measured, even where it
        // sticks out of the band.
        return Korv::rational(2 * length - 1, 2 * band.Length()) > MinSeparatorLengthRatio;
    };
    return std::ranges::any_of(
        Separators->GetNearbyRectObjects(CSRect::FromRanges(Orientation, gap, band).ToRect()), separates);
}

bool IsClassifiedAsPunctuation(const CWordFragment& word)
{
    // On a tie the word stays text.
    return word.PunctuationQuality() > HalfQuality && word.PunctuationQuality() > word.TextQuality();
}

bool IsPunctuationLike(const CWordFragment& word)
{
    return IsClassifiedAsPunctuation(word) || IsColonShape(word) || IsDotShape(word);
}

} // namespace Pagora
