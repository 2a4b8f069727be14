/*
 * Joins pieces of text lines of one orientation into longer lines, as the rules and the pass
 * allow. PrepareObjects has to run first: it sorts the list across and numbers each line through
 * UserField, which is its index in extremeWords. TryMerge then asks belongTogether, absorbs the
 * candidate into the target and keeps both the sorting and the outermost words up to date. Those
 * words let facingWordQuality judge a long line by its near end instead of its whole rectangle.
 */
#include "ObjectsExtraction/Src/Text/Lines/LineAssembler.h"

#include "Toolset/Structures/PositionSort.h"

#include <cmath>
#include <limits>

namespace Pagora {

namespace {

// A box drawn around text is one component with one hole at most; touching letters have more.
bool isFrameAround(const CLineFragment& outer, const CLineFragment& inner)
{
    // Containment is tested first; a line of several words is never a frame.
    if (!outer.Rect().Contains(inner.Rect()))
        return false;
    const CWordFragment* word = FindLoneWord(outer);
    return word != nullptr && word->Components().size() == 1 && word->Properties().LoopCount < 2;
}

bool hasRasterWords(const CLineFragment& line)
{
    return std::ranges::any_of(line.Words(), [](const CWordFragment* word) { return word->RasterInfo() != nullptr; });
}

} // namespace

// The ratio is rounded up to whole thicknesses and is at least one, so that MergeReach also covers
// the small margin of isNearlyInside.
CLineAssembler::CLineAssembler(const CLineRules& rules, TAssemblyPass pass) :
    CReachFilteredObjectBuilder(rules.Orientation), rules(rules), pass(pass), quality(rules, pass),
    maxGapInThicknesses(std::max(1.0, std::ceil(rules.MaxGapToHeightRatio.ToDouble())))
{}

void CLineAssembler::PrepareObjects(CLineFragmentsList& lines)
{
    SortListByPosition(lines, StartEdge(Across(rules.Orientation)));
    extremeWords.clear();
    extremeWords.reserve(lines.Count());
    for (CLineFragmentListNode& line : lines) {
        Korv::Assert(line->WordCount() > 0);
        // The front word is only a start; extend then offers every word as a candidate for both
        // ends.
        CExtremeWords words{line->Words().front(), line->Words().front()};
        for (const CWordFragment* word : line->Words())
            extend(words, {word, word});
        // Overwrites whatever UserField held. The index stays valid through merging, since records
        // of absorbed lines are left in place.
        line->UserField = std::ssize(extremeWords);
        extremeWords.push_back(words);
    }
}

// Lines of several words always qualify; a lone word must reach the Seed threshold.
bool CLineAssembler::IsMergeCandidate(const CLineFragmentListNode& line) const
{
    const CWordFragment* word = FindLoneWord(line.Object());
    return word == nullptr || word->TextQuality() >= rules.WordThresholds.Seed;
}

// These starts ascend along the list, as PrepareObjects sorts by them. The gap to a following line
// is this key less ForwardBound: 34 - 30 = 4, and negative if the two overlap.
int64_t CLineAssembler::ForwardKey(const CLineFragmentListNode& next) const
{
    return rules.Across(next.Rect()).Begin;
}

int64_t CLineAssembler::ForwardBound(const CLineFragmentListNode& current) const
{
    return rules.Across(current.Rect()).End;
}

// Ends, unlike starts, need not ascend in the list, because a thick line may begin early and end
// late.
int64_t CLineAssembler::BackwardKey(const CLineFragmentListNode& previous) const
{
    return rules.Across(previous.Rect()).End;
}

int64_t CLineAssembler::BackwardBound(const CLineFragmentListNode& current) const
{
    return rules.Across(current.Rect()).Begin;
}

// No rule joins lines that are further apart than so many thicknesses of the thicker one, but an empty rect lies inside
// any other, wherever it is.
int CLineAssembler::MergeReach(const CLineFragmentListNode& line) const
{
    if (line.Rect().IsEmpty())
        return std::numeric_limits<int>::max();
    const double reach = maxGapInThicknesses * std::max(1, rules.Across(line.Rect()).Length());
    // Limited while still a double, as converting a value beyond the range of int is undefined.
    return static_cast<int>(std::min<double>(reach, std::numeric_limits<int>::max()));
}

bool CLineAssembler::TryMerge(CLineFragmentListNode*& target, CLineFragmentListNode& candidate)
{
    if (!belongTogether(target->Object(), candidate.Object()))
        return false;
    // The merged line begins where the candidate did, and the list must stay sorted.
    if (rules.Across(candidate.Rect()).Begin < rules.Across(target->Rect()).Begin)
        candidate.List()->InsertBefore(&candidate, target);
    // Both indices are read while the two lines are still separate; afterwards the target's record
    // speaks for the merged line.
    extend(extremeWords[target->Object().UserField], extremeWords[candidate->UserField]);
    AbsorbLineFragment(*target, candidate);
    candidate.Detach();
    return true;
}

bool CLineAssembler::belongTogether(const CLineFragment& target, const CLineFragment& candidate) const
{
    // Must precede the containment test, which would otherwise merge a frame with the text inside
    // it.
    if (isFrameAround(candidate, target) || isFrameAround(target, candidate))
        return false;
    // Needs no quality, and separating objects are not consulted. A candidate that contains the
    // target gets no such shortcut.
    if (target.Rect().Contains(candidate.Rect()))
        return true;
    if (pass == TAssemblyPass::Second && isNearlyInside(target, candidate))
        return true;
    return continueEachOther(target, candidate) && !rules.IsSeparatedByObjects(target.Rect(), candidate.Rect());
}

// A piece of comparable thickness that sticks out by a quarter of the target's thickness at most.
bool CLineAssembler::isNearlyInside(const CLineFragment& target, const CLineFragment& candidate) const
{
    const int thickness = rules.Across(target.Rect()).Length();
    // For a thickness of 20 the tolerance is 15 and the margin 5, so the candidate must be more
    // than 5 thick and fit into the target's rectangle widened by 5 on each side. For a thickness
    // of 1 the tolerance is 0 and nothing passes.
    const int tolerance = 3 * thickness / 4;
    const int margin = thickness - tolerance;
    return std::abs(rules.Across(candidate.Rect()).Length() - thickness) < tolerance
        && target.Rect().Inflated(margin, margin).Contains(candidate.Rect()) && hasRasterWords(target)
        && hasRasterWords(candidate);
}

bool CLineAssembler::continueEachOther(const CLineFragment& target, const CLineFragment& candidate) const
{
    // A lone word that is no better than noise may not extend a line, except under the hieroglyph
    // rules.
    const CWordFragment* word = FindLoneWord(candidate);
    if (!rules.HieroglyphLineRules && word != nullptr && word->TextQuality() <= rules.WordThresholds.Text)
        return false;
    const CQuality byLines = quality.CalculateMergeQuality(target, candidate);
    if (byLines < rules.MergeThreshold)
        return false;
    // Unless the rules are relaxed, the line quality and both facing word qualities are
    // multiplied, so one poor end can prevent the merge.
    return rules.RelaxedMergeRules
        || MultiplyQualities(byLines, facingWordQuality(target, candidate), facingWordQuality(candidate, target))
        >= rules.MergeThreshold;
}

// The rectangle of a long slanted line overlaps the next row too; the word at its near end does not.
CQuality CLineAssembler::facingWordQuality(const CLineFragment& line, const CLineFragment& other) const
{
    // The word at the near end is the whole line here, so it adds nothing to the judgement already
    // made.
    if (line.WordCount() == 1)
        return BestQuality;
    const CExtremeWords& words = extremeWords[line.UserField];
    // A line from 0 to 100 lies before one from 110 to 150, so its last word faces the other.
    const bool isBefore = rules.Along(line.Rect()).Center() < rules.Along(other.Rect()).Center();
    return quality.CalculateCrossOverlapQuality((isBefore ? words.Last : words.First)->Rect(), other.Rect());
}

// A word further out takes over an end only if its rank is not lower than that of the present one;
// at equal positions the present one stays. The two ends are decided independently.
void CLineAssembler::extend(CExtremeWords& words, const CExtremeWords& offered) const
{
    if (rules.Along(offered.First->Rect()).Begin < rules.Along(words.First->Rect()).Begin
        && rankOf(*offered.First) >= rankOf(*words.First))
        words.First = offered.First;
    if (rules.Along(offered.Last->Rect()).End > rules.Along(words.Last->Rect()).End
        && rankOf(*offered.Last) >= rankOf(*words.Last))
        words.Last = offered.Last;
}

CLineAssembler::TWordRank CLineAssembler::rankOf(const CWordFragment& word) const
{
    // Comes first, so punctuation keeps its rank whatever its text quality.
    if (IsPunctuationLike(word))
        return TWordRank::Punctuation;
    // A word exactly at the Text threshold is noise, in agreement with the test in
    // continueEachOther.
    return word.TextQuality() > rules.WordThresholds.Text ? TWordRank::Reliable : TWordRank::Noise;
}

} // namespace Pagora
