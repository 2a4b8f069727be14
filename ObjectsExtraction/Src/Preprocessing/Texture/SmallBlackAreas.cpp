/*
 * Sorts out the small connected black areas and turns them into counts, histograms or profiles,
 * for three processors that share one test of smallness. The distributor adds each small area to
 * the cells it touches, in the grid and, if there is one, in its shifted copy; when a band of rows
 * ends, it analyses the cells of that band and drops their rectangles. An area must therefore
 * arrive before its band is finished to take part in the analysis. The analysis looks for areas in
 * a line through coverage profiles, built from marks at the ends of spans that a running sum turns
 * into counts.
 */
#include "ObjectsExtraction/Src/Preprocessing/Texture/SmallBlackAreas.h"

#include "Toolset/Statistics/Histogram.h"
#include "Toolset/Statistics/NumericalTools.h"

#include <numeric>

namespace Pagora {
namespace {

int clampIndex(int index, int size)
{
    return index < 0 ? 0 : std::min(index, size - 1);
}

// A profile cell counts the rectangles that cover it, widened by the margin on both sides.
std::vector<int> buildCoverageProfile(
    std::span<const CSRect> rects, CInterval cellSpan, int margin, CInterval (CSRect::*span)() const)
{
    // Marks go up where a widened rectangle begins and down where it ends, and the running sum
    // makes counts of them. For a cell span from 100 to 110, a rectangle from 103 to 105 with
    // margin 2 marks 1 up and 7 down and so covers cells 1 to 6. Clamping keeps both marks in the
    // profile, so the sum always ends at 0; that last cell says nothing and is removed.
    std::vector<int> profile(cellSpan.Length() + 2, 0);
    const int size = std::ssize(profile);
    for (const CSRect& rect : rects) {
        const CInterval covered = (rect.*span)();
        ++profile[clampIndex(covered.Begin - cellSpan.Begin - margin, size)];
        --profile[clampIndex(covered.End - cellSpan.Begin + margin, size)];
    }
    std::partial_sum(profile.begin(), profile.end(), profile.begin());
    profile.pop_back();
    return profile;
}

// Marks the area's span twice and one area size on each side of it once.
void addSpanMarks(std::vector<int>& profile, int begin, int end)
{
    const int size = std::ssize(profile);
    // An area from 10 to 14 marks 6 and 10 up, 14 and 18 down; summed up, cells 6 to 9 hold 1, 10
    // to 13 hold 2 and 14 to 17 hold 1. Marks beyond the ends collect in the first or last cell,
    // so those of an area far outside cancel out.
    const int length = end - begin;
    ++profile[clampIndex(begin - length, size)];
    ++profile[clampIndex(begin, size)];
    --profile[clampIndex(end, size)];
    --profile[clampIndex(end + length, size)];
}

} // namespace

bool CSmallConnectedBlackAreaDeterminant::IsSmall(const CExtractionBlackAreaData& area) const
{
    const int extent = area.Rect.LongerSide();
    // A longer side of 1 means a lone pixel.
    return area.PixelCount <= MaxPixelCount && extent <= MaxExtent && (SinglePixelsCount || extent != 1);
}

CSmallConnectedBlackAreasDistributor::CSmallConnectedBlackAreasDistributor(
    const CSmallConnectedBlackAreaDeterminant& limits, const CTextureGrid& grid, TMode mode, bool isAggressiveMode,
    std::span<const std::unique_ptr<CTextureCell>> cells) :
    limits(limits),
    grid(grid), mode(mode), isAggressiveMode(isAggressiveMode), cells(cells)
{
    // Cells are found by arithmetic alone, first cell plus row times columns plus column, with the
    // shifted grid's cells after those of the first grid; a list of another length would break the
    // indexing.
    Korv::Assert(std::ssize(cells) == grid.CellCount());
}

void CSmallConnectedBlackAreasDistributor::ProcessFinishedAreas(const CBlackAreasList& areas)
{
    for (const CExtractionBlackArea& area : areas) {
        if (!limits.IsSmall(area))
            continue;
        distribute(area.Rect, 0, grid.Columns(), [this](int coordinate) { return grid.MapIndex(coordinate); });
        if (grid.Shift().has_value()) {
            distribute(area.Rect, grid.FirstGridCellCount(), grid.ShiftedColumns(),
                [this](int coordinate) { return grid.ShiftedMapIndex(coordinate); });
        }
    }
}

// Adds the area to every cell it touches. Its right and bottom are exclusive, hence the -1,
// without which an area that ends on a cell border would also count in the next cell. An index
// below 0 lies before the first cell: the near side is clamped, while a negative far side leaves
// the loop empty.
template<class MapIndex>
void CSmallConnectedBlackAreasDistributor::distribute(const CSRect& area, int firstCell, int columns, MapIndex mapIndex)
{
    const int left = std::max(0, mapIndex(area.Left));
    const int right = mapIndex(area.Right - 1);
    const int top = std::max(0, mapIndex(area.Top));
    const int bottom = mapIndex(area.Bottom - 1);
    for (int row = top; row <= bottom; ++row) {
        for (int column = left; column <= right; ++column) {
            CTextureCell& cell = *cells[firstCell + row * columns + column];
            Korv::Assert(cell.Rect.Intersects(area));
            if (mode == TMode::Count) {
                ++cell.Small4Areas;
                continue;
            }
            // The count goes up first and goes on rising after the cell is full, while rectangles
            // are no longer kept. With a capacity of 100, the 99th is stored and the 100th is not,
            // so a cell that is not full has a rectangle for each counted area.
            ++cell.Small8Areas;
            if (isCellNotFull(cell))
                cell.AreaRects.push_back(area);
        }
    }
}

bool CSmallConnectedBlackAreasDistributor::isCellNotFull(const CTextureCell& cell) const
{
    Korv::Assert(mode == TMode::Collect);
    return cell.Small8Areas < static_cast<uint32_t>(GetTextureCellCapacity(isAggressiveMode));
}

void CSmallConnectedBlackAreasDistributor::OnRowFinished(int bandBottom, int /*chunkEnd*/, int /*rectBottom*/)
{
    finishBand(bandBottom, 0, grid.Columns(), grid.Rows());
    if (grid.Shift().has_value())
        finishBand(bandBottom, grid.FirstGridCellCount(), grid.ShiftedColumns(), grid.ShiftedRows());
}

void CSmallConnectedBlackAreasDistributor::finishBand(int bandBottom, int firstCell, int columns, int rowCount)
{
    for (int row = 0; row < rowCount; ++row) {
        const auto rowCells = cells.subspan(firstCell + row * columns, columns);
        // The cells of a row share their bottom, so the first one speaks for all.
        if (rowCells.front()->Rect.Bottom != bandBottom)
            continue;
        for (const auto& cell : rowCells) {
            // The mode is tested first because isCellNotFull asserts collect mode. A full cell
            // keeps its plain count, as its rectangles are incomplete.
            if (mode == TMode::Collect && cell->Small8Areas >= MinAnalysedAreas && isCellNotFull(*cell))
                analyseCell(*cell);
            cell->AreaRects.clear();
        }
    }
}

void CSmallConnectedBlackAreasDistributor::analyseCell(CTextureCell& cell) const
{
    std::vector<int> columns =
        buildCoverageProfile(cell.AreaRects, cell.Rect.Columns(), CoverageMargin, &CSRect::Columns);
    std::vector<int> rows = buildCoverageProfile(cell.AreaRects, cell.Rect.Rows(), CoverageMargin, &CSRect::Rows);
    const int count = static_cast<int>(cell.Small8Areas);
    // Each profile is read in both directions, and a run adds to the sum each time: 6 areas in one
    // column line take 12 from a count of 20 and leave 8. The sum can exceed the count, hence the
    // lower bound of 0.
    int aligned =
        AnalyseDistribution(columns, count, isAggressiveMode) + AnalyseDistribution(rows, count, isAggressiveMode);
    std::reverse(columns.begin(), columns.end());
    std::reverse(rows.begin(), rows.end());
    aligned +=
        AnalyseDistribution(columns, count, isAggressiveMode) + AnalyseDistribution(rows, count, isAggressiveMode);
    cell.Small8Areas = static_cast<uint32_t>(std::max(0, count - aligned));
}

int CSmallConnectedBlackAreasDistributor::AnalyseDistribution(
    std::span<const int> profile, int areaCount, bool isAggressiveMode)
{
    // Areas in a line cover a few profile cells far more than the rest, in a run about as wide as three of them.
    constexpr int64_t RunToLineRatio = 15;
    // A rectangle covers its width and the margins on both sides, so the mean coverage less this is the mean width.
    constexpr int64_t CoverageWidening = 2 * CoverageMargin;
    constexpr int64_t RunWidthPerAreaWidth = 3;
    const int64_t runShareOfTotal = isAggressiveMode ? 2 : 3;

    Korv::Assert(!profile.empty() && areaCount > 0);
    const int size = std::ssize(profile);
    const int64_t total = GetSum(profile, 0, size);
    const int64_t average = total / areaCount;
    const int64_t floor = total / RunToLineRatio;
    // The mean width comes out as 0 here, which gives no measure for the width of a run.
    if (average == CoverageWidening)
        return 0;

    int aligned = 0;
    const auto firstFrom = [&](int from, auto isMet) {
        while (from < size && !isMet(profile[from]))
            ++from;
        return from;
    };
    const auto isAboveFloor = [floor](int value) { return value > floor; };
    const auto isAtFloor = [floor](int value) { return value <= floor; };
    for (int start = firstFrom(0, isAboveFloor); start < size;) {
        const int end = firstFrom(start, isAtFloor);
        // Take 20 areas 2 wide, 12 of them in one line: the total is 120, the average 6 and the
        // floor 8. The line forms a run of 6 cells with 12 in each, and 6 - 4 = 2 is within 3 * (6
        // - 4) = 6. Its sum of 72 is over a third of the total, or half in aggressive mode, so 72
        // / 6 = 12 areas are aligned.
        if (end - start - CoverageWidening <= RunWidthPerAreaWidth * (average - CoverageWidening)) {
            const int64_t sum = GetSum(profile, start, end);
            if (total <= runShareOfTotal * sum)
                aligned += RoundedDivide(sum, average);
        }
        if (end == size)
            break;
        start = firstFrom(end, isAboveFloor);
    }
    return aligned;
}

CSmallConnectedBlackAreasPropertiesCalculator::CSmallConnectedBlackAreasPropertiesCalculator(
    const CSmallConnectedBlackAreaDeterminant& limits, bool isAggressiveMode) :
    limits(limits),
    isAggressiveMode(isAggressiveMode),
    pixelCountHistogram(HistogramToLimitRatio * std::max(1, limits.MaxPixelCount), 0),
    extentHistogram(HistogramToLimitRatio * std::max(1, limits.MaxExtent), 0)
{}

void CSmallConnectedBlackAreasPropertiesCalculator::ProcessFinishedAreas(const CBlackAreasList& areas)
{
    const int lastPixelCount = std::ssize(pixelCountHistogram) - 1;
    const int lastExtent = std::ssize(extentHistogram) - 1;
    for (const CExtractionBlackArea& area : areas) {
        // All areas enter the histograms, small or not. With a limit of 6 there are 24 cells, and
        // an area of 40 pixels is counted in cell 23.
        ++pixelCountHistogram[std::clamp(area.PixelCount, 0, lastPixelCount)];
        ++extentHistogram[std::min(area.Rect.LongerSide(), lastExtent)];
        if (limits.IsSmall(area))
            smallPixelSum += area.PixelCount;
    }
}

int CSmallConnectedBlackAreasPropertiesCalculator::FindMainPeakEnd(
    std::span<const int> histogram, bool isShortMode) const
{
    // The qualifier is needed: inside the class the plain name finds this method and not the
    // function of the namespace.
    return Pagora::FindMainPeakEnd(histogram, {.HasMinimumLevel = isAggressiveMode, .IsShortMode = isShortMode});
}

CTextureRectCalculator::CTextureRectCalculator(
    const CSRect& rect, int cellSize, const CSmallConnectedBlackAreaDeterminant& limits) :
    limits(limits),
    rect(rect), cellSize(cellSize), columnProfile(rect.Width() + 1, 0), rowProfile(rect.Height() + 1, 0)
{}

void CTextureRectCalculator::ProcessFinishedAreas(const CBlackAreasList& areas)
{
    for (const CExtractionBlackArea& area : areas) {
        if (!limits.IsSmall(area))
            continue;
        // Coordinates are taken relative to the rectangle. The profiles hold only marks until the
        // owner sums them up.
        addSpanMarks(columnProfile, area.Rect.Left - rect.Left, area.Rect.Right - rect.Left);
        addSpanMarks(rowProfile, area.Rect.Top - rect.Top, area.Rect.Bottom - rect.Top);
    }
}

} // namespace Pagora
