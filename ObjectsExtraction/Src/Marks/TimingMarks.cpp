// Timing marks: small solid bars of one size that stand in one row or one column, near or outside the text.
#include "ObjectsExtraction/Src/Marks/AnchorsExtractor.h"

#include <ranges>

namespace Pagora {
namespace {

// The sides of a bar, in inches: the long one from MinLength to MaxLength, the short one from MinThickness to
// MaxThickness.
constexpr Korv::rational MinLength{1, 10};
// MaxThickness exceeds this bound, so a bar may be thicker than it is long. At 300 pixels per inch
// a length runs from 30 to 75 and a thickness from 15 to 90, and 70 by 80 passes.
constexpr Korv::rational MaxLength{1, 4};
constexpr Korv::rational MinThickness{1, 20};
constexpr Korv::rational MaxThickness{3, 10};
// How far each bar spreads its vote for the typical size.
constexpr Korv::rational SizeSpread{1, 75};
// Deeper inside the text a bar is a part of it.
constexpr Korv::rational MaxDepthInText{1};

int CompareTimingMarksByLeft(const CAnchorCandidate& a, const CAnchorCandidate& b)
{
    // Two comparisons give -1, 0 or 1 without a subtraction. Bars with equal left edges compare as
    // equal and keep the order they had.
    return (a.Rect.Left > b.Rect.Left) - (a.Rect.Left < b.Rect.Left);
}

int CompareTimingMarksByPosition(const CAnchorCandidate& a, const CAnchorCandidate& b)
{
    // The first edge that differs decides, so bars of one column are ordered from top to bottom,
    // and by the left edge only where the tops agree.
    for (const auto edge : {&CSRect::Top, &CSRect::Left, &CSRect::Bottom, &CSRect::Right}) {
        if (a.Rect.*edge != b.Rect.*edge)
            return a.Rect.*edge - b.Rect.*edge;
    }
    return 0;
}

template<class Compare>
void SortTimingMarks(std::vector<CAnchorCandidate>& marks, Compare compare)
{
    std::ranges::stable_sort(
        marks, [&](const CAnchorCandidate& a, const CAnchorCandidate& b) { return compare(a, b) < 0; });
}

// The first position of the largest cell.
int FindMode(CHistogramObject& histogram, int cumulations)
{
    // Sums the histogram in place, so each one can be searched only once. The count must match the
    // votes: two passes for sizes, which are stored as second differences, and one for edges,
    // stored as first differences.
    for (int i = 0; i < cumulations; ++i)
        histogram.MakeCumulative();
    return histogram.GetMaxPosition();
}

} // namespace

void CAnchorsExtractor::EstimateTimingMark(const CRasterComponent& component, CAnchorCandidate& candidate) const
{
    // A rejected component leaves this default rectangle, and its quality keeps whatever value it
    // had before.
    candidate.Rect = {};
    candidate.Type = TAnchorType::TimingMark;
    const int minLength = InchesToPixels(MinLength);
    const int maxLength = InchesToPixels(MaxLength);
    const int minThickness = InchesToPixels(MinThickness);
    const int maxThickness = InchesToPixels(MaxThickness);
    const CSRect& rect = component.Rect();
    const auto isBar = [&](int length, int thickness) {
        return minLength <= length && length <= maxLength && minThickness <= thickness && thickness <= maxThickness;
    };
    // The component is tried lying and standing. At 300 pixels per inch, 40 by 20 and 20 by 40
    // both pass, while 20 by 20 fails because neither side reaches 30.
    if (!isBar(rect.Width(), rect.Height()) && !isBar(rect.Height(), rect.Width()))
        return;
    const CQuality quality =
        CalculateRisingQuality(Korv::rational(component.Properties().BlackPixelCount, rect.Area()), TimingFillRange);
    if (quality > MinTimingQuality) {
        candidate.Rect = rect;
        candidate.Quality = quality;
    }
}

void CAnchorsExtractor::RemoveMarksInsideText(
    const CWordFragments& wordFragments, std::vector<CAnchorCandidate>& marks) const
{
    if (marks.empty())
        return;
    const auto isText = [](const CWordFragment* fragment) { return fragment->TextQuality() >= HalfQuality; };
    const CSRect text = BoundsOf(wordFragments | std::views::filter(isText));
    // Without fragments that count as text there is no inside, and every mark stays.
    if (text.IsEmpty())
        return;
    const int maxDepth = InchesToPixels(MaxDepthInText);
    std::erase_if(marks, [&](const CAnchorCandidate& mark) {
        const CSRect& rect = mark.Rect;
        // The smallest of the four depths counts, and it is negative for a mark that sticks out.
        // At 300 pixels per inch, a mark 250 pixels from the left edge of the text stays however
        // far it is from the others; at 400 or more from all four it goes.
        return std::min(
                   {rect.Top - text.Top, text.Bottom - rect.Bottom, rect.Left - text.Left, text.Right - rect.Right})
            > maxDepth;
    });
}

CAnchorsExtractor::CTypicalBar CAnchorsExtractor::findTypicalBar(const std::vector<CAnchorCandidate>& marks) const
{
    // At least one pixel, so that the triangle keeps its slopes at low resolutions.
    const int spread = std::max(1, InchesToPixels(SizeSpread));
    const int minSide = std::min(InchesToPixels(MinLength), InchesToPixels(MinThickness)) - spread;
    // Leaves room for the last vote of the largest size: with a limit of 90 and a spread of 4 it
    // falls on 96.
    const int maxSide = std::max(InchesToPixels(MaxLength), InchesToPixels(MaxThickness)) + spread + 2;
    CHistogramObject widths(minSide, maxSide);
    CHistogramObject heights(minSide, maxSide);
    const Image::CImageInfo& info = image->GetInfo();
    CHistogramObject lefts(0, info.Width);
    CHistogramObject rights(0, info.Width);
    CHistogramObject tops(0, info.Height);
    CHistogramObject bottoms(0, info.Height);
    // Each size votes with a triangle that peaks at the size itself, each edge for itself and the pixel before.
    const auto voteForSize = [&](CHistogramObject& histogram, int size) {
        // For size 30 and spread 4 the votes are +1 at 26, -2 at 31 and +1 at 36. Summed twice,
        // they rise from 1 at 26 to 5 at 30 and fall to 0 at 35.
        histogram.AddClamped(size - spread, 1);
        histogram.AddClamped(size + 1, -2);
        histogram.AddClamped(size + spread + 2, 1);
    };
    const auto voteForEdge = [](CHistogramObject& histogram, int edge) {
        // Edges at 100 and 101 both reach cell 100, so bars that are a pixel apart support each
        // other.
        histogram.AddClamped(edge - 1, 1);
        histogram.AddClamped(edge + 1, -1);
    };
    for (const CAnchorCandidate& mark : marks) {
        const CSRect& rect = mark.Rect;
        voteForSize(widths, rect.Width());
        voteForSize(heights, rect.Height());
        voteForEdge(lefts, rect.Left);
        voteForEdge(rights, rect.Right);
        voteForEdge(tops, rect.Top);
        voteForEdge(bottoms, rect.Bottom);
    }
    // The six modes are found independently, so the result need not be equal to any one bar.
    return {.Width = FindMode(widths, 2),
        .Height = FindMode(heights, 2),
        .Left = FindMode(lefts, 1),
        .Right = FindMode(rights, 1),
        .Top = FindMode(tops, 1),
        .Bottom = FindMode(bottoms, 1)};
}

void CAnchorsExtractor::FindTimingMarks(const CWordFragments& wordFragments,
    const std::vector<CAnchorCandidate>& candidates, std::vector<CAnchorCandidate>& marks) const
{
    std::vector<CAnchorCandidate> series = candidates;
    // Comes before the typical bar is sought, so that solid shapes deep in the text have no vote
    // in it.
    RemoveMarksInsideText(wordFragments, series);
    std::vector<CAnchorCandidate> ends;
    // One or two marks are too few for a typical bar and pass on unfiltered and unsorted.
    if (series.size() >= 3) {
        const CTypicalBar bar = findTypicalBar(series);
        // The quarter is an integer: for a typical width of 30 it is 7, and widths from 23 to 37
        // stay. Bars dropped here cannot return as ends.
        std::erase_if(series, [&](const CAnchorCandidate& mark) {
            return std::abs(mark.Rect.Width() - bar.Width) > bar.Width / 4
                || std::abs(mark.Rect.Height() - bar.Height) > bar.Height / 4;
        });
        // Bars taller than wide stand in a row, the others in a column.
        const int tolerance = std::min(bar.Width, bar.Height) / 2;
        const bool isRow = bar.Width < bar.Height;
        std::vector<CAnchorCandidate> offSeries;
        // The predicate also collects what it removes. It runs exactly once for each mark, so none
        // is collected twice.
        std::erase_if(series, [&](const CAnchorCandidate& mark) {
            const CSRect& rect = mark.Rect;
            const bool isOff = isRow
                ? std::abs(rect.Top - bar.Top) > tolerance || std::abs(rect.Bottom - bar.Bottom) > tolerance
                : std::abs(rect.Left - bar.Left) > tolerance || std::abs(rect.Right - bar.Right) > tolerance;
            if (isOff)
                offSeries.push_back(mark);
            return isOff;
        });
        // The first and last bars are needed below. When no bar is in line, the collected ones are
        // dropped too and the result is empty.
        if (!series.empty()) {
            // A bar off the series still counts where it lines up with the first or the last of it.
            if (isRow)
                SortTimingMarks(series, CompareTimingMarksByLeft);
            else
                SortTimingMarks(series, CompareTimingMarksByPosition);
            const auto edgeOf = [&](const CAnchorCandidate& mark) { return isRow ? mark.Rect.Left : mark.Rect.Top; };
            for (const CAnchorCandidate& mark : offSeries) {
                // In a row with left edges from 100 to 900 and a tolerance of 10, an off bar at
                // 905 is kept and one at 500 is not.
                if (std::abs(edgeOf(mark) - edgeOf(series.front())) < tolerance
                    || std::abs(edgeOf(mark) - edgeOf(series.back())) < tolerance)
                    ends.push_back(mark);
            }
        }
    }
    marks = std::move(series);
    // The ends follow the sorted series, so the result as a whole is not in order of position.
    marks.insert(marks.end(), ends.begin(), ends.end());
}

} // namespace Pagora
