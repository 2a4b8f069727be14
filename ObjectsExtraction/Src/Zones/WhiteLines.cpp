/*
 * Turns white words into lines of text and weeds out the doubtful ones. BuildWhiteTextLines joins
 * the words of one orientation, with barriers that keep a line within its black area, and
 * SelectInvertedLineCandidates keeps the lines that are good enough and lie on black.
 * RemoveCrossingCandidates needs the candidates of both orientations, as each is checked against
 * the other. RemoveComponentsInsideCandidates then takes the black specks within the remaining
 * lines out of the map. Candidates are pointers into the lists of lines, which must outlive them.
 */
#include "ObjectsExtraction/Src/Zones/WhiteLines.h"

#include "ObjectsExtraction/Src/Text/LinesBuilder.h"
#include "ObjectsExtraction/Src/Zones/WhiteComponents.h"
#include "Toolset/Images/RleMeasures.h"
#include "Toolset/Statistics/HistogramObject.h"

namespace Pagora {
namespace {

using Korv::rational;

// Of length to thickness.
constexpr rational MinLineRatio{2, 5};
// The lower ratio lets a single narrow character through: 8 long and 20 thick just passes. Lines
// from this ratio up count as long and can overrule others.
constexpr int MinLongLineRatio = 4;

constexpr CQuality MinLineQuality{256};

// Shares of a line's rectangle. Letters that leave no gap between them may fill more of it.
constexpr rational MaxWhiteShare{2, 3};
constexpr rational MaxWhiteShareOfGaplessWord{3, 4};
// Foreign white is what remains after the pixels of the letters are taken off.
constexpr rational MaxForeignWhiteShare{1, 8};

// Blocks the ways out of the word's black area, ahead and behind.
void addLineBarriers(const CBlackAreaRecord& area, TOrientation orientation, std::vector<CRectangularArea>& barriers)
{
    // With bounds of 100 to 300 and an outer range of 90 to 320, the barrier ahead is 90 to 91.
    // The one behind is 319 to 320 for horizontal text and 300 to 320 for vertical. A side where
    // the two ranges end together gets none.
    const CInterval bounds = area.Bounds.Along(orientation);
    const CInterval outer = area.Outer.Along(orientation);
    const auto add = [&](int begin, int end) {
        barriers.emplace_back(CSRect::FromRanges(orientation, {begin, end}, area.Object.Across(orientation)));
    };

    if (outer.Begin < bounds.Begin)
        add(outer.Begin, outer.Begin + 1);
    // Below vertical text the barrier fills the whole gap.
    if (bounds.End < outer.End)
        add(orientation == TOrientation::Vertical ? bounds.End : outer.End - 1, outer.End);
}

// For each position along the line, how many of the parts lie there. One more cell, always 0, follows the last.
template<class Parts>
CHistogramObject measureCoverage(const CLineFragment& line, const Parts& parts)
{
    // Each part adds 1 where it begins and takes 1 off where it ends, and the running sum gives
    // the counts. On a line from 0 to 8, parts 0 to 4 and 3 to 6 give 1 1 1 2 1 1 0 0. The extra
    // cell takes the ends that fall on the end of the line.
    CHistogramObject coverage(line.Along().Begin, line.Along().End + 1);
    for (const auto& part : parts) {
        const CInterval along = part->Rect().Along(line.Orientation());
        coverage.AddClamped(along.Begin, +1);
        coverage.AddClamped(along.End, -1);
    }
    coverage.MakeCumulative();
    return coverage;
}

bool isAxisCoveredWithoutGaps(const CLineFragment& line)
{
    if (line.WordCount() != 1 || line.Words().front()->RasterInfo() == nullptr)
        return false;
    const auto components = line.Words().front()->Components();
    if (components.size() < 2)
        return true;

    // The closing 0 of the histogram ends the last interval at the length of the line. With a gap
    // between the letters the first interval ends sooner, and the test fails.
    const std::vector<CInterval> covered = FindIntervalsAbove(measureCoverage(line, components).Cells(), 0);
    return !covered.empty() && covered.front().End == line.Length();
}

bool hasLargeWordGaps(const CLineFragment& line)
{
    if (line.WordCount() == 1)
        return false;
    const CHistogramObject coverage = measureCoverage(line, line.Words());
    return 2 * std::count(coverage.Cells().begin(), coverage.Cells().end(), 0) > line.Length();
}

// Words without raster data add nothing, so their white counts as foreign.
int64_t countLetterPixels(const CLineFragment& line)
{
    int64_t count = 0;
    for (const auto& word : line.Words()) {
        if (word->RasterInfo() != nullptr)
            count += word->Properties().BlackPixelCount;
    }
    return count;
}

// In a rectangle of 6000 pixels with 3600 white, the first limit is 4000. If the letters have 3000
// of them, 600 are foreign and the line passes, as up to 750 may be; with letters of 2800 the 800
// left over are too many.
bool liesOnBlack(const CLineFragment& line, const Image::IImage& page)
{
    Korv::Assert(line.IsInverted());
    const int64_t area = line.Rect().Area();
    const int64_t white = area - CountBlackPixelsInShortRect(page, line.Rect());
    const rational maxWhiteShare = isAxisCoveredWithoutGaps(line) ? MaxWhiteShareOfGaplessWord : MaxWhiteShare;
    return white <= area * maxWhiteShare && white - countLetterPixels(line) <= area * MaxForeignWhiteShare;
}

// The comparisons of size and quality come first, so the pixels of the page are counted just for
// lines that pass them.
bool isInvertedLineCandidate(const CZoneSearch& search, const CLineFragment& line)
{
    return line.Length() >= line.Thickness() * MinLineRatio && line.Rect().ShorterSide() > search.MinTextSize() / 3
        && line.TextQuality() >= MinLineQuality && liesOnBlack(line, search.Page) && !hasLargeWordGaps(line);
}

// Works on its own copy of the pointers, so the caller's candidates stay complete.
CLineCandidates selectLongLines(CLineCandidates lines)
{
    std::erase_if(
        lines, [](const CLineFragment* line) { return line->Length() < MinLongLineRatio * line->Thickness(); });
    return lines;
}

void removeCrossedLines(CLineCandidates& lines, const CLineCandidates& crossing)
{
    const CLineFragmentsMap map(crossing);
    std::erase_if(lines, [&map](const CLineFragment* line) { return !map.GetNearbyRectObjects(line->Rect()).empty(); });
}

} // namespace

CLineFragmentsList BuildWhiteTextLines(
    const CZoneSearch& search, const CWhiteWordCandidates& words, CBlackAreas& blackAreas, TOrientation orientation)
{
    std::vector<CRectangularArea> barriers;
    // Weak words can join a line but set no barriers.
    for (const CWordFragment* word : words.Good)
        addLineBarriers(blackAreas.Record(word->Rect(), orientation), orientation, barriers);
    // The map refers to the elements of the vector, so all barriers must be in before it is made,
    // and the vector must live until the lines are built.
    const auto barriersMap = CRectangularAreasMap<const CRectangularArea>::CreateFromArray(barriers);

    std::vector<const CWordFragment*> allWords = words.Good;
    allWords.insert(allWords.end(), words.Weak.begin(), words.Weak.end());

    CLinesBuilder builder({.Resolution = search.Resolution(),
        .Script = search.Script,
        .Orientation = orientation,
        .IsInverted = true,
        .IsAggressiveMode = search.IsAggressiveMode});
    // A barrier stops a line however short it is, and marks are not attached to the lines.
    builder.Params().SetThirdRatio(0);
    builder.Params().SetOption1(true);

    CLineFragmentsList lines;
    builder.BuildLineFragmentsFromSingleWords(allWords, barriersMap != nullptr ? &barriersMap->Body() : nullptr, lines);
    return lines;
}

CLineCandidates SelectInvertedLineCandidates(const CZoneSearch& search, const CLineFragmentsList& lines)
{
    CLineCandidates candidates = ConstObjectsOf(lines);
    std::erase_if(candidates, [&search](const CLineFragment* line) { return !isInvertedLineCandidate(search, *line); });
    return candidates;
}

// A long line that crosses no long line of the other orientation wins against the short ones
// across it. Where two long lines cross, neither is undisputed, and neither is removed on account
// of the other.
void RemoveCrossingCandidates(CByOrientation<CLineCandidates>& candidates)
{
    const CByOrientation<CLineCandidates> longLines{
        selectLongLines(candidates.Horizontal), selectLongLines(candidates.Vertical)};
    CByOrientation<CLineCandidates> undisputed = longLines;
    // Compares with the full set of long lines, not with the shrinking one. Otherwise the
    // orientation handled first would lose its line and the other would keep its own.
    for (const TOrientation orientation : BothOrientations)
        removeCrossedLines(undisputed[orientation], longLines[Across(orientation)]);

    // Undisputed lines cross no long line, so they never remove one another.
    for (const TOrientation orientation : BothOrientations)
        removeCrossedLines(candidates[orientation], undisputed[Across(orientation)]);
}

void RemoveComponentsInsideCandidates(
    CRasterComponentsMap& blackComponents, const CByOrientation<CLineCandidates>& candidates)
{
    std::vector<const CRasterComponent*> components = blackComponents.GetObjects();
    // The mark is a scratch field and may hold a value from earlier use, so it is cleared before
    // it is relied on.
    for (const CRasterComponent* component : components)
        component->Mark = 0;
    for (const TOrientation orientation : BothOrientations) {
        for (const CLineFragment* line : candidates[orientation]) {
            // Marking leaves the map intact while it is still being searched, and a component
            // inside two lines does no harm. One that reaches out of a line is not marked and
            // stays.
            for (const CRasterComponent* component : GetObjectsInsideRect(line->Rect(), blackComponents))
                component->Mark = 1;
        }
    }
    std::erase_if(components, [](const CRasterComponent* component) { return component->Mark != 0; });
    // The map is rebuilt from the components that are left; those dropped are no longer found but
    // are not destroyed.
    blackComponents = CRasterComponentsMap(components);
}

} // namespace Pagora
