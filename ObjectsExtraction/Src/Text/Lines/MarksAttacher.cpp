/*
 * Joins marks left as lines of their own to the lines they belong to. `MergeNeighbourLines` takes
 * a typical line height, builds an attacher that indexes the lines able to receive marks, and
 * hands it to one attaching step after another. Merges made through `Merge` renew that index, so
 * later steps search the lines as they have become.
 */
#include "ObjectsExtraction/Src/Text/Lines/MarksAttacher.h"

#include "ObjectsExtraction/Src/Text/Lines/PunctuationAttachment.h"
#include "ObjectsExtraction/Src/Text/Lines/UnderscoresDigitGroupsAndHyphens.h"
#include "Toolset/Statistics/NumericalTools.h"
#include "Toolset/Statistics/OrderStatistics.h"

namespace Pagora {

namespace {

// Each line counts by its length and by how much it looks like text. Nothing when none does.
std::optional<int> CalculateMedianLineHeight(const CLineRules& rules, const CLineFragmentsList& lines)
{
    std::vector<CWeightedValue<int>> heights;
    for (const CLineFragmentListNode& line : lines) {
        const int weight = RoundedDivide(line->TextQuality() * rules.Along(line.Rect()).Length(), CQuality::Scale);
        // Short or doubtful lines whose weight rounds to 0 have no vote. If none is left, there is
        // no height to measure by and nothing gets attached.
        if (weight > 0)
            heights.push_back({rules.Across(line.Rect()).Length(), weight});
    }
    return heights.empty() ? std::nullopt : std::optional(GetWeightedMedian(heights));
}

} // namespace

CMarksAttacher::CMarksAttacher(const CLineRules& rules, int lineHeight, CLineFragmentsList& lines) :
    rules(rules), lineHeight(lineHeight), lines(lines)
{
    FillLinesMap();
}

void CMarksAttacher::Merge(std::span<const CLineFragmentsPair> pairs)
{
    if (pairs.empty())
        return;
    MergeLineFragmentPairs(pairs);
    // The index holds addresses and places from before the merge, so it is rebuilt from the list.
    // Anything taken from `hosts` earlier must be looked up anew.
    FillLinesMap();
}

void CMarksAttacher::FillLinesMap()
{
    hosts.clear();
    hostsMap = CRectangularAreasMapBody();
    for (CLineFragmentListNode& line : lines) {
        const CWordFragment* word = FindLoneWord(line.Object());
        // Only a lone word has to prove itself by quality; a line of several words is a host
        // whatever their qualities.
        if (word == nullptr || word->TextQuality() >= rules.WordThresholds.MarksHost) {
            hosts.push_back(&line);
            hostsMap.AddObject(&line.Object());
        }
    }
}

bool CMarksAttacher::LineContainsWordFragment(const CLineFragment& line, const CWordFragment& word)
{
    // Membership goes by address, so an equal word elsewhere does not count; the rectangle test
    // just spares the search.
    return line.Rect().Contains(word.Rect())
        && std::ranges::any_of(line.Words(), [&](const CWordFragment* member) { return member == &word; });
}

void MergeNeighbourLines(const CLineRules& rules, CLineFragmentsList& lines)
{
    // Either switch alone does not stop the work here; both must be set.
    if (rules.SkipMarksAttachment && rules.SkipMarksMergeByNeighbours)
        return;
    const std::optional<int> lineHeight = CalculateMedianLineHeight(rules, lines);
    if (!lineHeight)
        return;
    CMarksAttacher attacher(rules, *lineHeight, lines);
    if (!attacher.HasHosts())
        return;

    AttachPunctuation(attacher);
    if (rules.JoinUnderscores)
        AttachUnderscores(attacher);
    if (rules.Orientation == TOrientation::Horizontal) {
        if (rules.HasFourDigitHieroglyphs && !rules.UseLineLengthInMerge)
            AttachDigitGroups(attacher);
        if (rules.HieroglyphLineRules && rules.RelaxedMergeRules)
            AttachHyphens(attacher);
    }
}

} // namespace Pagora
