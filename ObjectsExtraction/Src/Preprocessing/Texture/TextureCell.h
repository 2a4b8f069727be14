// The square cells in which the texture search measures a page: their sizes, the grid that lays them out, and the
// record of what was counted in each.
#pragma once

#include "Inc/Points.h"
#include "Inc/SRect.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Pagora {

// The lengths that tell a texture element from print, in pixels at a resolution.
struct CTextureSizes {
    // A cell is a square inch at 300 dpi: room for enough elements to judge a pattern.
    static constexpr CPoints FirstCellSize{5184, 300};
    // The second count of short runs is taken on the page dilated by this much.
    static constexpr CPoints DilationLength{288, 300};
    // The largest element: 20 pixels and 5 pixels each way at 300 dpi.
    static constexpr CPoints SmallAreaPixelLimit{1440, 300};
    static constexpr CPoints SmallAreaExtentLimit{360, 300};
    static constexpr CPoints ShortRunLength{216, 300};

    int Dilation = 0;
    int SmallAreaPixels = 0;
    int SmallAreaExtent = 0;
    int ShortRun = 0;

    static CTextureSizes ForResolution(int resolution);
};

// One cell, or a merged group of them, with its measures over the searched image.
struct CTextureCell {
    CSRect Rect;
    uint32_t BlackPixels = 0;
    // Runs of one to the short-run length that lie in one grid column.
    uint32_t ShortRuns = 0;
    // Small 8-connected areas that touch the cell, less those lined up along a row or a column.
    uint32_t Small8Areas = 0;
    uint32_t Small4Areas = 0;
    // Black pixels of the page dilated horizontally by 2 and by 4 pixels.
    uint32_t BlackPixels2 = 0;
    // Short runs of the page dilated by the dilation length.
    uint32_t DilatedShortRuns = 0;
    uint32_t BlackPixels4 = 0;
    // The small areas met while the cell's band is open.
    std::vector<CSRect> AreaRects;

    // How much black a horizontal dilation by 2 and by 4 pixels adds: little for dots far apart, much for a fine
    // screen.
    int64_t Growth2() const { return int64_t{BlackPixels2} - BlackPixels; }
    int64_t Growth4() const { return int64_t{BlackPixels4} - BlackPixels; }

    // Takes the other's rectangle, measures and areas in.
    void Merge(const CTextureCell& other);
};

using CTextureCells = std::vector<std::unique_ptr<CTextureCell>>;

// Whether the inner rectangle lies within the outer one, borders included. Unlike `CSRect::Contains`, an empty
// rectangle lies only where its coordinates are.
constexpr bool LiesWithin(const CSRect& inner, const CSRect& outer)
{
    return outer.Left <= inner.Left && inner.Right <= outer.Right && outer.Top <= inner.Top
        && inner.Bottom <= outer.Bottom;
}

// Two square grids over an image: the first from the corner, and in aggressive mode a second shifted by half a cell,
// so that a pattern cut by a cell border is still seen whole. The last cells of a row or a column are cut at the
// border.
class CTextureGrid {
public:
    // Largest number of full cells in the first grid: larger pages get larger cells.
    static constexpr int MaxFullCells = 4095;

    CTextureGrid() = default;
    CTextureGrid(Korv::CSize imageSize, int firstCellSize, bool hasShiftedGrid);

    int CellSize() const { return cellSize; }
    // The offset of the shifted grid.
    std::optional<int> Shift() const { return shift; }
    CSRect ImageRect() const { return CSRect(imageSize); }

    int Columns() const { return columns; }
    int Rows() const { return rows; }
    int ShiftedColumns() const { return shiftedColumns; }
    int ShiftedRows() const { return shiftedRows; }
    int FirstGridCellCount() const { return columns * rows; }
    int CellCount() const { return FirstGridCellCount() + shiftedColumns * shiftedRows; }

    // The cell index along either axis of a coordinate from 0 to the longer side; -1 before the first shifted cell.
    int MapIndex(int coordinate) const { return map[coordinate]; }
    int ShiftedMapIndex(int coordinate) const { return shiftedMap[coordinate]; }
    int CellIndex(int x, int y) const { return map[y] * columns + map[x]; }
    int ShiftedCellIndex(int x, int y) const
    {
        return FirstGridCellCount() + shiftedMap[y] * shiftedColumns + shiftedMap[x];
    }

    // The cells of the first grid row by row, then those of the shifted grid, all with their measures at 0.
    CTextureCells BuildCells() const;

private:
    Korv::CSize imageSize;
    int cellSize = 0;
    std::optional<int> shift;
    int columns = 0;
    int rows = 0;
    int shiftedColumns = 0;
    int shiftedRows = 0;
    std::vector<int> map;
    std::vector<int> shiftedMap;
};

struct CTextureCellOptions {
    bool IsAggressiveMode = false;
};

// The most small areas that a cell records; a cell that has so many is a texture without further analysis.
constexpr int GetTextureCellCapacity(bool isAggressiveMode)
{
    return isAggressiveMode ? 40 : 36;
}

bool IsStrongShortRunCell(const CTextureCell& cell);
bool IsWeakShortRunCell(const CTextureCell& cell);
// Fine screens: many short runs that a dilation joins, and a dilation by 4 pixels adding little more than one by 2.
bool IsStrongFineCell(const CTextureCell& cell);
bool IsWeakFineCell(const CTextureCell& cell);
bool IsStrongCell(const CTextureCellOptions& options, const CTextureCell& cell);

// What a cell looks like, which steers its grouping.
enum class TTextureCellKind { None = 0, Strong = 1, Weak = 2, StrongFine = 3, WeakFine = 4 };

TTextureCellKind GetCellKind(const CTextureCellOptions& options, const CTextureCell& cell);

} // namespace Pagora
