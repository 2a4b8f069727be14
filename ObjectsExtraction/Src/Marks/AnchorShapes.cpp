// The shape estimates of corner, cross and filled marks.
#include "ObjectsExtraction/Src/Marks/AnchorsExtractor.h"

#include "Platform/Image/ImageLines.h"
#include "Toolset/Images/RleMeasures.h"

namespace Pagora {
namespace {

Korv::rational Ratio(int64_t part, int64_t whole)
{
    return {part, whole};
}

// Near one either way.
CQuality CalculateAspectQuality(const CSRect& rect, const CRationalRange& range)
{
    return MultiplyQualities(CalculateFallingQuality(Ratio(rect.Width(), rect.Height()), range),
        CalculateFallingQuality(Ratio(rect.Height(), rect.Width()), range));
}

// The orientation stays as the caller set it.
void ResetCandidate(CAnchorCandidate& candidate, TAnchorType type)
{
    candidate.Rect = {};
    candidate.Type = type;
    candidate.Quality = WorstQuality;
}

Korv::rational DensityOf(const CRasterComponent& component, const CSRect& rect)
{
    return Ratio(component.Properties().BlackPixelCount, rect.Area());
}

} // namespace

void CalculateComponentProjections(const CExtendedRleImage& pageRaster, const CRasterComponent& component,
    const CSRect& rect, CHistogramObject& rows, CHistogramObject& columns)
{
    const Image::CRleImageReader reader(*pageRaster.GetImage());
    const CExtendedRleImageData& data = *pageRaster.GetData();
    for (int y = rect.Top; y < rect.Bottom; ++y) {
        const CRleLine line = reader.Line(y);
        const auto records = data.GetLine(y);
        for (const CRleStroke& stroke : line) {
            // Strokes come in order of their start, so the rest of the row lies past the rectangle
            // too.
            if (stroke.Start > rect.Right)
                break;
            // The records run parallel to the strokes of the line, and the stroke's address gives
            // the index. The loop must therefore take strokes by reference; a copy would have an
            // unrelated address.
            if (records[&stroke - line.begin()].Component != &component || stroke.End < rect.Left)
                continue;
            const int start = std::max<int>(rect.Left, stroke.Start);
            const int end = std::min<int>(rect.Right, stroke.End);
            rows.AddClamped(y, end - start + 1);
            // The columns are first kept as differences, one up where a stroke starts and one down
            // where it ends, and MakeCumulative turns them into counts. A stroke from 12 with End
            // 15 covers columns 12 to 14 and adds 4 to its row. The cells mean nothing until the
            // last row is done.
            columns.AddClamped(start, 1);
            columns.AddClamped(end, -1);
        }
    }
    columns.MakeCumulative();
}

CQuality CalculateSquarenessQuality(const CSRect& rect, int textHeight)
{
    // With a text height of 0, as on a page without good words, any rectangle with a side above
    // zero counts as large and gets the looser range.
    const bool isLarge = rect.LongerSide() > 3 * textHeight;
    const CRationalRange range = isLarge ? CRationalRange{{5, 2}, 4} : CRationalRange{{5, 4}, 2};
    return CalculateAspectQuality(rect, range);
}

bool IsInsideWordFragment(const CRasterComponent& component, const CWordFragments& wordFragments)
{
    const CSRect& rect = component.Rect();
    for (const CWordFragment* fragment : wordFragments.GetNearbyRectObjects(rect)) {
        const int64_t overlap = (rect & fragment->Rect()).Area();
        // Both area tests are strict. A component of area 100 that lies wholly in a fragment needs
        // one larger than 200, so a fragment made of little but the mark itself does not count as
        // text around it.
        if (fragment->TextQuality() >= HalfQuality && 2 * overlap > rect.Area()
            && 2 * overlap < fragment->Rect().Area())
            return true;
    }
    return false;
}

void FindDenseRange(const CHistogramObject& projection, int threshold, int& first, int& last)
{
    // The searches look for cells strictly above a level, so one less than the threshold lets a
    // cell equal to it count. The caller must set first and last beforehand, because they stay
    // untouched when no two different cells qualify.
    const int dense = projection.FindFirstAbove(projection.Begin(), projection.End(), threshold - 1);
    const int lastDense = projection.FindLastAbove(projection.Begin(), projection.End(), threshold - 1);
    if (dense < projection.End() && lastDense >= projection.Begin() && lastDense > dense) {
        first = dense;
        last = lastDense;
    }
}

// Cuts the projection at half its peak to get the plateau, averages the cells outside it as the
// background, and takes the foot from the cells above half of that. For 0 2 2 12 12 2 2 0 the
// plateau is [3, 5), the background 8 / 6 = 1, the foot level 0 and the foot [1, 6].
CAnchorsExtractor::CProfile CAnchorsExtractor::AnalyzeProfile(const CHistogramObject& projection) const
{
    const int begin = projection.Begin();
    const int end = projection.End();
    const int peakPosition = projection.GetMaxPosition();
    const int peak = projection[peakPosition];
    const int half = peak / 2;

    CProfile profile;
    // The plateau holds the peak, so it is at least one cell wide and its width can serve as a
    // divisor below.
    profile.PlateauStart = projection.FindLastBelow(begin, peakPosition + 1, half) + 1;
    profile.PlateauEnd = projection.FindFirstBelow(peakPosition, end, half);
    const int plateauWidth = profile.PlateauEnd - profile.PlateauStart;

    int64_t outsideSum = 0;
    int highCells = 0;
    for (const CInterval outside : {CInterval{begin, profile.PlateauStart}, CInterval{profile.PlateauEnd, end}}) {
        for (int x = outside.Begin; x < outside.End; ++x) {
            outsideSum += projection[x];
            highCells += projection[x] > half;
        }
    }
    const int outsideCount = (profile.PlateauStart - begin) + (end - profile.PlateauEnd);
    // When the plateau covers the whole projection, outsideCount is 0, but then the sum is 0 too
    // and no division takes place.
    const auto background = static_cast<int>(outsideSum > 0 ? outsideSum / outsideCount : 0);
    const int footLevel = background / 2;
    // Each search takes in one cell of the plateau, so a bar with nothing beside it can still end
    // its foot on the plateau itself. FootLast is inclusive while PlateauEnd is not, which matters
    // wherever the two are subtracted.
    profile.FootFirst = projection.FindFirstAbove(begin, profile.PlateauStart + 1, footLevel);
    profile.FootLast = projection.FindLastAbove(profile.PlateauEnd - 1, end, footLevel);

    // High cells off the plateau point to a second bar or a ragged shape. They are weighed against
    // the plateau's width, so a thick bar tolerates more of them than a thin one.
    const CQuality highCellsQuality = CalculateFallingQuality(Ratio(highCells, plateauWidth), HighCellsOffPlateauRange);
    const CQuality widthQuality = CalculateFallingQuality(Ratio(plateauWidth, end - begin), PlateauWidthRange);
    const CQuality heightQuality =
        CalculateRisingQuality(Ratio(peak, std::max(background, 1)), PeakOverBackgroundRange);
    profile.Quality = MultiplyQualities(heightQuality, widthQuality, highCellsQuality);
    return profile;
}

CQuality CAnchorsExtractor::CalculateBlackShareQuality(const CSRect& rect) const
{
    const CSRect inside = rect & pageRect();
    // This comes before the ratio, because the area of the part inside the page is its divisor.
    if (inside.IsEmpty())
        return WorstQuality;
    return CalculateRisingQuality(Ratio(CountBlackPixelsInShortRect(*image, inside), inside.Area()), {0, 1});
}

CSRect CAnchorsExtractor::FindFilledCore(
    const CRasterComponent& component, const CHistogramObject& rows, const CHistogramObject& columns) const
{
    const CSRect& rect = component.Rect();
    // Half the density of the component, so that each threshold below is half the mean count of a
    // column or row. With 640 black pixels in 40 by 20 the share is 2/5: a column needs 8 where
    // the mean is 16, and a row 16 where the mean is 32.
    const Korv::rational share = Ratio(component.Properties().BlackPixelCount, 2 * rect.Area());
    CSRect core = rect;
    int left = core.Left, top = core.Top, right = core.Right, bottom = core.Bottom;
    FindDenseRange(columns, (share * rect.Height()).RoundAwayFromZero(), left, right);
    FindDenseRange(rows, (share * rect.Width()).RoundAwayFromZero(), top, bottom);
    // An edge with no dense range keeps the component's own value. Otherwise right and bottom are
    // the last dense cells themselves, and they differ from the first ones, so the core keeps a
    // width and a height of at least 1.
    return {left, top, right, bottom};
}

// Gathers everything in one pass over the strokes, with the last touched row of each column
// carrying the vertical state from row to row. It reads the image itself, so strokes of other
// components inside the rectangle count too, unlike in the projections.
CAnchorsExtractor::CFillStatistics CAnchorsExtractor::CalculateFillStatistics(
    const CSRect& rect, const CSRect& inner) const
{
    // The right and bottom edges of both rectangles are columns and rows of their own here.
    const int width = rect.Width();
    const int height = rect.Height();
    // The longest distance bridged grows with the mark: for 40 by 30 it is 3 + 1 = 4.
    const int gap = Ratio(std::min(width, height), 10).RoundAwayFromZero() + 1;
    constexpr int NeverTouched = INT_MIN;
    std::vector<int> lastTouchedRow(width + 1, NeverTouched);
    std::vector<int> columnCounts(width + 1, 0);

    CFillStatistics statistics;
    int64_t rowOutside = 0;
    const Image::CRleImageReader reader(*image);
    for (int y = rect.Top; y < rect.Bottom; ++y) {
        int span = 0;
        int previousEnd = 0;
        bool isFirst = true;
        for (const CRleStroke& stroke : reader.Line(y)) {
            if (stroke.Start > rect.Right)
                break;
            int from = std::max<int>(rect.Left, stroke.Start);
            // A stroke's End is one past its last pixel, while from and to are both inclusive.
            const int to = std::min<int>(rect.Right, stroke.End - 1);
            if (from > to)
                continue;
            statistics.Black += to - from + 1;
            if (isFirst) {
                span = to - from + 1;
            } else {
                // Adds the gap along with the stroke, so the span runs from the first black pixel
                // of the row to the last. Strokes 3 to 5 and 9 to 10 give 3 + 5 = 8.
                span += to - previousEnd;
                // A short gap between two strokes of a row counts as filled.
                if (from <= previousEnd + gap)
                    from = previousEnd + 1;
            }
            statistics.Filled += to - from + 1;
            // Walks the stroke along with any bridged pixels before it. With a gap of 4, a stroke
            // from 9 to 10 after one that ended at 5 starts at 6 here and adds 5 to Filled, though
            // only 2 to Black.
            for (int x = from; x <= to; ++x) {
                const int column = x - rect.Left;
                const int touched = lastTouchedRow[column];
                const bool isBlack = x >= stroke.Start;
                // The marker must be ruled out before any arithmetic on the row, since subtracting
                // INT_MIN would overflow.
                if (touched != NeverTouched) {
                    // Bridges short vertical gaps: a column touched in row 10 and again in row 13
                    // adds the two rows between. Adjacent rows add nothing.
                    if (y <= touched + gap)
                        statistics.Filled += y - touched - 1;
                    // Counts the rows since the last touch however long the gap, so a column
                    // touched only in rows 10 and 20, black in both, comes to 11.
                    if (isBlack)
                        columnCounts[column] += y - touched;
                } else if (isBlack) {
                    columnCounts[column] = 1;
                }
                lastTouchedRow[column] = y;
            }
            // Clips the stroke itself and not the range from which may have been widened, so
            // bridged pixels stay out of InnerBlack. The maximum with 0 covers strokes that miss
            // the inner rectangle.
            if (inner.Top <= y && y <= inner.Bottom) {
                statistics.InnerBlack += std::max(
                    0, std::min<int>(inner.Right, stroke.End - 1) - std::max<int>(inner.Left, stroke.Start) + 1);
            }
            previousEnd = to;
            isFirst = false;
        }
        rowOutside += (width + 1) - span;
    }

    const int64_t area = int64_t{width + 1} * (height + 1);
    int64_t columnOutside = 0;
    for (const int count : columnCounts)
        columnOutside += (height + 1) - count;
    statistics.RowOutsideShare = Ratio(rowOutside, area);
    statistics.ColumnOutsideShare = Ratio(columnOutside, area);
    return statistics;
}

// Goes from the cheap tests to the dear ones: proportions, density, profiles, black bars, and the
// word fragments last. Qualities multiply, so one poor feature is enough to reject the component.
// The two profiles must come from the component's own rectangle.
void CAnchorsExtractor::EstimateCornerMark(const CRasterComponent& component, const CHistogramObject& rows,
    const CHistogramObject& columns, const CWordFragments& wordFragments, int textHeight,
    CAnchorCandidate& candidate) const
{
    ResetCandidate(candidate, TAnchorType::Corner);
    const CSRect& rect = component.Rect();
    const CQuality squareness = CalculateSquarenessQuality(rect, textHeight);
    if (squareness < MinCornerSquareness)
        return;
    const CQuality fill =
        MultiplyQualities(CalculateFallingQuality(DensityOf(component, rect), CornerFillRange), squareness);
    if (fill < MinCornerFillAndSquareness)
        return;

    const CProfile rowProfile = AnalyzeProfile(rows);
    // The span of the row foot divides the offsets of the rows and of the columns alike, so it
    // must not be zero.
    if (rowProfile.FootLast == rowProfile.FootFirst)
        return;
    // The bars of a corner meet at their ends: each plateau lies at one end of its foot.
    const int dTop = rowProfile.PlateauStart - rowProfile.FootFirst;
    // Comes to -1 when the plateau runs to the end of the foot, because PlateauEnd is one past the
    // plateau.
    const int dBottom = rowProfile.FootLast - rowProfile.PlateauEnd;
    const int rowSpan = rowProfile.FootLast - rowProfile.FootFirst;
    const CQuality rowOffsetQuality =
        CalculateFallingQuality(Ratio(std::min(dTop, dBottom), rowSpan), CornerBarOffsetRange);
    const CProfile columnProfile = AnalyzeProfile(columns);
    const int dLeft = columnProfile.PlateauStart - columnProfile.FootFirst;
    const int dRight = columnProfile.FootLast - columnProfile.PlateauEnd;
    const CQuality columnOffsetQuality =
        CalculateFallingQuality(Ratio(std::min(dLeft, dRight), rowSpan), CornerBarOffsetRange);

    const CQuality total =
        MultiplyQualities(fill, rowProfile.Quality, columnProfile.Quality, rowOffsetQuality, columnOffsetQuality);
    if (total <= MinCornerQuality)
        return;

    // For foot rows 100 to 159 and a plateau [102, 108), dTop is 2 and dBottom 51, so the
    // horizontal bar is at the top and the mark runs from 101 to 160. Foot cells outside the bar
    // are cut off, and a margin of one pixel is left.
    const bool isTop = dTop < dBottom;
    const bool isLeft = dLeft < dRight;
    CSRect mark{isLeft ? columnProfile.PlateauStart - 1 : columnProfile.FootFirst - 1,
        isTop ? rowProfile.PlateauStart - 1 : rowProfile.FootFirst - 1,
        isLeft ? columnProfile.FootLast + 1 : columnProfile.PlateauEnd + 1,
        isTop ? rowProfile.FootLast + 1 : rowProfile.PlateauEnd + 1};
    mark.Right = std::max(mark.Right, mark.Left);
    mark.Bottom = std::max(mark.Bottom, mark.Top);
    mark &= pageRect();

    const CSRect horizontalBar(mark.Left, rowProfile.PlateauStart, mark.Right, rowProfile.PlateauEnd + 1);
    const CSRect verticalBar(columnProfile.PlateauStart, mark.Top, columnProfile.PlateauEnd + 1, mark.Bottom);
    // Adds 1 for a vertical bar on the right and 2 for a horizontal bar at the bottom, so a bottom
    // right corner gives 3. The values of TAnchorOrientation must keep this order.
    candidate.Orientation = static_cast<TAnchorOrientation>((dRight <= dLeft ? 1 : 0) + (isTop ? 0 : 2));
    const CQuality barsShare =
        MultiplyQualities(CalculateBlackShareQuality(horizontalBar), CalculateBlackShareQuality(verticalBar));
    // The bars only decide acceptance and do not enter the quality. The word test keeps out
    // letters such as L, which can pass as a corner by shape.
    if (barsShare > MinCornerBarsShare && !IsInsideWordFragment(component, wordFragments)) {
        candidate.Rect = mark;
        candidate.Quality = total;
    }
}

void CAnchorsExtractor::EstimateCrossMark(const CRasterComponent& component, const CHistogramObject& rows,
    const CHistogramObject& columns, CAnchorCandidate& candidate) const
{
    ResetCandidate(candidate, TAnchorType::Cross);
    const CSRect& rect = component.Rect();
    const CQuality squareness = CalculateAspectQuality(rect, CrossAspectRange);
    if (squareness < MinCrossSquareness)
        return;
    const CQuality fill =
        MultiplyQualities(CalculateFallingQuality(DensityOf(component, rect), CrossFillRange), squareness);
    if (fill <= MinCrossFillAndSquareness)
        return;

    // The bars of a cross meet near their middles: each plateau lies midway along its foot.
    const CProfile rowProfile = AnalyzeProfile(rows);
    if (rowProfile.FootLast == rowProfile.FootFirst)
        return;
    const int rowSpan = rowProfile.FootLast - rowProfile.FootFirst;
    // Half the difference of the two arms is how far the plateau's middle lies from the foot's.
    // For a foot of 0 to 59, the plateau [27, 33) gives arms of 27 and 26 and an offset of 0,
    // while [10, 16) gives 16, and 16/59 is past the 1/4 that ends the range.
    const auto offsetQuality = [&](const CProfile& profile) {
        const int offset =
            std::abs((profile.FootLast - profile.PlateauEnd) - (profile.PlateauStart - profile.FootFirst)) / 2;
        return CalculateFallingQuality(Ratio(offset, rowSpan), CrossBarOffsetRange);
    };
    const CProfile columnProfile = AnalyzeProfile(columns);
    const CQuality total = MultiplyQualities(
        fill, rowProfile.Quality, columnProfile.Quality, offsetQuality(rowProfile), offsetQuality(columnProfile));
    if (total <= MinCrossQuality)
        return;

    const CSRect horizontalBar(
        columnProfile.FootFirst, rowProfile.PlateauStart, columnProfile.FootLast + 1, rowProfile.PlateauEnd + 1);
    const CSRect verticalBar(
        columnProfile.PlateauStart, rowProfile.FootFirst, columnProfile.PlateauEnd + 1, rowProfile.FootLast + 1);
    // Each bar has to pass by itself, whereas a corner is judged by the product of both.
    if (CalculateBlackShareQuality(horizontalBar) > MinCrossBarShare
        && CalculateBlackShareQuality(verticalBar) > MinCrossBarShare) {
        candidate.Rect = horizontalBar | verticalBar;
        candidate.Quality = total;
    }
}

// Works on the dense core instead of the whole rectangle, so thin spurs on a dot or square do not
// spoil its proportions. The cheap tests on the core come before the pass over its strokes.
void CAnchorsExtractor::EstimateFilledMark(const CRasterComponent& component, const CHistogramObject& rows,
    const CHistogramObject& columns, int smallestCoreSide, CAnchorCandidate& candidate) const
{
    ResetCandidate(candidate, TAnchorType::Filled);
    const CSRect core = FindFilledCore(component, rows, columns);
    const int width = core.Width();
    const int height = core.Height();
    const CQuality squareness = CalculateAspectQuality(core, FilledAspectRange);
    if (squareness <= MinFilledSquareness)
        return;
    const CQuality fill =
        MultiplyQualities(CalculateRisingQuality(DensityOf(component, core), FilledCoreFillRange), squareness);
    if (fill < MinFilledFillAndSquareness || std::min(width, height) < smallestCoreSide)
        return;

    const int innerWidth = (InnerCoreRatio * width).RoundAwayFromZero();
    const int innerHeight = (InnerCoreRatio * height).RoundAwayFromZero();
    const CSPoint center = core.Center();
    const CSRect inner(
        center.X - innerWidth / 2, center.Y - innerHeight / 2, center.X + innerWidth / 2, center.Y + innerHeight / 2);
    const int64_t coreArea = int64_t{width + 1} * (height + 1);
    const int64_t innerArea = int64_t{inner.Height() + 1} * (inner.Width() + 1);
    Korv::Assert(innerArea >= 1);

    const CFillStatistics statistics = CalculateFillStatistics(core, inner);
    if (statistics.Black == 0)
        return;
    // Both products pass 32 bits for a mark of a few hundred pixels.
    const Korv::rational innerDensity = Ratio(statistics.InnerBlack * coreArea, statistics.Black * innerArea);
    const CQuality total =
        MultiplyQualities(CalculateRisingQuality(Ratio(statistics.Filled, coreArea), GapFilledShareRange), squareness,
            CalculateFallingQuality(statistics.RowOutsideShare, OutsideSpanShareRange),
            CalculateFallingQuality(statistics.ColumnOutsideShare, OutsideSpanShareRange),
            CalculateRisingQuality(innerDensity, InnerDensityRange));
    if (total <= MinFilledQuality)
        return;
    candidate.Quality = total;
    candidate.Rect = CSRect(core.Left - 1, core.Top - 1, std::max(core.Left - 1, core.Right + 1),
                         std::max(core.Top - 1, core.Bottom + 1))
        & pageRect();
}

} // namespace Pagora
