/*
 * Finds a line for three kinds of lone marks and merges them into it. The underscore and hyphen
 * stages rate mark by mark through Attach, which gathers the pairs and merges them at the end. The
 * digit stage first sorts its candidates into columns, then looks for one line per column through
 * FindHost and hands all the pairs to a single Merge. In each stage the searching is over before
 * the merging starts, since the marks must not be used after a merge.
 */
#include "ObjectsExtraction/Src/Text/Lines/UnderscoresDigitGroupsAndHyphens.h"

#include "ObjectsExtraction/Src/Text/PunctuationShapes.h"

namespace Pagora {

namespace {

// Runs twice for an underscore: with the orientation of the rules when marks are collected, and
// with the word's own orientation when a line is rated. The loop count is read only where there is
// raster information; a word without it is judged by shape and text quality alone.
bool IsUnderscoreCandidate(const CWordFragment& word, TOrientation orientation)
{
    return 3 * word.Rect().Thickness(orientation) <= word.Rect().Length(orientation)
        && (word.RasterInfo() == nullptr || word.Properties().LoopCount == 0) && word.TextQuality() == WorstQuality;
}

CQuality CalculateUnderscorePositionQuality(const CWordFragment& underscore, const CSRect& line)
{
    const TOrientation orientation = underscore.Orientation();
    const int height = line.Thickness(orientation);
    // Negative when the underscore begins before the line's band ends, which rules the line out.
    // At 0 the two just touch, and that is still accepted.
    const int drop = underscore.Across().Begin - line.Across(orientation).End;
    if (!IsUnderscoreCandidate(underscore, orientation) || !line.Along(orientation).Contains(underscore.Along())
        || drop < 0)
        return WorstQuality;
    const int elongation = underscore.Length() / std::max(1, underscore.Thickness());
    return MultiplyQualities(RisingRamp(elongation, 2, 5), FallingRamp(underscore.Thickness(), height / 10, height / 3),
        FallingRamp(drop, height / 5, height / 2));
}

// A blank has words close to both of its ends and none above it; an underline has them above.
CQuality CalculateUnderscoreNeighboursQuality(const CWordFragment& underscore, const CLineFragment& line)
{
    const CInterval blank = underscore.Along();
    int covered = 0;
    // A side without words keeps INT32_MAX, far beyond the line's height, so a blank needs a word
    // on both sides to score.
    int gapBefore = INT32_MAX, gapAfter = INT32_MAX;
    for (const CWordFragment* word : line.Words()) {
        const CInterval along = word->Rect().Along(underscore.Orientation());
        covered += Overlap(along, blank);
        // Centres are compared exactly, as sums of the ends: a truncated centre could put a word on the wrong side.
        int& gap = along.Begin + along.End < blank.Begin + blank.End ? gapBefore : gapAfter;
        gap = std::min(gap, Gap(along, blank));
    }
    // For a blank 100 long, words may cover 20 of it at no cost, and the rating runs out at 100.
    // The overlaps are summed word by word, so words that overlap each other count twice.
    const int height = line.Rect().Thickness(underscore.Orientation());
    return MultiplyQualities(FallingRamp(covered, blank.Length() / 5, blank.Length()),
        FallingRamp(gapBefore, 0, height), FallingRamp(gapAfter, 0, height));
}

CQuality CalculateUnderscoreQuality(const CLineFragment& line, const CWordFragment& underscore)
{
    // The place is rated from rectangles alone, so the words of a line are walked only when it is
    // suitably placed.
    const CQuality byPosition = CalculateUnderscorePositionQuality(underscore, line.Rect());
    if (byPosition == WorstQuality)
        return WorstQuality;
    return MultiplyQualities(byPosition, CalculateUnderscoreNeighboursQuality(underscore, line));
}

constexpr CQuality MinDigitGroupQuality{256};

// About as wide as a character, not flat, and not recognised as anything.
bool isDigitGroupCandidate(const CWordFragment& word, int lineHeight)
{
    // With a line height of 30, a candidate is 11 to 44 pixels wide. One 20 wide must also be more
    // than 10 high, the larger of 30 / 4 and 20 / 2.
    constexpr CQuality TextLimit{409}, PunctuationLimit{341};
    const int width = word.Rect().Width();
    return word.TextQuality() < TextLimit && word.PunctuationQuality() < PunctuationLimit && lineHeight / 3 < width
        && width < 3 * lineHeight / 2 && word.Rect().Height() > std::max(lineHeight / 4, width / 2);
}

// Exactly in the column of all the members, and close to one of them.
bool IsDigitGroupMember(const CSRect& item, const CMarks& group)
{
    // The overlap is measured against the wider of the two, so items of clearly different widths
    // never line up. If the wider is 32, they must share at least 15 * 32 / 16 - 1 = 29 columns;
    // the 1 absorbs rounding.
    const auto isAligned = [&](const CLineFragmentListNode* member) {
        const CSRect& rect = member->Rect();
        return Overlap(item.Columns(), rect.Columns()) >= 15 * std::max(item.Width(), rect.Width()) / 16 - 1;
    };
    // The group must not be empty, because its first member sets the scale. Items 20 and 25 wide
    // may be 4 rows apart.
    const int maxGap = std::min(item.Width(), group.front()->Rect().Width()) / 5;
    const auto isClose = [&](const CLineFragmentListNode* member) {
        return Gap(item.Rows(), member->Rect().Rows()) <= maxGap;
    };
    return std::ranges::all_of(group, isAligned) && std::ranges::any_of(group, isClose);
}

// The last candidate and those that line up with it.
CMarks takeDigitGroup(CMarks& candidates)
{
    // Taken slots are set to null and erased after the loop, so the reverse iterators stay valid.
    // The first candidate reached is taken unconditionally, so a non-empty list shrinks with every
    // call. The others are compared with the members taken before them.
    CMarks group;
    for (auto candidate = candidates.rbegin(); candidate != candidates.rend(); ++candidate) {
        if (group.empty() || IsDigitGroupMember((*candidate)->Rect(), group))
            group.push_back(std::exchange(*candidate, nullptr));
    }
    std::erase(candidates, nullptr);
    return group;
}

CQuality CalculateDigitGroupQuality(const CLineFragment& line, const CSRect& group, int lineHeight)
{
    const CSRect& rect = line.Rect();
    // The line must stand beside the group. This also keeps the group's own members, which are
    // lines too, from being chosen as its host.
    if (SignedOverlap(rect.Columns(), group.Columns()) > 0)
        return WorstQuality;
    const int offset = std::abs(group.Rows().Center() - rect.Rows().Center());
    // With a group 20 wide and a line height of 30, a gap of up to 50 costs nothing and the rating
    // runs out at 101. The added 1 in the ramps keeps their two ends apart for tiny sizes.
    const int nearGap = group.Width() + lineHeight;
    return MultiplyQualities(line.TextQuality(),
        FallingRamp(offset, 0, std::min(group.Height(), rect.Height()) / 2 + 1),
        FallingRamp(group.Height(), 3 * rect.Height(), 4 * rect.Height() + lineHeight + 1),
        FallingRamp(Gap(rect.Columns(), group.Columns()), nearGap, 2 * nearGap + 1));
}

CLineFragmentListNode* FindLineForDigitGroup(const CMarksAttacher& attacher, const CMarks& group)
{
    const CSRect rect = BoundsOf(group);
    const int lineHeight = attacher.LineHeight();
    // Wider at the sides, but trimmed by a third at the top and the bottom: for a group 60 high
    // only lines that reach its middle 20 rows are looked at.
    const CSRect window = rect.Inflated(2 * std::max(lineHeight, rect.Width()) + 1, -(rect.Height() / 3));
    return attacher.FindHost({.Mark = rect, .Window = window, .MinQuality = MinDigitGroupQuality},
        [&](const CLineFragment& line) { return CalculateDigitGroupQuality(line, rect, lineHeight); });
}

// Besides dash shapes, takes a single component that is flat enough. With a line height of 30 it
// may be at most 11 high, and at that height must be at least 56 wide.
bool isHyphenCandidate(const CWordFragment& word, int lineHeight)
{
    return IsDashShape(word, TOrientation::Horizontal)
        || (word.Components().size() == 1 && 5 * word.Rect().Height() < std::min(word.Rect().Width(), 2 * lineHeight));
}

// Best for a bar of one character's length on the middle of the line.
CQuality CalculateHyphenQuality(const CLineFragment& line, const CWordFragment& hyphen)
{
    const CSRect& bar = hyphen.Rect();
    const int height = line.Rect().Height();
    const CQuality byLength =
        MultiplyQualities(RisingRamp(bar.Width(), height / 2, height), FallingRamp(bar.Width(), height, 2 * height));
    const CQuality byPlace =
        MultiplyQualities(FallingRamp(Gap(line.Rect().Columns(), bar.Columns()), height, 3 * height),
            FallingRamp(std::abs(line.Rect().Rows().Center() - bar.Rows().Center()), 0, height / 2));
    return MultiplyQualities(byLength, byPlace);
}

} // namespace

void AttachUnderscores(CMarksAttacher& attacher)
{
    const CLineRules& rules = attacher.Rules();
    const auto isCandidate = [&](const CWordFragment& word) { return IsUnderscoreCandidate(word, rules.Orientation); };
    const auto searchFor = [&](const CWordFragment& word) {
        const CSRect& rect = word.Rect();
        // The window grows only across the line, because a suitable line spans the whole
        // underscore anyway. Under the relaxed rules a long underscore also looks further away.
        const int reach = std::max(attacher.LineHeight(), rules.RelaxedMergeRules ? rect.LongerSide() : 0);
        return CMarksAttacher::CSearch{.Mark = rect,
            .Window = rect.Inflated(rules.Orientation, 0, 2 * reach),
            .MinQuality = MinMarkQuality,
            .BarrierTest = rules.PermissiveMarks ? TBarrierTest::Strict : TBarrierTest::Plain};
    };
    attacher.Attach(attacher.CollectMarks(isCandidate), searchFor, CalculateUnderscoreQuality);
}

void AttachDigitGroups(CMarksAttacher& attacher)
{
    Korv::Assert(attacher.Rules().HieroglyphLineRules);
    CMarks candidates = attacher.CollectMarks(
        [&](const CWordFragment& word) { return isDigitGroupCandidate(word, attacher.LineHeight()); });
    std::vector<CLineFragmentsPair> pairs;
    // Each round removes at least one candidate, so the loop ends. A group without a host adds no
    // pairs, and its members stay lines of their own.
    while (!candidates.empty()) {
        const CMarks group = takeDigitGroup(candidates);
        if (CLineFragmentListNode* host = FindLineForDigitGroup(attacher, group)) {
            for (CLineFragmentListNode* member : group)
                pairs.push_back({host, member});
        }
    }
    attacher.Merge(pairs);
}

void AttachHyphens(CMarksAttacher& attacher)
{
    Korv::Assert(attacher.Rules().HieroglyphLineRules);
    const auto isCandidate = [&](const CWordFragment& word) { return isHyphenCandidate(word, attacher.LineHeight()); };
    // The window reaches only to the left, by two bar widths: a bar 30 wide looks 60 pixels back.
    // The bar's own line falls into the window too, but Attach gives it WorstQuality.
    const auto searchFor = [](const CWordFragment& word) {
        const CSRect& bar = word.Rect();
        return CMarksAttacher::CSearch{.Mark = bar,
            .Window = {bar.Left - 2 * bar.Width(), bar.Top, bar.Right, bar.Bottom},
            .MinQuality = HalfQuality};
    };
    attacher.Attach(attacher.CollectMarks(isCandidate), searchFor, CalculateHyphenQuality);
}

} // namespace Pagora
