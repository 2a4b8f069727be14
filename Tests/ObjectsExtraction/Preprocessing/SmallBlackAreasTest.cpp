/*
 * Checks how small connected black areas are counted per texture cell, summed into histograms and
 * turned into profiles. Each test draws a page, builds a receiver for the areas and lets one of
 * the two connectivity functions feed it, then reads the results from the cells or from the
 * receiver. The distributor writes into the cells it was given, so those are read after the pass.
 */
#include "ObjectsExtraction/Src/Preprocessing/Texture/SmallBlackAreas.h"

#include "Tests/Support/TestPage.h"

#include <gmock/gmock.h>

#include <numeric>

namespace Pagora::Testing {
namespace {

constexpr CSmallConnectedBlackAreaDeterminant DotLimits{.MaxPixelCount = 20, .MaxExtent = 5};

// The small 8-areas that the distributor leaves in the one cell of a square page.
uint32_t countCellAreas(const CTestPage& page, bool isAggressiveMode = false)
{
    const auto image = page.BWImage();
    // A cell as wide as the square page gives a grid of exactly one cell, which front() below
    // relies on.
    const CTextureGrid grid(page.Rect().Size(), page.Rect().Width(), false);
    CTextureCells cells = grid.BuildCells();
    CSmallConnectedBlackAreasDistributor distributor(
        DotLimits, grid, CSmallConnectedBlackAreasDistributor::TMode::Collect, isAggressiveMode, cells);
    ProcessBlackAreasWith8Connectivity({.CellSize = grid.CellSize()}, *image, page.Rect(), distributor);
    return cells.front()->Small8Areas;
}

TEST(SmallBlackAreasTest, DotsInALineArePrintAndDotsSpreadOutArePattern)
{
    CTestPage line(72, 72);
    // Twenty dots of 2 x 2 pixels in one row, the last ending at x = 62. The spread page has the
    // same number of dots, 4 rows of 5, so only their arrangement explains 0 against 20.
    line.Dots({3, 10, 5, 12}, TOrientation::Horizontal, 3, 20);
    EXPECT_EQ(countCellAreas(line), 0u);

    CTestPage spread(72, 72);
    for (int row = 0; row < 4; ++row)
        spread.Dots({10, 10 + 15 * row, 12, 12 + 15 * row}, TOrientation::Horizontal, 12, 5);
    EXPECT_EQ(countCellAreas(spread), 20u);

    CTestPage few(72, 72);
    few.Dots({3, 10, 5, 12}, TOrientation::Horizontal, 3, 14);
    EXPECT_EQ(countCellAreas(few), 14u) << "too few to look for lines";
}

TEST(SmallBlackAreasTest, AnAreaIsCountedInEveryCellItTouchesOfBothGrids)
{
    CTestPage page(144, 144);
    // The square lies over the corner at (72, 72), so it touches all four plain cells, but it fits
    // inside the first shifted cell, which spans 36 to 108 both ways. Hence five ones and three
    // zeros.
    page.Fill({70, 70, 74, 74});
    // Too long to be an element.
    page.Fill({100, 10, 130, 12});
    const auto image = page.BWImage();
    const CTextureGrid grid(page.Rect().Size(), 72, true);
    ASSERT_EQ(grid.Shift(), 36);
    CTextureCells cells = grid.BuildCells();
    ASSERT_EQ(cells.size(), 4u + 4u);
    CSmallConnectedBlackAreasDistributor distributor(
        DotLimits, grid, CSmallConnectedBlackAreasDistributor::TMode::Count, true, cells);
    // The size and offset given here have to match those of the grid, as the cells were built from
    // it.
    ProcessBlackAreasWith4Connectivity({.CellSize = 72, .ShiftedGridOffset = 36}, *image, page.Rect(), distributor);

    std::vector<uint32_t> counts;
    for (const auto& cell : cells)
        counts.push_back(cell->Small4Areas);
    EXPECT_THAT(counts, testing::ElementsAre(1, 1, 1, 1, 1, 0, 0, 0));
    EXPECT_EQ(cells[5]->Rect, CSRect(108, 36, 144, 108));
}

TEST(SmallBlackAreasTest, PropertiesCountEveryAreaButSumOnlyTheSmallOnes)
{
    CTestPage page(100, 40);
    // Areas of 1, 9 and 600 pixels with extents 1, 3 and 30. Values beyond a histogram go to its
    // last cell, so 600 lands in 79 and 30 in 19.
    page.Fill({10, 10, 11, 11}).Fill({20, 10, 23, 13}).Fill({30, 10, 60, 30});
    CSmallConnectedBlackAreasPropertiesCalculator calculator({.MaxPixelCount = 20, .MaxExtent = 5}, false);
    ProcessBlackAreasWith4Connectivity({.CellSize = 72}, *page.BWImage(), page.Rect(), calculator);

    EXPECT_EQ(calculator.SmallPixelSum(), 9) << "the single pixel is no element here";
    EXPECT_EQ(calculator.PixelCountHistogram()[1], 1);
    EXPECT_EQ(calculator.PixelCountHistogram()[9], 1);
    EXPECT_EQ(calculator.PixelCountHistogram()[79], 1) << "the large area goes to the last cell";
    EXPECT_EQ(calculator.ExtentHistogram()[19], 1);
}

TEST(SmallBlackAreasTest, TheRectProfilesMarkEachElementTwiceAndItsSurroundingsOnce)
{
    CTestPage page(40, 20);
    page.Fill({10, 5, 13, 8});
    CTextureRectCalculator calculator(page.Rect(), 72, DotLimits);
    ProcessBlackAreasWith8Connectivity({.CellSize = 72}, *page.BWImage(), page.Rect(), calculator);
    // The profile holds differences between neighbouring columns; the running sum turns them into
    // a count for each column. Columns 10 to 12 of the element get 2, and the 3 columns on either
    // side of it, 7 to 9 and 13 to 15, get 1.
    std::vector<int> columns = calculator.ColumnProfile();
    std::partial_sum(columns.begin(), columns.end(), columns.begin());
    EXPECT_THAT(std::vector(columns.begin() + 6, columns.begin() + 18),
        testing::ElementsAre(0, 1, 1, 1, 2, 2, 2, 1, 1, 1, 0, 0));
}

} // namespace
} // namespace Pagora::Testing
