/*
 * Turns a set of dots into candidate bands in which a dotted line may run. Dots are split by
 * thickness, then by the rows they share across the line, then by polarity, and each group that is
 * left yields one candidate with its bounds and its usual sizes. Histograms of extents drive both
 * the splitting and the choice of sizes. Candidates start out tight; a separate step widens them,
 * after which they can be asked whether a component fits by place, polarity and size.
 */
#include "ObjectsExtraction/Src/Separators/DottedSeparatorCandidates.h"

#include "Inc/Points.h"
#include "Platform/Korv/Array.h"
#include "Toolset/Statistics/Histogram.h"

namespace Pagora {

namespace {

using Korv::CountOf;
using Korv::rational;

constexpr int MinDotsInBand = 3;

// How many dots have each extent in this direction.
std::vector<int> countExtents(const CDots& dots, TOrientation direction)
{
    std::vector<int> histogram;
    for (const CRasterComponent* dot : dots) {
        const int extent = dot->Rect().Length(direction);
        // The extent itself is the index, so the histogram grows to the largest one seen, and
        // without dots it stays empty.
        if (extent >= CountOf(histogram))
            histogram.resize(extent + 1);
        ++histogram[extent];
    }
    return histogram;
}

// Range is half-open and contains Position. Height is the count in that single cell, not the sum
// over the range.
struct CPeak {
    CInterval Range;
    int Position;
    int Height;
};

// The cells around the greatest one of the range that are above a share of it. Nothing where the range has no mass.
std::optional<CPeak> FindPeakInterval(CHistogramView cells, int from, int to, rational share)
{
    if (from == to)
        return std::nullopt;
    const int peak = GetMaxPosition(cells, from, to);
    if (cells[peak] == 0)
        return std::nullopt;
    // A peak of 10 with a share of 1/4 gives level 2, so the run keeps cells of 3 and more. A
    // share of 0 keeps the unbroken run of cells that are not empty.
    const int level = (cells[peak] * share).Floor();
    const int begin = FindLastAtMost(cells, from, peak + 1, level) + 1;
    return CPeak{{begin, FindFirstAtMost(cells, peak, to, level)}, peak, cells[peak]};
}

// The main run of the histogram; unless that holds most dots, with the runs that are nearly as high and close to it.
CInterval FindThicknessInterval(CHistogramView cells)
{
    constexpr rational Most(2, 3);
    constexpr rational MaxDistanceInMainWidths(3, 2);

    const std::optional<CPeak> main = FindPeakInterval(cells, 0, CountOf(cells), 0);
    Korv::Assert(main.has_value());
    CInterval thicknesses = main->Range;
    // Of 20 dots, a main run with 14 stands alone, while one with 13 lets its neighbours be looked
    // at.
    if (GetSum(cells, main->Range.Begin, main->Range.End) > Most * GetSum(cells, 0, CountOf(cells)))
        return thicknesses;

    for (const std::optional<CPeak>& side : {FindPeakInterval(cells, 0, main->Range.Begin, 0),
             FindPeakInterval(cells, main->Range.End, CountOf(cells), 0)}) {
        // With a main peak of 9 and a main run 2 wide, a side peak must be at least 6 high and at
        // most 3 away. The distance is taken between peaks, not between the edges of the runs.
        if (side && side->Height >= Most * main->Height
            && std::abs(side->Position - main->Position) <= MaxDistanceInMainWidths * main->Range.Length()) {
            thicknesses = Hull(thicknesses, side->Range);
        }
    }
    return thicknesses;
}

// The main peak, and a second that is nearly as high. With one on each side there is no pattern to speak of.
std::vector<CInterval> FindLengthIntervals(CHistogramView cells)
{
    constexpr rational PeakFloor(1, 4);
    constexpr rational MinSecondToMain(7, 10);

    const std::optional<CPeak> main = FindPeakInterval(cells, 0, CountOf(cells), PeakFloor);
    Korv::Assert(main.has_value());
    const std::optional<CPeak> shorter = FindPeakInterval(cells, 0, main->Range.Begin, PeakFloor);
    const std::optional<CPeak> longer = FindPeakInterval(cells, main->Range.End, CountOf(cells), PeakFloor);
    const auto isHigh = [&](const auto& side) { return side && side->Height > MinSecondToMain * main->Height; };
    // Equal answers mean that neither side is high or that both are, and either way only the main
    // peak counts. The comparison is strict: beside a main peak of 10, a second one of 7 is too
    // low and one of 8 is enough.
    if (isHigh(shorter) == isHigh(longer))
        return {main->Range};
    return {main->Range, isHigh(shorter) ? shorter->Range : longer->Range};
}

// A thickness that no dot has ends a class.
std::vector<CDots> GroupByThickness(const CDots& dots, TOrientation orientation)
{
    // Thicknesses 2, 3 and 5 give the classes [2, 4) and [5, 6). The dots searched below are the
    // ones counted here, so each of them finds its class.
    const std::vector<CInterval> classes = FindIntervalsAbove(countExtents(dots, Across(orientation)), 0);
    std::vector<CDots> groups(classes.size());
    for (const CRasterComponent* dot : dots) {
        const int thickness = dot->Rect().Thickness(orientation);
        const auto found = std::partition_point(
            classes.begin(), classes.end(), [=](CInterval thicknesses) { return thicknesses.End <= thickness; });
        groups[found - classes.begin()].push_back(dot);
    }
    return groups;
}

// For each run of rows that enough dots cover, the dots that lie wholly in it.
std::vector<CDots> FindBands(const CDots& dots, TOrientation orientation)
{
    const CInterval extent = BoundsOf(dots).Across(orientation);
    const auto rowsOf = [&](const CRasterComponent* dot) {
        const CInterval across = dot->Rect().Across(orientation);
        return CInterval{across.Begin - extent.Begin, across.End - extent.Begin};
    };

    // Each dot adds one at its first row and takes one off just past its last, so the running sum
    // is the number of dots on each row. The extra cell takes the decrement of dots that end at
    // the far edge.
    std::vector<int> coverage(extent.Length() + 1);
    for (const CRasterComponent* dot : dots) {
        ++coverage[rowsOf(dot).Begin];
        --coverage[rowsOf(dot).End];
    }
    MakeCumulative(coverage, 0, CountOf(coverage));
    const std::vector<CInterval> bands = FindIntervalsAbove(coverage, MinDotsInBand - 1);

    std::vector<CDots> groups(bands.size());
    for (const CRasterComponent* dot : dots) {
        const CInterval rows = rowsOf(dot);
        const auto band =
            std::partition_point(bands.begin(), bands.end(), [=](CInterval other) { return other.End < rows.End; });
        // Three dots on rows [0, 3) and one on [2, 5) give the band [0, 3). The fourth sticks out
        // of it and is left out, so a band may end up with fewer dots than cover its rows.
        if (band != bands.end() && band->Contains(rows))
            groups[band - bands.begin()].push_back(dot);
    }
    return groups;
}

// Expects at least one dot, and dots of a single polarity, since the first one speaks for all.
// Empty histograms would fail the assertions on the main peak.
CDottedSeparatorCandidate CreateCandidate(const CDots& dots, TOrientation orientation)
{
    return {.Rect = BoundsOf(dots),
        .Thicknesses = FindThicknessInterval(countExtents(dots, Across(orientation))),
        .Lengths = FindLengthIntervals(countExtents(dots, orientation)),
        .IsInverted = dots.front()->IsInverted()};
}

// Half the spread of the sizes, or a quarter of the size itself.
int toleranceOf(CInterval sizes)
{
    // Sizes with a spread of 6 and a centre of 7 give max(3, 2, 1) = 3. The final 1 keeps some
    // tolerance for the smallest dots.
    return std::max({rational(sizes.Length(), 2).Ceil(), rational(sizes.Center(), 4).Ceil(), 1});
}

} // namespace

bool CDottedSeparatorCandidate::Admits(const CRasterComponent& component, TOrientation orientation) const
{
    const CSRect& rect = component.Rect();
    return component.IsInverted() == IsInverted && Rect.Contains(rect)
        && Thicknesses.Contains(rect.Thickness(orientation))
        && std::any_of(Lengths.begin(), Lengths.end(),
            [&](CInterval lengths) { return lengths.Contains(rect.Length(orientation)); });
}

std::vector<CDottedSeparatorCandidate> FindCandidates(const CDots& dots, TOrientation orientation)
{
    if (dots.empty())
        return {};
    std::vector<CDottedSeparatorCandidate> candidates;
    for (const CDots& thicknessClass : GroupByThickness(dots, orientation)) {
        for (const CDots& band : FindBands(thicknessClass, orientation)) {
            CDots dark;
            CDots light;
            for (const CRasterComponent* dot : band)
                (dot->IsInverted() ? light : dark).push_back(dot);
            // Rows were counted over both polarities together, so a band of three dots may split
            // into a candidate of two and another of one.
            for (const CDots* group : {&dark, &light}) {
                if (!group->empty())
                    candidates.push_back(CreateCandidate(*group, orientation));
            }
        }
    }
    return candidates;
}

void AnalyzeCandidate(CDottedSeparatorCandidate& candidate, TOrientation orientation, int resolution)
{
    constexpr int ReachInDotLengths = 8;
    // What binarisation alone may add to a dot or take from it.
    constexpr CPoints ThicknessNoise{1, 2};

    Korv::Assert(!candidate.Lengths.empty() && !candidate.Thicknesses.IsEmpty());
    Korv::Assert(std::none_of(
        candidate.Lengths.begin(), candidate.Lengths.end(), [](CInterval lengths) { return lengths.IsEmpty(); }));
    // A copy, because the loop at the end widens the first entry too, and the later lengths must
    // still get the tolerance of the unwidened one.
    const CInterval mainLengths = candidate.Lengths.front();
    // Must come before the thicknesses are widened, as it reads their tight end. Lengths [3, 5)
    // and thicknesses [2, 4) give a reach of 40 pixels along the line and 2 across. A second call
    // would widen everything again.
    candidate.Rect = candidate.Rect.Inflated(
        orientation, ReachInDotLengths * mainLengths.End, rational(candidate.Thicknesses.End, 2).Ceil());
    candidate.Thicknesses =
        candidate.Thicknesses.Inflated(ThicknessNoise.ToPixels(resolution) + toleranceOf(candidate.Thicknesses));
    for (CInterval& lengths : candidate.Lengths)
        lengths = lengths.Inflated(toleranceOf(mainLengths));
}

} // namespace Pagora
