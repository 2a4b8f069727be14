/*
 * Streams the connected black areas inside a rectangle to a processor, chunk by chunk down the
 * page. The entry points differ only in the join rule that they give to extractAreas. It clips
 * each line to the rectangle's columns, adds it to the extractor and hands over the areas that can
 * no longer grow. The last row of a chunk hands over its areas before the band is reported, and
 * processors may rely on that order.
 */
#include "Image/ConnectedBlackAreas.h"

#include <algorithm>

namespace Pagora {
namespace {

bool shareColumn(CRleStroke a, CRleStroke b)
{
    // Ends are exclusive, hence the strict comparisons: 2–5 and 5–8 share no column.
    return a.Start < b.End && b.Start < a.End;
}

bool hasTouchingStrokes(CRleLine line)
{
    return std::adjacent_find(line.begin(), line.end(), [](CRleStroke left, CRleStroke right) {
        return right.Start <= left.End;
    }) != line.end();
}

// The part of the line in the columns, with the strokes that touch joined. A line that is already so is not copied.
CRleLine clipLine(CRleLine line, CInterval columns, CRleLineBuffer& clipped)
{
    // The strokes run from left to right, so the first and the last tell whether all lie inside.
    const bool isInside = line.IsEmpty() || (columns.Begin <= line.Front().Start && line.Back().End <= columns.End);
    if (isInside && !hasTouchingStrokes(line))
        return line;
    const std::span<const CRleStroke> crossing = line.Crossing(columns.Begin, columns.End);
    // Clipping and joining never add a stroke, so the number of crossing strokes is room enough.
    // In columns 10 to 50, a stroke 5–20 becomes 10–20.
    clipped.Rewrite(static_cast<int>(crossing.size()), [&](CRleStroke* target) {
        CRleStrokesAppender appender(target);
        for (const CRleStroke stroke : crossing) {
            appender.Add(stroke.Start > columns.Begin ? stroke.Start : columns.Begin,
                stroke.End < columns.End ? stroke.End : columns.End);
        }
        return appender.End();
    });
    return clipped.Line();
}

// A band counts as finished one cell after its bottom row; a rectangle too low for that is a single band.
void reportFinishedBand(CConnectedBlackAreasProcessor& processor, int cellSize, int chunkEnd, int rectBottom)
{
    // With cells of 20 and 60 rows scanned, the finished band ends at 40. An area that starts on
    // its last row, 39, and is 20 tall ends on row 58, and row 59 has shown that it grows no
    // further.
    if (chunkEnd > cellSize)
        processor.OnRowFinished(chunkEnd - cellSize, chunkEnd, rectBottom);
    else if (chunkEnd == rectBottom)
        processor.OnRowFinished(chunkEnd, chunkEnd, rectBottom);
}

// The rule of a checker whose class is known here, which the scan then calls directly.
template<class TChecker>
struct CKnownCheckerRule {
    TChecker Checker;

    bool operator()(const CExtractionBlackAreaData& /*areaAbove*/, CRleStroke above, CRleStroke stroke) const
    {
        return Checker.AreRunsConnected(above, stroke);
    }
};

template<class TJoinRule>
int extractAreas(const CBlackAreasGrid& grid, const Image::IImage& image, const CSRect& rect,
    CConnectedBlackAreasProcessor& processor, TJoinRule joinRule)
{
    using CExtractor = CConnectedAreasExtractor<CExtractionBlackAreaData, TJoinRule>;
    // With cells of 20 and a second grid shifted by 10, chunks end on multiples of 10, so the
    // bands of both grids are reported.
    const int step = grid.ShiftedGridOffset.value_or(grid.CellSize);
    Korv::Assert(grid.CellSize > 0 && step > 0);

    const Image::CRleImageReader reader(image);
    // Counting lines from the top of the rectangle keeps the areas in image coordinates; clipping
    // leaves the columns unshifted too.
    CExtractor extractor(joinRule, TLineKeeping::None, rect.Top);
    const auto handOver = [&processor](const CBlackAreasList& areas) { processor.ProcessFinishedAreas(areas); };
    // One buffer serves all lines: AddLine copies the strokes into its own records before the next
    // line overwrites them.
    CRleLineBuffer clipped;
    // With a step of 20 and the top at row 5, the first chunk ends at (5 + 39) / 20 * 20 = 40, and
    // the next at 60.
    for (int y = rect.Top; y < rect.Bottom;) {
        // At least a step long, and ending on a line of the grid.
        const int chunkEnd = std::min<int>((y + 2 * step - 1) / step * step, rect.Bottom);
        for (; y < chunkEnd; ++y) {
            extractor.AddLine(clipLine(reader.Line(y), rect.Columns(), clipped));
            // Nothing below the last row can extend an area, so all are handed over. Elsewhere,
            // areas with a stroke on the current line must stay.
            if (y == rect.Bottom - 1)
                extractor.FinishAllAreas(handOver);
            else if (y == chunkEnd - 1 || y % CExtractor::LinesBetweenFinishing == 0)
                extractor.FinishUnreferencedAreas(handOver);
        }
        reportFinishedBand(processor, grid.CellSize, chunkEnd, rect.Bottom);
    }
    // After the loop no area is left, so this hands over an empty list. For a rectangle without
    // rows, these are the only calls that the processor gets.
    extractor.FinishAllAreas(handOver);
    reportFinishedBand(processor, grid.CellSize, rect.Bottom, rect.Bottom);
    return extractor.AreaCount();
}

} // namespace

bool CConnected4TextureChecker::AreRunsConnected(CRleStroke previous, CRleStroke current) const
{
    return shareColumn(previous, current);
}

bool CConnected8TextureChecker::AreRunsConnected(CRleStroke previous, CRleStroke current) const
{
    // Equality admits corners: 2–5 above 5–8 is connected here, but not under the rule of
    // 4-connectivity.
    return previous.Start <= current.End && current.Start <= previous.End;
}

bool CStrongConnectedTextureChecker::AreRunsConnected(CRleStroke previous, CRleStroke current) const
{
    // A run of one pixel joins nothing above or below it, so it becomes an area of its own.
    return previous.Length() > 1 && current.Length() > 1 && shareColumn(previous, current);
}

int ExtractConnectedBlackAreas(const CBlackAreasGrid& grid, const Image::IImage& image, const CSRect& rect,
    CConnectedBlackAreasProcessor& processor, const CConnectedTextureChecker& checker)
{
    // The rule keeps only a pointer to the checker, which is enough because the extractor does not
    // outlive this call.
    return extractAreas(grid, image, rect, processor, CTextureJoinRule(checker));
}

int ProcessBlackAreasWith4Connectivity(const CBlackAreasGrid& grid, const Image::IImage& image, const CSRect& rect,
    CConnectedBlackAreasProcessor& processor)
{
    return extractAreas(grid, image, rect, processor, CKnownCheckerRule<CConnected4TextureChecker>());
}

int ProcessBlackAreasWith8Connectivity(const CBlackAreasGrid& grid, const Image::IImage& image, const CSRect& rect,
    CConnectedBlackAreasProcessor& processor)
{
    return extractAreas(grid, image, rect, processor, CKnownCheckerRule<CConnected8TextureChecker>());
}

} // namespace Pagora
