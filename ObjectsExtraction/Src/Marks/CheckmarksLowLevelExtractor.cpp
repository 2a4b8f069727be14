/*
 * Measures black strokes inside a rectangle and tests shapes and borders against fixed ratios.
 * Stroke projections are made first, and the peak search then looks for a mark's border near one
 * end of such a projection. Limits are compared as exact fractions, so results do not depend on
 * rounding.
 */
#include "ObjectsExtraction/Src/Marks/CheckmarksLowLevelExtractor.h"

#include "Platform/Image/ImageLines.h"
#include "Toolset/Structures/DebugInfoLogger.h"

namespace Pagora {

// Both histograms must be zero on entry, since this adds to them and then accumulates the columns.
// A stroke [3, 7) adds 5 to its row, and 1 at column 3 and -1 at column 7, which accumulate to 1
// over columns 3 to 6.
void CalculateRunProjections(
    const Image::IImage& image, const CSRect& rect, CHistogramObject& rows, CHistogramObject& columns)
{
    const Image::CRleImageReader reader(image);
    for (int y = rect.Top; y < rect.Bottom; ++y) {
        for (const CRleStroke stroke : reader.Line(y)) {
            if (stroke.Start >= rect.Right)
                break;
            if (stroke.End <= rect.Left)
                continue;
            const int start = std::max<int>(rect.Left, stroke.Start);
            const int end = std::min<int>(rect.Right, stroke.End);
            rows[y] += end - start + 1;
            columns[start] += 1;
            // A stroke that reaches the right edge needs no closing step, as the projection ends
            // there.
            if (end < rect.Right)
                columns[end] -= 1;
        }
    }
    columns.MakeCumulative();
}

Korv::rational RelativeDifference(int a, int b)
{
    // For 10 and 13 this is 3/10. The floor of 1 avoids a division by zero: 0 and 5 give 5.
    return Korv::rational(std::abs(a - b), std::max(std::min(a, b), 1));
}

CCheckmarksLowLevelExtractorBase::CCheckmarksLowLevelExtractorBase(
    const Image::IImage& image, Korv::rational minSideRatio) :
    minSideRatio(minSideRatio),
    resolution(CDebugInfoLogger(image).Resolution()), image(&image)
{}

bool CCheckmarksLowLevelExtractorBase::IsCandidateShape(const CSRect& rect) const
{
    const int width = rect.Width();
    const int height = rect.Height();
    return Korv::rational(height) <= MaxHeightToWidth * width && Korv::rational(width) <= MaxWidthToHeight * height
        && Korv::rational(rect.ShorterSide()) >= MinSide() && Korv::rational(rect.LongerSide()) <= MaxSide();
}

bool CCheckmarksLowLevelExtractorBase::AreMostlyOverlapping(const CSRect& a, const CSRect& b) const
{
    // Negative when the rectangles lie apart, which fails the test below.
    const int columns = std::min(a.Right, b.Right) - std::max(a.Left, b.Left);
    const int rows = std::min(a.Bottom, b.Bottom) - std::max(a.Top, b.Top);
    return Korv::rational(columns) >= OverlapRatio * std::max(a.Width(), b.Width())
        && Korv::rational(rows) >= OverlapRatio * std::max(a.Height(), b.Height());
}

std::optional<CProjectionPeak> CCheckmarksLowLevelExtractorBase::FindProjectionPeak(
    const CHistogramObject& projection, int from, int to, TBorderSide side) const
{
    Korv::Assert(from < to);
    const bool fromStart = side == TBorderSide::Start;
    // Among equal peaks the outermost on the chosen side is taken.
    const int position = fromStart ? projection.GetMaxPosition(from, to) : projection.GetLastMaxPosition(from, to);
    const int peak = projection.Range().Contains(position) ? projection[position] : 0;
    if (peak == 0)
        return std::nullopt;

    // Blank cells on the border's side are cut off first, so that an empty margin does not pull
    // the mean down.
    CProjectionPeak found{.Peak = peak, .SpanStart = from, .SpanEnd = to};
    if (fromStart)
        found.SpanStart = projection.FindFirstAbove(from, to, 0);
    else
        found.SpanEnd = projection.FindLastAbove(from, to, 0) + 1;

    const auto mean = static_cast<int>(projection.GetSum(found.SpanStart, found.SpanEnd) / found.Span());
    if (Korv::rational(mean, peak) > MaxMeanToPeak)
        return std::nullopt;

    // A peak of 50 with a mean of 10 gives level 40; with a mean of 42 it gives 43, so the level
    // always lies above the mean.
    const int level = std::max((PeakLevelRatio * peak).Floor(), mean + 1);
    if (fromStart)
        found.SpanEnd = projection.FindFirstBelow(position, found.SpanEnd, level) + 1;
    else
        found.SpanStart = projection.FindLastBelow(found.SpanStart, position + 1, level) + 1;
    return found;
}

} // namespace Pagora
