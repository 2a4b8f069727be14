/*
 * Checks how screened areas are found on a page and erased from it, using synthetic pages painted
 * with CTestPage. The first tests run CTextureExtractor from end to end and compare its regions
 * with the known bounds of the painted dots; two more hand the found regions to
 * EraseTextureRegions and look at the pixels that remain. The later tests call inner steps
 * directly: the results of CountShortRuns and DistributeSmallAreas must match a plain recount of
 * the same image, and RemoveNestedTextureRegions gets hand-made regions.
 */
#include "ObjectsExtraction/Src/Preprocessing/Texture/TextureExtractor.h"

#include "ObjectsExtraction/Src/Model/PageRegions.h"
#include "ObjectsExtraction/Src/Model/Params/ObjectsExtractionParams.h"
#include "ObjectsExtraction/Src/Preprocessing/Texture/TextureEraser.h"
#include "ObjectsExtraction/Src/Preprocessing/Texture/TextureSearch.h"
#include "Platform/Image/ImageLines.h"
#include "Platform/Objects/InMemoryXContent.h"
#include "Tests/Support/PixelMatrix.h"
#include "Tests/Support/TestPage.h"
#include "Toolset/Images/ImageTransforms.h"

#include <gmock/gmock.h>

#include <random>

namespace Pagora::Testing {
namespace {

// Plain copies of the values of one region, which stay usable after the collection that extract()
// read them from is gone.
struct CFoundRegion {
    CSRect Rect;
    int Inverted = 0;
    int Kind = 0;
    int ElementMass = 0;
    int ElementSize = 0;
};

std::vector<CFoundRegion> extract(
    const Image::IImage& image, const CTextureExtractorOptions& options = {}, const IXPageContent* content = nullptr)
{
    std::vector<CFoundRegion> found;
    const auto regions = CTextureExtractor(image, content, options).Extract();
    for (const ITextureRegion* region : regions->GetAll()) {
        found.push_back({region->GetRect(), region->GetInverted(), region->GetKind(), region->GetElementMass(),
            region->GetElementSize()});
    }
    return found;
}

// The side of 720 pixels holds 90 dots at a pitch of 8. The last dot starts at 720 + 89 * 8 = 1432
// and is 3 pixels wide, so the dots end at 1435, five pixels before the patch does.
constexpr CSRect Patch{720, 720, 1440, 1440};
// The bounds of the dots of the patch.
constexpr CSRect Dots{720, 720, 1435, 1435};

CTestPage dottedPage()
{
    CTestPage page(2160, 2160);
    page.Screen(Patch, 3, 8);
    return page;
}

// Each side is compared on its own and may be off by up to tolerance pixels, inclusive, so a
// failure tells which side moved.
void expectNear(const CSRect& found, const CSRect& expected, int tolerance)
{
    EXPECT_LE(std::abs(found.Left - expected.Left), tolerance) << testing::PrintToString(found);
    EXPECT_LE(std::abs(found.Top - expected.Top), tolerance) << testing::PrintToString(found);
    EXPECT_LE(std::abs(found.Right - expected.Right), tolerance) << testing::PrintToString(found);
    EXPECT_LE(std::abs(found.Bottom - expected.Bottom), tolerance) << testing::PrintToString(found);
}

TEST(TextureExtractorTest, ADotScreenIsOneCoarseRegionWithTheDotsAsElements)
{
    // The page and its image are temporaries that live until the end of this statement. That is
    // long enough, because extract() returns values and no pointers to regions.
    const auto found = extract(*dottedPage().BWImage());
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].Inverted, 0);
    EXPECT_EQ(found[0].Kind, 0);
    EXPECT_EQ(found[0].ElementMass, 10);
    EXPECT_EQ(found[0].ElementSize, 4);
    expectNear(found[0].Rect, Dots, 3);
}

TEST(TextureExtractorTest, TheAggressiveSearchAlsoFindsTheScreen)
{
    const auto found = extract(*dottedPage().BWImage(), {.IsAggressiveMode = true});
    ASSERT_FALSE(found.empty());
    // The number of regions is left open in this mode; each one only has to lie within the dots,
    // give or take 3 pixels. Without the assertion above, an empty result would pass the loop
    // unnoticed.
    for (const CFoundRegion& region : found) {
        EXPECT_TRUE(Dots.Inflated(3, 3).Contains(region.Rect)) << testing::PrintToString(region.Rect);
        EXPECT_EQ(region.Kind, 0);
    }
}

TEST(TextureExtractorTest, TheNegativeOfAScreenIsFoundByTheInvertedSearch)
{
    const auto negative = InvertImage(*dottedPage().BWImage());
    const auto found = extract(*negative, {.IsInverted = true});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].Inverted, 1);
    // Inverting the page moves no pixel, so the bounds are those of the positive page and only the
    // Inverted value differs.
    expectNear(found[0].Rect, Dots, 3);
}

TEST(TextureExtractorTest, TooSmallAPatchOrPlainTextGivesNothing)
{
    CTestPage cell(2160, 2160);
    // A side of 72 pixels holds 9 by 9 dots of the same screen that is found when the patch is ten
    // times as wide.
    cell.Screen({720, 720, 792, 792}, 3, 8);
    EXPECT_THAT(extract(*cell.BWImage()), testing::IsEmpty());

    CTestPage text(2160, 2160);
    for (int line = 0; line < 20; ++line)
        text.Text({200, 300 + 60 * line}, "The quick brown fox jumps over the lazy dog, and again.");
    EXPECT_THAT(extract(*text.BWImage()), testing::IsEmpty());
}

TEST(TextureExtractorTest, WithBornDigitalContentOnlyPicturesAndPatternFillsMayBeTextures)
{
    const auto image = dottedPage().BWImage();
    const auto content = Korv::MakeObject<CInMemoryXPageContent>();
    // A plain fill over the whole page rules the screen out, although the pixels are the same as
    // in the first test. The same content object is extended further down, so this expectation has
    // to run before the pattern fill is added.
    content->AddRectangle({0, 0, 2160, 2160}, {.FilledNonZero = true});
    EXPECT_THAT(extract(*image, {}, content), testing::IsEmpty());

    content->AddRectangle(Patch.ToRect(), {.FilledNonZero = true}).Paint->FillColor.Kind = CXColor::PatternKind;
    EXPECT_THAT(extract(*image, {}, content), testing::SizeIs(1));
    const auto picture = Korv::MakeObject<CInMemoryXPageContent>();
    // The picture covers only 100 by 100 pixels in the middle of the patch, yet the screen is
    // still found.
    picture->AddImage({1000, 1000, 1100, 1100});
    EXPECT_THAT(extract(*image, {}, picture), testing::SizeIs(1));
}

TEST(TextureExtractorTest, ErasingTheFoundScreenKeepsABarAcrossIt)
{
    CTestPage page = dottedPage();
    page.Fill({700, 1000, 1460, 1010});
    const auto image = page.BWImage();
    const auto regions = CTextureExtractor(*image, nullptr, {}).Extract();
    ASSERT_EQ(regions->GetCount(), 1);
    const auto params = Korv::MakeObject<CObjectsExtractionParams>(TTextGraphicsType::Latin);
    const CPixelMatrix erased(*EraseTextureRegions(*params, *image, *regions));

    // The dots that stick out under the bar are a part of it.
    CTestPage expected(2160, 2160);
    // Rows of dots start at 720 + 8 * n. The row at 1000 ends at 1003, inside the bar, while the
    // row at 1008 ends at 1011, one pixel below the bar. The rectangle is 3 pixels high, so it
    // paints just that second row.
    expected.Fill({700, 1000, 1460, 1010}).Screen({720, 1008, 1440, 1011}, 3, 8);
    EXPECT_TRUE(erased == CPixelMatrix(*expected.BWImage())) << CountBlackPixels(*expected.BWImage()) << " expected";
}

TEST(TextureExtractorTest, TextOverAScreenStaysAndTheScreenAroundItGoes)
{
    CTestPage text(1200, 800);
    std::vector<CSRect> words;
    for (int line = 0; line < 8; ++line) {
        const auto lineWords =
            text.Text({100, 150 + 80 * line}, "The quick brown fox jumps over the lazy dog.", {.Points = 14});
        words.insert(words.end(), lineWords.begin(), lineWords.end());
    }
    // The screen goes onto a copy, so that text keeps the letters alone as the reference for what
    // must survive.
    CTestPage page = text;
    page.Screen({50, 50, 1150, 750}, 2, 5);
    const auto image = page.BWImage();
    const auto regions = CTextureExtractor(*image, nullptr, {}).Extract();
    ASSERT_EQ(regions->GetCount(), 1);
    const auto params = Korv::MakeObject<CObjectsExtractionParams>(TTextGraphicsType::Latin);
    const CPixelMatrix erased(*EraseTextureRegions(*params, *image, *regions));

    const CPixelMatrix letters(*text.BWImage());
    int kept = 0;
    int strays = 0;
    for (int y = 0; y < erased.Height(); ++y) {
        for (int x = 0; x < erased.Width(); ++x) {
            // A letter pixel counts as kept when it is still black after the erasure. A stray is a
            // black pixel outside all word rectangles, each grown by 3 pixels.
            kept += letters(x, y) && erased(x, y);
            // Dots that touch a letter stay with it.
            const bool isNearWord = std::ranges::any_of(
                words, [&](const CSRect& word) { return word.Inflated(3, 3).Contains(CSPoint(x, y)); });
            strays += erased(x, y) && !isNearWord;
        }
    }
    // The percentage is compared by multiplication, which avoids rounding: of 10000 letter pixels
    // at most 200 may be lost.
    EXPECT_GE(100 * kept, 98 * CountBlackPixels(*text.BWImage()));
    EXPECT_EQ(strays, 0);
}

// A short run counts in the cell of each grid whose column holds it and the pixel after it, as a look-up of each run
// finds it; on pages that end on a cell border and inside a cell, and on the lines above the shifted grid.
TEST(TextureExtractorTest, ShortRunsCountInTheCellsThatHoldThem)
{
    for (const Korv::CSize size : {Korv::CSize{250, 180}, Korv::CSize{216, 144}}) {
        SCOPED_TRACE(testing::PrintToString(size.Width));
        CTestPage page(size.Width, size.Height);
        // The width serves as the seed, so each page size has its own noise and a failure can be
        // repeated.
        std::mt19937 random(size.Width);
        const auto uniform = [&random](int low, int high) { return std::uniform_int_distribution(low, high)(random); };
        for (int y = 0; y < size.Height; ++y) {
            // The gap added after each run is at least one pixel, so neighbouring runs never
            // merge. For example, a run from 3 of length 4 ends at 7, and with a gap of 2 the next
            // one starts at 9. A run that would cross the right side is cut at the page width,
            // which also ends the loop.
            for (int x = uniform(0, 5); x < size.Width; x += uniform(1, 6)) {
                const int end = std::min(size.Width, x + uniform(1, 8));
                page.Fill({x, y, end, y + 1});
                x = end;
            }
        }
        const auto image = page.BWImage();
        const CTextureSearchContext context(*image, nullptr, {.IsAggressiveMode = true});
        const CTextureGrid& grid = context.Grid;
        // The recount below covers the plain and the shifted grid, so the test stops here if the
        // context has no shifted one.
        ASSERT_TRUE(grid.Shift().has_value());
        const CTextureCells cells = grid.BuildCells();
        CountShortRuns(context, *image, TShortRunPass::Plain, cells);
        CountShortRuns(context, *image, TShortRunPass::Dilated, cells);

        // Cells of both grids share one numbering: CellIndex and ShiftedCellIndex both index these
        // vectors as well as cells.
        std::vector<uint32_t> shortRuns(cells.size());
        std::vector<uint32_t> dilatedShortRuns(cells.size());
        const Image::CRleImageReader reader(*image);
        for (int y = 0; y < reader.Height(); ++y) {
            for (const CRleStroke run : reader.Line(y)) {
                const auto count = [&](int cell) {
                    shortRuns[cell] += run.Length() <= context.Sizes.ShortRun ? 1 : 0;
                    dilatedShortRuns[cell] += run.Length() <= context.Sizes.ShortRun + context.Sizes.Dilation ? 1 : 0;
                };
                // End is the pixel after the run. A run that fills its column up to the border has
                // its End in the next column and is therefore not counted.
                if (grid.MapIndex(run.Start) == grid.MapIndex(run.End))
                    count(grid.CellIndex(run.Start, y));
                // An index of -1 means that the shifted grid does not hold the position. It has to
                // be ruled out explicitly, since a run whose Start and End both give -1 would pass
                // the comparison of columns and be counted in a cell that does not exist.
                const int shiftedColumn = grid.ShiftedMapIndex(run.Start);
                if (shiftedColumn != -1 && grid.ShiftedMapIndex(y) != -1
                    && shiftedColumn == grid.ShiftedMapIndex(run.End))
                    count(grid.ShiftedCellIndex(run.Start, y));
            }
        }
        for (size_t i = 0; i < cells.size(); ++i) {
            EXPECT_EQ(cells[i]->ShortRuns, shortRuns[i]) << i;
            EXPECT_EQ(cells[i]->DilatedShortRuns, dilatedShortRuns[i]) << i;
        }
    }
}

// A cell that covers the whole page takes the statistics that the small-area passes gathered over it, so they must be
// those of a scan of the page of its own, under each connectivity and with either grid.
TEST(TextureExtractorTest, TheSmallAreaPassesMeasureThePageAsAScanOfItsOwn)
{
    // Speckle, where corners join what sides do not, over a page that ends inside a cell; with a screen and a bar.
    CTestPage page(1000, 700);
    page.Noise(page.Rect(), 0.2).Screen({100, 100, 400, 400}, 3, 8).Fill({500, 500, 900, 540});
    const auto image = page.BWImage();
    for (const bool isAggressiveMode : {false, true}) {
        SCOPED_TRACE(isAggressiveMode ? "aggressive" : "normal");
        const CTextureSearchContext context(*image, nullptr, {.IsAggressiveMode = isAggressiveMode});
        const CTextureCells cells = context.Grid.BuildCells();
        const CWholeImageAreas wholeImage = DistributeSmallAreas(context, *image, cells);

        const auto expectSame = [&](const CMeasuredAreas& measured, auto scan) {
            // Each call needs a fresh calculator, because the scan gathers its statistics into it.
            // The comparison of the counts runs the scan, so it must stay ahead of the others.
            CSmallConnectedBlackAreasPropertiesCalculator own = CreateSmallAreasCalculator(context);
            EXPECT_EQ(measured.Count, scan(context.AreasGrid(), *image, context.Grid.ImageRect(), own));
            EXPECT_EQ(measured.Statistics.SmallPixelSum(), own.SmallPixelSum());
            EXPECT_THAT(
                measured.Statistics.PixelCountHistogram(), testing::ElementsAreArray(own.PixelCountHistogram()));
            EXPECT_THAT(measured.Statistics.ExtentHistogram(), testing::ElementsAreArray(own.ExtentHistogram()));
        };
        expectSame(wholeImage.With8Connectivity, ProcessBlackAreasWith8Connectivity);
        expectSame(wholeImage.With4Connectivity, ProcessBlackAreasWith4Connectivity);
        // Two pixels that touch only at a corner are one area under 8-connectivity and two under
        // 4-connectivity. Were the counts equal, a mix-up of the two results could go unnoticed
        // above.
        EXPECT_LT(wholeImage.With8Connectivity.Count, wholeImage.With4Connectivity.Count)
            << "the page tells the connectivities apart";
    }
}

struct CNestedCase {
    const char* Name;
    std::vector<std::pair<CSRect, int>> Regions;
    // The indices of the regions that stay, in their order.
    std::vector<int> Kept;
};

TEST(TextureExtractorTest, AnInnerRegionStaysOnlyWhenItIsFinerAndNotTiny)
{
    constexpr CSRect Outer{0, 0, 400, 400};
    constexpr CSRect Inner{100, 100, 300, 300};
    // Less than a sixteenth of the outer area.
    constexpr CSRect Tiny{100, 100, 199, 199};
    constexpr CSRect Apart{500, 0, 600, 100};
    // The number beside a rectangle is its kind, and a greater kind is finer. The outer area is
    // 400 * 400 = 160000, a sixteenth of which is 10000: Tiny, with 99 * 99 = 9801, falls below
    // it, while Inner, with 40000, does not. The last case removes two neighbours in the list,
    // which would catch a removal loop that skips the item after a removed one.
    const CNestedCase cases[]{
        {"finer inside coarser", {{Outer, 0}, {Inner, 3}}, {0, 1}},
        {"finer inside coarser, inner first", {{Inner, 2}, {Outer, 1}}, {0, 1}},
        {"same kind", {{Outer, 1}, {Inner, 1}}, {0}},
        {"same kind, inner first", {{Inner, 0}, {Outer, 0}}, {1}},
        {"coarser inside finer", {{Outer, 3}, {Inner, 0}}, {0}},
        {"tiny, though finer", {{Outer, 0}, {Tiny, 3}}, {0}},
        {"equal rectangles: the later goes", {{Outer, 3}, {Outer, 0}}, {0}},
        {"two inner regions go, one after the other", {{Inner, 0}, {Tiny, 0}, {Outer, 0}, {Apart, 0}}, {2, 3}},
    };
    for (const CNestedCase& test : cases) {
        SCOPED_TRACE(test.Name);
        const auto regions = CreatePageRegions<ITextureRegion>();
        for (const auto& [rect, kind] : test.Regions) {
            auto region = CreatePageRegion<ITextureRegion>();
            region->SetRect(rect);
            region->SetKind(kind);
            AppendRegion(*regions, region.Get());
        }
        // The pointers are collected before the removal, because the indices in Kept refer to the
        // full list and shift once a region goes. Comparing pointers also checks that the very
        // same regions stay, in their old order.
        std::vector<const ITextureRegion*> expected;
        for (const int index : test.Kept)
            expected.push_back(regions->GetAt(index));

        RemoveNestedTextureRegions(*regions);
        EXPECT_THAT(regions->GetAll(), testing::ElementsAreArray(expected));
    }
}

} // namespace
} // namespace Pagora::Testing
