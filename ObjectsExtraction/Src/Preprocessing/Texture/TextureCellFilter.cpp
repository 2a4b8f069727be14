#include "ObjectsExtraction/Src/Preprocessing/Texture/TextureCellFilter.h"

#include "Platform/Image/ImageLines.h"
#include "Toolset/Statistics/NumericalTools.h"

#include <array>
#include <optional>
#include <span>

namespace Pagora {
namespace {

constexpr int BlockSize = 3;
constexpr int FullBlock = BlockSize * BlockSize;
// A cell of full size at 300 dpi, to which the counts of other cells are scaled.
constexpr int64_t ReferenceCellArea = 72 * 72;

// A cell with few areas is examined whatever the mode, and held to a stricter standard.
constexpr uint32_t MaxSparseSmall8Areas = 30;
constexpr uint32_t MaxSparseSmall4Areas = 35;
constexpr int SparseContentThreshold = 20;
constexpr int DenseContentThreshold = 2;
constexpr int SparseBackgroundPatch = 6;
constexpr int DenseBackgroundPatch = 20;

struct CBlockGrid {
    const CTextureCell* Cell = nullptr;
    int Columns = 0;
    int Rows = 0;
    std::vector<int> Values;

    explicit CBlockGrid(const CTextureCell& cell) :
        Cell(&cell), Columns(cell.Rect.Width() / BlockSize), Rows(cell.Rect.Height() / BlockSize),
        Values(static_cast<size_t>(Columns) * Rows, 0)
    {}

    int& At(int column, int row)
    {
        Korv::Assert(0 <= column && column < Columns && 0 <= row && row < Rows);
        return Values[static_cast<size_t>(row) * Columns + column];
    }
    int At(int column, int row) const { return const_cast<CBlockGrid&>(*this).At(column, row); }
};

// Inclusive block bounds.
struct CBlockBounds {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    bool Contains(int column, int row) const
    {
        return Left <= column && column <= Right && Top <= row && row <= Bottom;
    }
    int BlockCount() const { return (Right - Left + 1) * (Bottom - Top + 1); }
};

bool isSparseCell(const CTextureCell& cell)
{
    return cell.Small8Areas < MaxSparseSmall8Areas && cell.Small4Areas < MaxSparseSmall4Areas;
}

bool needsBlockGrid(const CTextureCellFilterContext& context, const CTextureCell& cell)
{
    if (isSparseCell(cell))
        return true;
    if (!context.IsAggressiveMode)
        return false;
    const int64_t area = cell.Rect.Area();
    const auto scaled = [area](uint32_t count) { return RoundedDivide(count * area, ReferenceCellArea); };
    const int eight = scaled(cell.Small8Areas);
    const int four = scaled(cell.Small4Areas);
    const int runs = scaled(cell.ShortRuns);
    const int dilatedRuns = scaled(cell.DilatedShortRuns);
    return eight <= 100 && four <= 160 && four <= 4 * eight && 100 <= runs && runs <= 700 && dilatedRuns <= 100
        && 4 * dilatedRuns <= runs;
}

// The stroke's pixels in one row of blocks, with its columns relative to the cell. The stroke reaches into the cell.
void addStrokeToBlockRow(std::span<int> blocks, int start, int end)
{
    const int columns = std::ssize(blocks);
    const int first = std::max(start, 0) / BlockSize;
    if (first >= columns)
        return;
    const int last = std::min(columns - 1, (end - 1) / BlockSize);
    // A stroke that did not reach into the cell would write before its first block.
    Korv::Assert(first <= last);
    const auto overlap = [&](int column) {
        return std::max(0, std::min(end, (column + 1) * BlockSize) - std::max(start, column * BlockSize));
    };
    blocks[first] += overlap(first);
    if (last != first)
        blocks[last] += overlap(last);
    for (int column = first + 1; column < last; ++column)
        blocks[column] += BlockSize;
}

// The cells of a band lie side by side from left to right, so one walk along a line serves all their grids. A stroke
// that crosses the border of two cells goes to both.
void fillBlockGrids(const Image::CRleImageReader& reader, CInterval rows, std::vector<CBlockGrid>& grids)
{
    for (int y = rows.Begin; y < rows.End; ++y) {
        // The terminator stops both scans: its end lies beyond every left and its start beyond every right.
        const CRleStroke* stroke = reader.Line(y).begin();
        for (CBlockGrid& grid : grids) {
            const CSRect& rect = grid.Cell->Rect;
            while (stroke->End <= rect.Left)
                ++stroke;
            // Pixels in the last rows of a cell that are too few for a block count nowhere.
            const int row = (y - rect.Top) / BlockSize;
            if (row < 0 || row >= grid.Rows)
                continue;
            const std::span<int> blocks(
                grid.Values.data() + static_cast<size_t>(row) * grid.Columns, static_cast<size_t>(grid.Columns));
            for (const CRleStroke* crossing = stroke; crossing->Start < rect.Right; ++crossing)
                addStrokeToBlockRow(blocks, crossing->Start - rect.Left, crossing->End - rect.Left);
        }
    }
}

int lineSum(const CBlockGrid& grid, bool isRow, int index)
{
    int sum = 0;
    for (int i = 0; i < (isRow ? grid.Columns : grid.Rows); ++i)
        sum += isRow ? grid.At(i, index) : grid.At(index, i);
    return sum;
}

// Trims the first side, in the order top, left, bottom, right, whose first line is empty; nothing when a side has no
// content in its first half.
std::optional<CBlockBounds> findContentBounds(const CBlockGrid& grid, int threshold)
{
    CBlockBounds bounds{0, 0, grid.Columns - 1, grid.Rows - 1};
    enum class TSide { Top, Left, Bottom, Right };
    for (const TSide side : {TSide::Top, TSide::Left, TSide::Bottom, TSide::Right}) {
        const bool isRow = side == TSide::Top || side == TSide::Bottom;
        const bool isFromStart = side == TSide::Top || side == TSide::Left;
        const int lineCount = isRow ? grid.Rows : grid.Columns;
        const int lastExamined = std::min(lineCount / 2, lineCount - 1);
        int found = -1;
        for (int k = 0; k <= lastExamined && found == -1; ++k) {
            if (lineSum(grid, isRow, isFromStart ? k : lineCount - 1 - k) > threshold)
                found = k;
        }
        if (found == -1)
            return std::nullopt;
        if (found == 0)
            continue;
        const int trim = found + 1;
        switch (side) {
        case TSide::Top:
            bounds.Top = std::min(bounds.Bottom, trim);
            break;
        case TSide::Left:
            bounds.Left = std::min(bounds.Right, trim);
            break;
        case TSide::Bottom:
            bounds.Bottom = std::max(bounds.Top, bounds.Bottom - trim);
            break;
        case TSide::Right:
            bounds.Right = std::max(bounds.Left, bounds.Right - trim);
            break;
        }
        break;
    }
    return bounds;
}

// Whether some 4-connected patch of background blocks inside the bounds reaches the size.
bool hasBackgroundComponent(
    const CTextureCellFilterContext& context, const CBlockGrid& grid, const CBlockBounds& bounds, int minSize)
{
    const auto isBackground = [&](int column, int row) {
        return grid.At(column, row) == (context.IsInverted ? FullBlock : 0);
    };
    std::vector<bool> visited(grid.Values.size(), false);
    const auto mark = [&](int column, int row) {
        Korv::Assert(bounds.Contains(column, row));
        visited[static_cast<size_t>(row) * grid.Columns + column] = true;
    };
    const auto isVisited = [&](int column, int row) {
        return visited[static_cast<size_t>(row) * grid.Columns + column];
    };
    std::vector<std::pair<int, int>> stack;
    for (int row = bounds.Top; row <= bounds.Bottom; ++row) {
        for (int column = bounds.Left; column <= bounds.Right; ++column) {
            if (isVisited(column, row) || !isBackground(column, row))
                continue;
            mark(column, row);
            stack.assign(1, {column, row});
            int size = 1;
            while (!stack.empty()) {
                if (size >= minSize)
                    return true;
                const auto [x, y] = stack.back();
                stack.pop_back();
                for (const auto& [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
                    const int nx = x + dx;
                    const int ny = y + dy;
                    if (bounds.Contains(nx, ny) && !isVisited(nx, ny) && isBackground(nx, ny)) {
                        mark(nx, ny);
                        stack.emplace_back(nx, ny);
                        ++size;
                    }
                }
            }
            if (size >= minSize)
                return true;
        }
    }
    return false;
}

bool shouldDropCell(const CTextureCellFilterContext& context, const CBlockGrid& grid)
{
    const bool isSparse = isSparseCell(*grid.Cell);
    const auto bounds = findContentBounds(grid, isSparse ? SparseContentThreshold : DenseContentThreshold);
    if (!bounds.has_value())
        return true;
    if (isSparse)
        return hasBackgroundComponent(context, grid, *bounds, SparseBackgroundPatch);

    Korv::Assert(context.IsAggressiveMode);
    const int blockCount = bounds->BlockCount();
    Korv::Assert(blockCount >= 1);
    std::array<int, FullBlock + 1> histogram{};
    for (int row = bounds->Top; row <= bounds->Bottom; ++row) {
        for (int column = bounds->Left; column <= bounds->Right; ++column)
            ++histogram[std::clamp(grid.At(column, row), 0, FullBlock)];
    }
    return 3 * histogram[0] >= blockCount && histogram[FullBlock] <= 3
        && hasBackgroundComponent(context, grid, *bounds, DenseBackgroundPatch);
}

// The end of the band that starts at the index, after checking the order of its cells.
size_t findBandEnd(const CTextureCells& cells, size_t start)
{
    const CSRect& first = cells[start]->Rect;
    size_t end = start + 1;
    for (; end < cells.size(); ++end) {
        const CSRect& cell = cells[end]->Rect;
        const CSRect& previous = cells[end - 1]->Rect;
        if (cell.Top != first.Top) {
            Korv::Assert(cell.Top > previous.Top && cell.Top >= first.Bottom);
            break;
        }
        Korv::Assert(cell.Bottom == first.Bottom && cell.Left >= previous.Right);
    }
    return end;
}

} // namespace

void FilterTextureCells(const CTextureCellFilterContext& context, const Image::IImage& image, CTextureCells& cells)
{
    if (cells.empty())
        return;
    const Image::CRleImageReader reader(image);
    for (size_t start = 0; start < cells.size();) {
        const size_t end = findBandEnd(cells, start);
        std::vector<CBlockGrid> grids;
        std::vector<size_t> indices;
        for (size_t i = start; i < end; ++i) {
            if (needsBlockGrid(context, *cells[i])) {
                grids.emplace_back(*cells[i]);
                indices.push_back(i);
            }
        }
        if (!grids.empty()) {
            fillBlockGrids(reader, cells[start]->Rect.Rows(), grids);
            for (size_t k = 0; k < grids.size(); ++k) {
                Korv::Assert(grids[k].Cell == cells[indices[k]].get());
                if (shouldDropCell(context, grids[k]))
                    cells[indices[k]] = nullptr;
            }
        }
        start = end;
    }
    std::erase(cells, nullptr);
}

} // namespace Pagora
