/*
 * Weighs crossing text lines of both orientations against each other, cluster by cluster.
 * SelectAmongCrossingLines grows each cluster from a vertical seed, gathers the same evidence for
 * its two parts, and lets chooseOrientation try ink, then quality, then spacing. An empty CWinner
 * passes the question on to the next test, and a plain comparison of areas settles what is left.
 * The losers are collected over all clusters and leave the two rated sets at the very end, so
 * every cluster is judged on the full set of lines.
 */
#include "ObjectsExtraction/Src/Text/Lines/CrossingLines.h"

#include "Toolset/Statistics/NumericalTools.h"
#include "Toolset/Structures/PositionSort.h"

namespace Pagora {

namespace {

// An orientation wins outright when its ink outside the other one exceeds this share of the other's.
const Korv::rational UncoveredAreaShare = Korv::rational::FromDouble(0.5373934301473955);
// The scale on which the qualities of lines are multiplied.
constexpr int QualityLevels = 128;

using CLines = std::vector<const CLineFragment*>;
using CCrossingComponent = CByOrientation<CLines>;
// Nothing when the evidence does not decide.
using CWinner = std::optional<TOrientation>;

// The lines that the seed reaches through crossings, each part sorted across. They are added to the taken ones.
CCrossingComponent CollectCrossingComponent(
    const CLineFragment& seed, const CByOrientation<CLinesMap>& maps, Korv::CHashSet<const CLineFragment*>& taken)
{
    // Each round handles all unvisited lines of one orientation and adds what crosses them to the
    // other. The search ends when the orientation whose turn it is has nothing unvisited: the
    // other one was exhausted the round before, so the cluster is complete.
    CCrossingComponent component{.Vertical = {&seed}};
    CByOrientation<size_t> visitedCount;
    taken.Add(&seed);
    for (TOrientation way = TOrientation::Vertical; visitedCount[way] < component[way].size(); way = Across(way)) {
        for (size_t& index = visitedCount[way]; index < component[way].size(); ++index) {
            // New lines go into the other orientation's vector, never the one being indexed, so
            // the size tested by the inner loop stays fixed meanwhile.
            for (const CLineFragment* line : maps[Across(way)].GetNearbyRectObjects(component[way][index]->Rect())) {
                // A line can be reached through several crossings, but Add succeeds only once, so
                // it enters the component a single time and the search terminates.
                if (taken.Add(line))
                    component[Across(way)].push_back(line);
            }
        }
    }
    // CalculateGapStatistics walks a part row by row and relies on this order.
    for (const TOrientation way : BothOrientations)
        SortByPosition(component[way], StartEdge(Across(way)));
    return component;
}

// The rectangles of the line's components, and of its words that have none.
int64_t SumPieceAreas(const CLineFragment& line)
{
    int64_t area = 0;
    for (const CWordFragment* word : line.Words()) {
        if (word->RasterInfo() == nullptr)
            area += word->Rect().Area();
        for (const CRasterComponent* component : word->Components())
            area += component->Rect().Area();
    }
    return area;
}

int64_t sumCoveredAreas(const CLineFragment& line, const CLinesMap& crossing)
{
    int64_t area = 0;
    for (const CWordFragment* word : line.Words()) {
        // Crossing lines that overlap one another each count the ink they share, so the sum can
        // exceed the ink of the line itself.
        for (const CLineFragment* other : crossing.GetNearbyRectObjects(word->Rect())) {
            for (const CRasterComponent* component : word->Components())
                area += (component->Rect() & other->Rect()).Area();
        }
    }
    return area;
}

// The difference that gatherEvidence passes can be negative, as covered ink may be counted more
// than once, and it is taken as zero then. Half the scale is added so that the division rounds to
// the nearest.
int64_t weighByTextQuality(const CLineFragment& line, int64_t area)
{
    return (line.TextQuality() * std::max<int64_t>(0, area) + CQuality::Scale / 2) / CQuality::Scale;
}

// A line of half the full quality is at level 64 of 128.
int qualityLevelOf(const CRatedLines& rated, const CLineFragment& line)
{
    return RoundedDivide(rated.QualityOf(line) * QualityLevels, CQuality::Scale);
}

// The spacing of the successive rows of a part, with good and long rows counting most.
struct CLineGapStatistics {
    double MeanGap = 0;
    double Variance = 0;
    double MeanThickness = 0;
    int PairCount = 0;
};

// Each side falls back to the edge of its rectangle separately when its text line is unknown. The
// result is negative when the two lines overlap across.
int gapBetween(const CLineFragment& line, const CLineFragment& next, bool usesKernels)
{
    const int from = usesKernels && line.BaseLine() != NoTextLine ? line.BaseLine() : line.Across().End;
    const int to = usesKernels && next.UpperLine() != NoTextLine ? next.UpperLine() : next.Across().Begin;
    return to - from;
}

// Pairs each line with the first one that begins beyond its centre, so that pieces of the same row
// are not paired with each other. Two equally weighted gaps of 10 and 14 give a mean of 12 and a
// variance of 148 - 144 + 0.01 = 4.01.
std::optional<CLineGapStatistics> CalculateGapStatistics(const CRatedLines& rated, const CLines& part, bool usesKernels)
{
    // In thicknesses; a wider gap parts paragraphs.
    constexpr double MaxRowGap = 1.2;
    // Keeps rounding errors from making the variance negative.
    constexpr double VarianceFloor = 0.01;

    double weights = 0, gaps = 0, squaredGaps = 0, thicknesses = 0;
    int pairCount = 0;
    // Only moves forward, which makes the walk linear; several pieces of one row can share the
    // same next line.
    auto next = part.begin();
    for (const CLineFragment* line : part) {
        Korv::Assert(line->Orientation() == part.front()->Orientation());
        while (next != part.end() && (*next)->Across().Begin <= line->Across().Center())
            ++next;
        if (next == part.end())
            break;
        const double gap = gapBetween(*line, **next, usesKernels);
        // With a thickness of 20, a gap above 24 is left out of the statistics and of the pair
        // count. Negative gaps stay in.
        if (gap > MaxRowGap * line->Thickness())
            continue;
        // Both qualities multiply, so a pair with a line of level 0 weighs nothing, though it is
        // still counted in PairCount.
        const double weight = 1.0 * line->Length() * qualityLevelOf(rated, **next) * qualityLevelOf(rated, *line);
        weights += weight;
        gaps += weight * gap;
        squaredGaps += weight * gap * gap;
        thicknesses += weight * line->Thickness();
        ++pairCount;
    }
    // Either there was no pair close enough or all pairs weighed nothing; the means below would
    // divide by zero.
    if (weights == 0)
        return std::nullopt;
    const double meanGap = gaps / weights;
    const double variance = squaredGaps / weights - meanGap * meanGap + VarianceFloor;
    Korv::Assert(variance >= 0);
    return CLineGapStatistics{
        .MeanGap = meanGap, .Variance = variance, .MeanThickness = thicknesses / weights, .PairCount = pairCount};
}

// What speaks for one orientation of a cluster.
struct CEvidence {
    // Its ink, weighted by text quality: all of it, and that outside the crossing lines.
    int64_t WeightedArea = 0;
    // Taken after the clamp in weighByTextQuality, line by line, so a heavily covered line cannot
    // cancel the free ink of another.
    int64_t UncoveredWeightedArea = 0;
    double SquaredQualityArea = 0;
    std::optional<CLineGapStatistics> Gaps;
};

CEvidence gatherEvidence(const CRatedLines& rated, const CLines& part, const CLines& crossing, CCrossingRules rules)
{
    const CLinesMap crossingMap(crossing);
    // Base and upper lines are used for the gaps only when IsOnlyXInfo is set; otherwise the edges
    // of the rectangles are.
    CEvidence evidence{.Gaps = CalculateGapStatistics(rated, part, rules.IsOnlyXInfo)};
    for (const CLineFragment* line : part) {
        const int64_t area = SumPieceAreas(*line);
        const double quality = static_cast<double>(qualityLevelOf(rated, *line)) / QualityLevels;
        evidence.WeightedArea += weighByTextQuality(*line, area);
        evidence.UncoveredWeightedArea += weighByTextQuality(*line, area - sumCoveredAreas(*line, crossingMap));
        // Quality enters squared, so a line at level 64 counts a quarter of its area.
        evidence.SquaredQualityArea += static_cast<double>(line->Rect().Area()) * quality * quality;
    }
    return evidence;
}

// The orientation that beats the other by the test; the horizontal one if both do.
template<class T, class Test>
CWinner winnerBy(const T& horizontal, const T& vertical, Test&& beats)
{
    if (beats(horizontal, vertical))
        return TOrientation::Horizontal;
    return beats(vertical, horizontal) ? CWinner(TOrientation::Vertical) : std::nullopt;
}

// Against a weighted area of 1000 on the other side, 538 uncovered wins and 537 does not. Both
// sides can pass at once, and then the vertical one wins because it is asked first, unlike in
// winnerBy. With no ink on either side the strict comparison leaves the matter open.
CWinner winnerByInk(const CEvidence& horizontal, const CEvidence& vertical)
{
    const auto sticksOut = [](const CEvidence& own, const CEvidence& other) {
        return Korv::rational(own.UncoveredWeightedArea) > UncoveredAreaShare * other.WeightedArea;
    };
    if (sticksOut(vertical, horizontal))
        return TOrientation::Vertical;
    return sticksOut(horizontal, vertical) ? CWinner(TOrientation::Horizontal) : std::nullopt;
}

CWinner winnerByQuality(const CEvidence& horizontal, const CEvidence& vertical, CCrossingRules rules)
{
    // For a winner with 1000, the loser must stay below 600, or below 400 with IsOnlyXInfo. As the
    // share is less than one, both sides can't pass.
    const double maxLoserShare = rules.IsOnlyXInfo ? 0.4 : 0.6;
    return winnerBy(horizontal, vertical, [=](const CEvidence& own, const CEvidence& other) {
        return maxLoserShare * own.SquaredQualityArea > other.SquaredQualityArea;
    });
}

// Lines stand further apart than the characters in them.
bool isWiderSpaced(const CLineGapStatistics& own, const CLineGapStatistics& other, double factor)
{
    // The second condition matters when lines overlap: a mean gap of -1 is greater than 3 times
    // -2, yet shows no spacing at all.
    return own.MeanGap > factor * other.MeanGap && own.MeanGap > 0;
}

CWinner winnerByWiderGaps(const CLineGapStatistics& horizontal, const CLineGapStatistics& vertical, double factor)
{
    return winnerBy(horizontal, vertical, [=](const CLineGapStatistics& own, const CLineGapStatistics& other) {
        return isWiderSpaced(own, other, factor);
    });
}

// True lines are evenly spaced.
CWinner winnerByRegularity(
    const CLineGapStatistics& horizontal, const CLineGapStatistics& vertical, CCrossingRules rules)
{
    const auto isEvenerAndWider = [](const CLineGapStatistics& own, const CLineGapStatistics& other) {
        return own.Variance < other.Variance && isWiderSpaced(own, other, 1);
    };
    // The deviation must be under a tenth of the mean thickness: for a thickness of 20 the
    // variance must be below 4.
    const auto isEven = [](const CLineGapStatistics& gaps) {
        return gaps.Variance < 0.01 * gaps.MeanThickness * gaps.MeanThickness;
    };
    if (const CWinner winner = winnerBy(horizontal, vertical, isEvenerAndWider))
        return winner;
    // A spacing three times as wide is believed even if it is the less regular one, provided that
    // both are even.
    if (const CWinner winner = winnerByWiderGaps(horizontal, vertical, 3);
        winner && isEven(horizontal) && isEven(vertical))
        return winner;
    // Hieroglyphs stand on a grid, and so are even both ways.
    if (rules.HieroglyphFilterRules && (horizontal.MeanGap > 0 || vertical.MeanGap > 0))
        return std::nullopt;
    // Always names a winner, so the later spacing rule in winnerBySpacing is reached only from the
    // return above or with too few pairs. Equal variances go to the vertical orientation.
    return horizontal.Variance < vertical.Variance ? TOrientation::Horizontal : TOrientation::Vertical;
}

CWinner winnerBySpacing(const CEvidence& horizontal, const CEvidence& vertical, CCrossingRules rules)
{
    if (!horizontal.Gaps || !vertical.Gaps)
        return std::nullopt;
    // A single pair has no spread of its own, just the variance floor, and would look perfectly
    // regular.
    if (horizontal.Gaps->PairCount >= 2 && vertical.Gaps->PairCount >= 2) {
        if (const CWinner winner = winnerByRegularity(*horizontal.Gaps, *vertical.Gaps, rules))
            return winner;
    }
    // Equal uncovered ink means that neither side has an advantage there, so a spacing twice as
    // wide is enough here.
    if (rules.HieroglyphFilterRules && horizontal.UncoveredWeightedArea == vertical.UncoveredWeightedArea)
        return winnerByWiderGaps(*horizontal.Gaps, *vertical.Gaps, 2);
    return std::nullopt;
}

// The order of the list is the order of precedence. All three tests are evaluated before the loop
// starts, so each must cope with any evidence, including absent gap statistics.
TOrientation chooseOrientation(const CEvidence& horizontal, const CEvidence& vertical, CCrossingRules rules)
{
    for (const CWinner winner : {winnerByInk(horizontal, vertical), winnerByQuality(horizontal, vertical, rules),
             winnerBySpacing(horizontal, vertical, rules)}) {
        if (winner)
            return *winner;
    }
    // A tie, such as two parts of zero quality, goes to the horizontal orientation.
    return horizontal.SquaredQualityArea >= vertical.SquaredQualityArea ? TOrientation::Horizontal
                                                                        : TOrientation::Vertical;
}

} // namespace

void SelectAmongCrossingLines(CRatedLines& horizontal, CRatedLines& vertical, CCrossingRules rules)
{
    if (horizontal.Lines().IsEmpty() || vertical.Lines().IsEmpty())
        return;
    const CByOrientation<CLinesMap> maps{CLinesMap(horizontal.Lines()), CLinesMap(vertical.Lines())};
    // Holds lines of both orientations, so a vertical line already reached from an earlier seed
    // does not start its cluster again.
    Korv::CHashSet<const CLineFragment*> taken, losers;
    for (const CLineFragment* seed : maps.Vertical.GetObjects()) {
        if (taken.Has(seed))
            continue;
        const CCrossingComponent parts = CollectCrossingComponent(*seed, maps, taken);
        // A vertical line that crosses nothing has no rival and stays. Horizontal lines without a
        // crossing are never reached from a seed and stay too.
        if (parts.Horizontal.empty())
            continue;
        const TOrientation winner =
            chooseOrientation(gatherEvidence(horizontal, parts.Horizontal, parts.Vertical, rules),
                gatherEvidence(vertical, parts.Vertical, parts.Horizontal, rules), rules);
        // The whole losing part goes, including lines that cross the winners only through other
        // lines of the cluster.
        for (const CLineFragment* line : parts[Across(winner)])
            losers.Add(line);
    }
    horizontal.Drop(losers);
    vertical.Drop(losers);
}

} // namespace Pagora
