/*
 * Lays texture cells over an image, adds up their measures when they merge, and grades them by
 * those measures. The grid settles its cell size first, as the shift, the cell counts and the
 * lookup maps all derive from it. Its cells come out in the order that the index methods assume,
 * with measures at 0, so they must be filled before they are graded. The grades then steer
 * `GroupAndMergeCells`, which joins cells through `Merge`.
 */
#include "ObjectsExtraction/Src/Preprocessing/Texture/TextureCell.h"

#include "Platform/Korv/Errors.h"
#include "Toolset/Statistics/NumericalTools.h"

namespace Pagora {
namespace {

// Short runs: a screen has hundreds in a cell, and a dilation by a few pixels joins nearly all of them.
constexpr uint32_t MinStrongShortRuns = 400;
constexpr uint32_t MinWeakShortRuns = 250;
constexpr int64_t StrongShortRunsPerDilatedRun = 80;
constexpr int64_t WeakShortRunsPerDilatedRun = 30;
// Enough small areas, or short runs with 4-connected areas, for a weak texture.
constexpr uint32_t MinWeakSmall8Areas = 15;
constexpr uint32_t MinWeakSmall4Areas = 30;
constexpr uint32_t MinWeakShortRunsWithAreas = 125;

// The bands [start, start + size) from the start on, the last one cut at the end.
std::vector<CInterval> bandsFrom(int start, int end, int size)
{
    std::vector<CInterval> bands;
    // The strict test leaves the last band for the line below, so it is never empty while start <
    // end: 0 to 150 by 72 gives 0-72, 72-144 and 144-150, and 0 to 144 gives two full bands.
    for (; start < end - size; start += size)
        bands.push_back({start, start + size});
    bands.push_back({start, end});
    return bands;
}

void addGridCells(int start, Korv::CSize size, int cellSize, CTextureCells& cells)
{
    for (const CInterval rows : bandsFrom(start, size.Height, cellSize)) {
        for (const CInterval columns : bandsFrom(start, size.Width, cellSize))
            cells.push_back(
                std::make_unique<CTextureCell>(CTextureCell{.Rect{columns.Begin, rows.Begin, columns.End, rows.End}}));
    }
}

} // namespace

CTextureSizes CTextureSizes::ForResolution(int resolution)
{
    return {.Dilation = DilationLength.ToPixels(resolution),
        .SmallAreaPixels = SmallAreaPixelLimit.ToPixels(resolution),
        .SmallAreaExtent = SmallAreaExtentLimit.ToPixels(resolution),
        .ShortRun = ShortRunLength.ToPixels(resolution)};
}

// Grouping also copies a cell by merging it into a default one, so a measure left out here would
// be lost from the copy.
void CTextureCell::Merge(const CTextureCell& other)
{
    Rect |= other.Rect;
    BlackPixels += other.BlackPixels;
    ShortRuns += other.ShortRuns;
    Small8Areas += other.Small8Areas;
    Small4Areas += other.Small4Areas;
    BlackPixels2 += other.BlackPixels2;
    DilatedShortRuns += other.DilatedShortRuns;
    BlackPixels4 += other.BlackPixels4;
    AreaRects.insert(AreaRects.end(), other.AreaRects.begin(), other.AreaRects.end());
}

CTextureGrid::CTextureGrid(Korv::CSize imageSize, int firstCellSize, bool hasShiftedGrid) :
    imageSize(imageSize), cellSize(std::max(1, firstCellSize))
{
    const int width = imageSize.Width;
    const int height = imageSize.Height;
    // Only full cells count, hence the rounding down: 5100 x 6600 pixels with cells of 72 give 91
    // * 70 = 6370, so the size doubles to 144, which gives 45 * 35 = 1575.
    while (int64_t{height / cellSize} * (width / cellSize) > MaxFullCells)
        cellSize *= 2;
    const int half = cellSize / 2;
    // The shifted grid must start inside the image on both axes, or its first band would be empty
    // or reversed.
    if (hasShiftedGrid && half > 0 && half < std::min(width, height))
        shift = half;

    columns = DivideRoundingUp(width, cellSize);
    rows = DivideRoundingUp(height, cellSize);
    // One more than the longer side, so that the exclusive end of a rectangle can be looked up
    // too.
    const int coordinateCount = std::max(width, height) + 1;
    map.resize(coordinateCount);
    for (int i = 0; i < coordinateCount; ++i)
        map[i] = i / cellSize;
    if (shift.has_value()) {
        shiftedColumns = DivideRoundingUp(width - *shift, cellSize);
        shiftedRows = DivideRoundingUp(height - *shift, cellSize);
        shiftedMap.resize(coordinateCount);
        // Division rounds toward zero, so without the test a coordinate just before the shift
        // would land in cell 0.
        for (int i = 0; i < coordinateCount; ++i)
            shiftedMap[i] = i < *shift ? -1 : (i - *shift) / cellSize;
    }
}

CTextureCells CTextureGrid::BuildCells() const
{
    CTextureCells cells;
    addGridCells(0, imageSize, cellSize, cells);
    Korv::Assert(std::ssize(cells) == FirstGridCellCount());
    if (shift.has_value()) {
        addGridCells(*shift, imageSize, cellSize, cells);
        Korv::Assert(std::ssize(cells) == CellCount());
    }
    return cells;
}

bool IsStrongShortRunCell(const CTextureCell& cell)
{
    // 400 short runs allow at most 5 dilated ones. The 64-bit factor keeps the product from
    // wrapping.
    return cell.ShortRuns >= MinStrongShortRuns
        && StrongShortRunsPerDilatedRun * cell.DilatedShortRuns <= int64_t{cell.ShortRuns};
}

bool IsWeakShortRunCell(const CTextureCell& cell)
{
    return cell.ShortRuns >= MinWeakShortRuns
        && WeakShortRunsPerDilatedRun * cell.DilatedShortRuns <= int64_t{cell.ShortRuns};
}

bool IsStrongFineCell(const CTextureCell& cell)
{
    // Growth by 4 pixels must stay below 7/6 of that by 2: under 700 for 600. A cell with no
    // growth fails.
    return IsStrongShortRunCell(cell) && 6 * cell.Growth4() < 7 * cell.Growth2();
}

bool IsWeakFineCell(const CTextureCell& cell)
{
    return IsWeakShortRunCell(cell) && 2 * cell.Growth4() < 3 * cell.Growth2();
}

bool IsStrongCell(const CTextureCellOptions& options, const CTextureCell& cell)
{
    return IsStrongShortRunCell(cell)
        || cell.Small8Areas >= static_cast<uint32_t>(GetTextureCellCapacity(options.IsAggressiveMode));
}

TTextureCellKind GetCellKind(const CTextureCellOptions& options, const CTextureCell& cell)
{
    if (IsStrongFineCell(cell))
        return TTextureCellKind::StrongFine;
    // Tested before the strong kind, so a weak fine cell may also pass `IsStrongCell`; grouping
    // asks again to keep such a cell out of the weak list.
    if (IsWeakFineCell(cell))
        return TTextureCellKind::WeakFine;
    if (IsStrongCell(options, cell))
        return TTextureCellKind::Strong;
    if (cell.Small8Areas >= MinWeakSmall8Areas
        || (cell.Small4Areas >= MinWeakSmall4Areas && cell.ShortRuns >= MinWeakShortRunsWithAreas))
        return TTextureCellKind::Weak;
    // Reached by cells with enough short runs whose growth is too large for a fine screen.
    if (IsWeakShortRunCell(cell))
        return TTextureCellKind::Weak;
    return TTextureCellKind::None;
}

} // namespace Pagora
