/*
 * Checks the life of texture cells: a grid cuts the page into them, their measures give them a
 * kind, a filter drops cells without even content, and merging joins neighbours into larger areas.
 * The filter and the merge both change the list they are given, so tests that need the same cells
 * twice build or copy them anew. Lists are in band order, by top and then by left, which the
 * filter demands and the merge preserves. Results are mostly compared as rectangles, whose
 * sequence therefore matters as well.
 */
#include "ObjectsExtraction/Src/Preprocessing/Texture/TextureCell.h"
#include "ObjectsExtraction/Src/Preprocessing/Texture/TextureCellFilter.h"
#include "ObjectsExtraction/Src/Preprocessing/Texture/TextureCellMerging.h"
#include "ObjectsExtraction/Src/Preprocessing/Texture/TextureKind.h"
#include "ObjectsExtraction/Src/Preprocessing/Texture/TextureRegionDecision.h"
#include "Tests/Support/Printers.h"
#include "Tests/Support/TestPage.h"

#include <gmock/gmock.h>

#include <random>

namespace Pagora::Testing {
namespace {

using testing::ElementsAre;

TEST(TextureGridTest, LargePagesGetLargerCells)
{
    const struct {
        Korv::CSize Size;
        int Resolution;
        int CellSize;
        int Columns;
        int Rows;
    } cases[]{
        {{2480, 3508}, 300, 72, 35, 49},
        {{4960, 7016}, 600, 144, 35, 49},
        {{4960, 7016}, 100, 96, 52, 74},
    };
    for (const auto& [size, resolution, cellSize, columns, rows] : cases) {
        const CTextureGrid grid(size, CTextureSizes::FirstCellSize.ToPixels(resolution), false);
        EXPECT_EQ(grid.CellSize(), cellSize) << resolution;
        EXPECT_EQ(grid.Columns(), columns) << resolution;
        EXPECT_EQ(grid.Rows(), rows) << resolution;
        EXPECT_EQ(std::ssize(grid.BuildCells()), columns * rows);
    }
    const CTextureSizes low = CTextureSizes::ForResolution(72);
    EXPECT_EQ(low.ShortRun, 0) << "no run is short at 72 dpi";
    EXPECT_EQ(low.Dilation, 0);
}

TEST(TextureGridTest, TheShiftedGridStartsHalfACellInAndIsCutAtTheBorder)
{
    const CTextureGrid grid({200, 100}, 72, true);
    ASSERT_EQ(grid.Shift(), 36);
    const CTextureCells cells = grid.BuildCells();
    // The plain grid has 3 x 2 cells. The shifted one has columns at 36, 108 and 180 but a single
    // row at 36, since the next would start at 108, below the page. The shifted cells follow the
    // plain ones in the list, from index 6.
    ASSERT_EQ(std::ssize(cells), 3 * 2 + 3 * 1);
    EXPECT_EQ(cells[5]->Rect, CSRect(144, 72, 200, 100));
    EXPECT_EQ(cells[6]->Rect, CSRect(36, 36, 108, 100));
    EXPECT_EQ(cells[8]->Rect, CSRect(180, 36, 200, 100));
    // Pixel 35 lies before the first shifted cell, so it maps to none.
    EXPECT_EQ(grid.ShiftedMapIndex(35), -1);
    EXPECT_FALSE(CTextureGrid({200, 100}, 72, false).Shift().has_value());
    EXPECT_FALSE(CTextureGrid({200, 30}, 72, true).Shift().has_value()) << "half a cell is not below both sides";
}

TEST(TextureCellTest, KindsFollowTheShortRunsAndTheSmallAreas)
{
    const auto kindOf = [](CTextureCell cell, bool isAggressive = false) {
        return GetCellKind({.IsAggressiveMode = isAggressive}, cell);
    };
    using enum TTextureCellKind;
    EXPECT_EQ(kindOf({}), None);
    EXPECT_EQ(kindOf({.ShortRuns = 400, .BlackPixels2 = 7, .DilatedShortRuns = 5, .BlackPixels4 = 8}), StrongFine);
    // Only BlackPixels4 differs from the case before: 8 beside a BlackPixels2 of 7 still counts as
    // fine, 11 does not.
    EXPECT_EQ(kindOf({.ShortRuns = 400, .BlackPixels2 = 7, .DilatedShortRuns = 5, .BlackPixels4 = 11}), Strong);
    EXPECT_EQ(kindOf({.ShortRuns = 300, .BlackPixels2 = 3, .DilatedShortRuns = 10, .BlackPixels4 = 4}), WeakFine);
    EXPECT_EQ(kindOf({.ShortRuns = 300, .DilatedShortRuns = 11}), None);
    EXPECT_EQ(kindOf({.Small8Areas = 36}), Strong);
    EXPECT_EQ(kindOf({.Small8Areas = 36}, true), Weak) << "a fuller cell is needed";
    // Here short runs and small areas are both present, and together they give a weak cell.
    EXPECT_EQ(kindOf({.ShortRuns = 125, .Small4Areas = 30}), Weak);

    // This kind does not even go with itself, so equal kinds must not be taken as compatible
    // without asking.
    EXPECT_FALSE(AreTextureKindsCompatible(TTextureKind::CoarseTouching, TTextureKind::CoarseTouching));
    // The relation is not symmetric, as the next line shows with the same two kinds swapped;
    // callers have to mind the order of the arguments.
    EXPECT_TRUE(AreTextureKindsCompatible(TTextureKind::CleanDots, TTextureKind::Coarse));
    EXPECT_FALSE(AreTextureKindsCompatible(TTextureKind::Coarse, TTextureKind::CleanDots));
}

TEST(TextureCellTest, FewDotsAreCleanOnlyOutsideTheAggressiveMode)
{
    const CTextureCell cell{.Small8Areas = 14};
    EXPECT_TRUE(IsCleanDotCell(false, cell));
    EXPECT_FALSE(IsCleanDotCell(true, cell));
}

CTextureCells makeCells(std::initializer_list<CTextureCell> cells)
{
    // The cells own their objects through unique_ptr, which an initializer list cannot hand over,
    // so the list carries plain cells and each is copied to the heap here.
    CTextureCells made;
    for (const CTextureCell& cell : cells)
        made.push_back(std::make_unique<CTextureCell>(cell));
    return made;
}

std::vector<CSRect> rectsOf(const CTextureCells& cells)
{
    std::vector<CSRect> rects;
    for (const auto& cell : cells)
        rects.push_back(cell->Rect);
    return rects;
}

TEST(TextureCellFilterTest, SparseCellsWithoutEvenContentGo)
{
    CTestPage page(300, 72);
    // Black only in the bottom half.
    page.Screen({0, 40, 72, 72}, 2, 4);
    // Even dots with a hole of 6 blocks, and another with a hole of 5.
    page.Screen({72, 0, 144, 72}, 2, 3).Erase({90, 30, 108, 33});
    page.Screen({144, 0, 216, 72}, 2, 3).Erase({162, 30, 177, 33});
    // Two pixels are narrower than one block, so this cell has no whole block to judge.
    page.Screen({216, 0, 218, 72}, 1, 2);
    CTextureCells cells = makeCells({CTextureCell{.Rect{0, 0, 72, 72}}, CTextureCell{.Rect{72, 0, 144, 72}},
        CTextureCell{.Rect{144, 0, 216, 72}}, CTextureCell{.Rect{216, 0, 218, 72}}});
    FilterTextureCells({}, *page.BWImage(), cells);
    EXPECT_THAT(rectsOf(cells), ElementsAre(CSRect(144, 0, 216, 72)));

    // The same cell with the hole of 6 blocks that was dropped above. Its dots blacken 4 of the 9
    // pixels of a block, so no block is full and none counts as ground.
    CTextureCells inverted = makeCells({CTextureCell{.Rect{72, 0, 144, 72}}});
    FilterTextureCells({.IsInverted = true}, *page.BWImage(), inverted);
    EXPECT_THAT(rectsOf(inverted), ElementsAre(CSRect(72, 0, 144, 72)))
        << "on the inverted page only full blocks are the ground";
}

TEST(TextureCellFilterTest, AStrokeCountsInEveryCellOfTheBandThatItCrosses)
{
    CTestPage page(300, 72);
    // One stroke to each row of blocks, across three cells and two pixels into a fourth.
    for (int y = 0; y < 72; y += 3)
        page.Fill({0, y, 218, y + 1});
    // The first three cells get 3 black pixels in each row of blocks from one stroke. The fourth
    // gets just those at x = 216 and 217.
    CTextureCells cells = makeCells({CTextureCell{.Rect{0, 0, 72, 72}}, CTextureCell{.Rect{72, 0, 144, 72}},
        CTextureCell{.Rect{144, 0, 216, 72}}, CTextureCell{.Rect{216, 0, 288, 72}}});
    FilterTextureCells({}, *page.BWImage(), cells);
    EXPECT_THAT(rectsOf(cells), ElementsAre(CSRect(0, 0, 72, 72), CSRect(72, 0, 144, 72), CSRect(144, 0, 216, 72)))
        << "the last cell has two pixels to a row of blocks, too few for content";
}

// The grids of a band are filled in one walk along each line; each cell must come out as it would alone in its band.
// Strokes of every length cross the borders of touching and of separate cells, some lines are empty, cells have
// widths and heights that leave pixels outside every block, and the last cell of a band ends at the page border.
TEST(TextureCellFilterTest, CellsFilteredTogetherFareAsEachAlone)
{
    constexpr int Width = 200;
    // The first two bands touch, as do the last two, and rows 62 to 69 belong to none. Heights of
    // 31 and 20 are no multiple of 3, so rows are left over below the last blocks.
    const std::array<CInterval, 4> bands{{{0, 31}, {31, 62}, {70, 100}, {100, 120}}};
    int keptCount = 0;
    int droppedCount = 0;
    for (unsigned seed = 1; seed <= 20; ++seed) {
        std::mt19937 random(seed);
        const auto uniform = [&random](int low, int high) { return std::uniform_int_distribution(low, high)(random); };
        CTestPage page(Width, 120);
        for (int y = 0; y < 120; ++y) {
            if (uniform(0, 2) == 0)
                continue;
            const int maxGap = uniform(1, 30);
            for (int x = uniform(0, maxGap); x < Width; x += uniform(1, maxGap)) {
                // About one stroke in ten is long, 10 to 80 pixels, and can cross several cells;
                // the others have 1 to 4.
                const int end = std::min(Width, x + (uniform(0, 9) == 0 ? uniform(10, 80) : uniform(1, 4)));
                page.Fill({x, y, end, y + 1});
                // The loop step then adds a gap of at least 1, so strokes of one line never touch.
                x = end;
            }
        }
        CTextureCells cells;
        for (const CInterval rows : bands) {
            for (int left = uniform(0, 3); left < Width;) {
                const int right = std::min(Width, left + uniform(2, 40));
                // Bands from top to bottom and cells from left to right give the order that the
                // filter requires.
                cells.push_back(std::make_unique<CTextureCell>(CTextureCell{.Rect{left, rows.Begin, right, rows.End}}));
                left = right + (uniform(0, 1) == 0 ? 0 : uniform(1, 5));
            }
        }
        std::vector<CSRect> alone;
        for (const auto& cell : cells) {
            // Filters a copy, so the shared list stays whole for the joint run below.
            CTextureCells single = makeCells({*cell});
            FilterTextureCells({}, *page.BWImage(), single);
            if (!single.empty())
                alone.push_back(cell->Rect);
        }
        keptCount += std::ssize(alone);
        droppedCount += std::ssize(cells) - std::ssize(alone);
        // Has to come after the single runs, because it removes the dropped cells from the list
        // they walk.
        FilterTextureCells({}, *page.BWImage(), cells);
        EXPECT_EQ(rectsOf(cells), alone) << seed;
    }
    // Without both checks the comparison could pass on pages where the filter keeps everything or
    // nothing. The exact counts may vary with the standard library's distribution, so they are not
    // fixed.
    EXPECT_GT(keptCount, 0) << "the pages keep some cells";
    EXPECT_GT(droppedCount, 0) << "and drop others";
}

TEST(TextureCellFilterTest, CellsOutOfBandOrderAreAnInternalError)
{
    CTestPage page(200, 200);
    // Both cells have the same top, but the one at 72 stands before the one at 0.
    CTextureCells cells = makeCells({CTextureCell{.Rect{72, 0, 144, 72}}, CTextureCell{.Rect{0, 0, 72, 72}}});
    EXPECT_THROW(FilterTextureCells({}, *page.BWImage(), cells), Korv::CInternalError);
}

// A strong cell, whose kind is the same in both modes.
CTextureCell strongCell(const CSRect& rect)
{
    // The 36 areas tested above would be merely weak in the aggressive mode. With 40 in each cell,
    // a merged sum also tells how many cells went into it.
    return {.Rect = rect, .Small8Areas = 40};
}

TEST(TextureCellMergingTest, ACellTakesTheNeighboursThatCoverEnoughOfItsSide)
{
    const auto merge = [](CTextureCells cells, bool isAggressive) {
        GroupAndMergeCells({.IsAggressiveMode = isAggressive}, cells);
        return rectsOf(cells);
    };
    // A function rather than a value, because merging uses up the list and cells cannot be copied
    // as a list.
    const auto topNeighbours = [] {
        // The three upper cells cover 67 + 67 + 66 = 200 of the 300 pixels of the lower cell's top
        // side. Two thirds are just enough in the normal mode and too little in the aggressive
        // one.
        return makeCells({strongCell({0, 0, 67, 100}), strongCell({100, 0, 167, 100}), strongCell({200, 0, 266, 100}),
            strongCell({0, 100, 300, 200})});
    };
    EXPECT_THAT(merge(topNeighbours(), false), ElementsAre(CSRect(0, 0, 300, 200)));
    EXPECT_THAT(merge(topNeighbours(), true), testing::SizeIs(4));

    const auto sideBySide = makeCells({strongCell({0, 0, 72, 72}), strongCell({72, 0, 144, 72})});
    // A side covered in full, 72 of 72 pixels, is enough in the aggressive mode too.
    EXPECT_THAT(merge(makeCells({strongCell({0, 0, 72, 72}), strongCell({72, 0, 144, 72})}), true),
        ElementsAre(CSRect(0, 0, 144, 72)));
    EXPECT_THAT(
        merge(makeCells({strongCell({0, 0, 72, 72}), strongCell({72, 72, 144, 144})}), false), testing::SizeIs(2))
        << "diagonal neighbours share no side";
}

// A cell may take neighbours that stand before it in its own list, and others after it; the merged cell still goes
// to its place in cell order, before a cell of the same top that lies further right.
TEST(TextureCellMergingTest, ACellThatTakesCellsBeforeAndAfterItKeepsTheListInOrder)
{
    // The two cells above are too narrow to take the wide one below them, which takes both, and the one under it.
    CTextureCells cells = makeCells({strongCell({0, 0, 40, 50}), strongCell({60, 0, 100, 50}),
        strongCell({300, 0, 340, 50}), strongCell({0, 50, 100, 100}), strongCell({0, 100, 100, 150})});
    // The two narrow cells cover 40 + 40 of the 100 pixels on top of the wide cell, and the wide
    // cell covers the whole top of the one under it. The cell at 300 touches nothing and stays
    // alone.
    GroupAndMergeCells({}, cells);
    ASSERT_THAT(rectsOf(cells), ElementsAre(CSRect(0, 0, 100, 150), CSRect(300, 0, 340, 50)));
    // Four of the five cells were joined, each with 40 areas.
    EXPECT_EQ(cells[0]->Small8Areas, 4 * 40u);
}

TEST(TextureCellMergingTest, WeakCellsJoinAStrongAreaAndTheMeasuresAdd)
{
    CTextureCells cells = makeCells({strongCell({0, 0, 72, 72}), {.Rect{72, 0, 144, 72}, .Small8Areas = 20},
        {.Rect{500, 0, 572, 72}, .Small8Areas = 20}});
    GroupAndMergeCells({}, cells);
    // The weak cell at 72 shares a full side with the strong one and joins it, 40 + 20 = 60. The
    // one at 500 has no strong cell beside it and disappears.
    ASSERT_THAT(rectsOf(cells), ElementsAre(CSRect(0, 0, 144, 72)));
    EXPECT_EQ(cells[0]->Small8Areas, 60u);
}

} // namespace
} // namespace Pagora::Testing
