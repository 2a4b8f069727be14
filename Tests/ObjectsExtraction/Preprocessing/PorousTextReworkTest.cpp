/*
 * Checks that small white pores inside bold print are filled while the real counters of letters
 * stay open. The tests draw on a page, turn it into a bitmap held by the fixture and build the
 * expert from that bitmap, so the drawing must be finished and the bitmap assigned before the
 * expert is asked for. The checks go from the verdict on a single hole, through filling a whole
 * image, to filling inside page regions. Where there is nothing to do, the very same image object
 * has to come back.
 */
#include "ObjectsExtraction/Src/Model/PageRegions.h"
#include "ObjectsExtraction/Src/Preprocessing/Porous/PorousTextExpert.h"

#include "Tests/Support/CallFrameTest.h"
#include "Tests/Support/PixelMatrix.h"
#include "Tests/Support/ScriptedClassifiers.h"
#include "Tests/Support/TestObjects.h"
#include "Tests/Support/TestPage.h"
#include "Toolset/Images/Regions.h"

namespace Pagora::Testing {
namespace {

constexpr CSRect Letter(100, 100, 160, 160);
constexpr CSRect Counter(110, 110, 150, 150);

class PorousTextReworkTest : public CCallFrameTest {
protected:
    CScriptedClassifiers classifiers;
    CTestPage page{400, 300};

    // A bold block with a grid of 2 x 2 pores, and a ring with a wide counter.
    void drawPorousBlock(const CSRect& block)
    {
        page.Fill(block);
        // Pores start 4 pixels in and repeat every 8, and the bounds keep them off the far edges.
        // A 60 x 60 block gets 7 x 7 of them, the last at offset 52, each fully enclosed by black.
        for (int y = block.Top + 4; y + 2 < block.Bottom - 2; y += 8) {
            for (int x = block.Left + 4; x + 2 < block.Right - 2; x += 8)
                page.Erase({x, y, x + 2, y + 2});
        }
    }

    CPorousTextExpert expert(TTextGraphicsType script = TTextGraphicsType::Latin) const
    {
        // Dereferences image, so a test has to assign it before the first call.
        return CPorousTextExpert(false, *image, script);
    }

    Korv::CPtr<Image::IImage> image;
};

CRasterComponent component(const CSRect& rect, int pixels, int strokes = 1)
{
    return CRasterComponent(
        rect, {.BlackPixelCount = pixels, .HorizontalStrokeCount = strokes, .VerticalStrokeCount = strokes});
}

TEST_F(PorousTextReworkTest, TellsPoresFromCounters)
{
    // The blank page only gives expert() an image to be built from; the holes and shapes below are
    // made by hand.
    image = page.BWImage();
    struct CCase {
        TTextGraphicsType Script;
        CRasterComponent Hole;
        CRasterComponent Shape;
        bool IsPore;
    };
    // The first and third cases share a hole of 100 pixels. It is a third of a letter of 300
    // pixels but one 300th of a letter of 30000, so the verdict turns on the letter and not on the
    // hole alone.
    const CCase cases[] = {
        // A counter of a fair share of its letter.
        {TTextGraphicsType::Latin, component({5, 5, 15, 15}, 100), component({0, 0, 20, 20}, 300), false},
        // Thinner than 3 pixels, whatever the letter.
        {TTextGraphicsType::Latin, component({5, 5, 7, 7}, 4), component({0, 0, 20, 20}, 300), true},
        {TTextGraphicsType::Latin, component({5, 5, 15, 15}, 100), component({0, 0, 200, 200}, 30000), true},
        // Tiny beside a thick letter.
        {TTextGraphicsType::Arabic, component({5, 5, 8, 8}, 9), component({0, 0, 100, 100}, 5000), true},
        // As large as the stroke is thick: 1000 pixels in 100 strokes are 10 wide.
        {TTextGraphicsType::Arabic, component({5, 5, 9, 9}, 16), component({0, 0, 40, 40}, 1000, 100), false},
        {TTextGraphicsType::Arabic, component({5, 5, 7, 7}, 4), component({0, 0, 40, 40}, 1000, 100), true},
    };
    for (const CCase& test : cases)
        EXPECT_EQ(expert(test.Script).IsFillablePore(test.Hole, test.Shape), test.IsPore);
}

TEST_F(PorousTextReworkTest, FillsPoresAndKeepsCounters)
{
    drawPorousBlock(Letter);
    // Erasing the counter after the pores are drawn leaves a ring 10 pixels thick that still holds
    // 24 of the 49 pores.
    page.Erase(Counter);
    drawPorousBlock({200, 100, 260, 160});
    image = page.BWImage();
    const auto repaired = expert().FillPores(*image, false);
    EXPECT_EQ(CountBlackPixels(*repaired, {200, 100, 260, 160}), 60 * 60);
    EXPECT_EQ(CountBlackPixels(*repaired, Counter), 0);
    // This pore lies in the ring itself, so one letter has a hole that is filled and a hole that
    // is kept.
    EXPECT_EQ(CountBlackPixels(*repaired, {104, 104, 106, 106}), 4);
}

TEST_F(PorousTextReworkTest, LeavesWhiteThatNoComponentEncloses)
{
    // A narrow white strip along the border is thin enough to be a pore, but lies in no component.
    page = CTestPage(100, 100);
    // The block reaches the top, right and bottom borders, so the strip of 3 x 100 pixels on the
    // left is the one white area outside it.
    drawPorousBlock({3, 0, 100, 100});
    image = page.BWImage();
    const auto repaired = expert().FillPores(*image, false);
    EXPECT_EQ(CountBlackPixels(*repaired, {0, 0, 3, 100}), 0);
    EXPECT_EQ(CountBlackPixels(*repaired, {3, 0, 100, 100}), 97 * 100);
}

TEST_F(PorousTextReworkTest, ImageWithoutHolesComesBackAsItIs)
{
    page.Fill({50, 50, 300, 54}).Fill({50, 100, 90, 140});
    image = page.BWImage();
    // Compares the pointers, so a copy with equal pixels would fail.
    EXPECT_EQ(expert().FillPores(*image, true), image);
}

TEST_F(PorousTextReworkTest, ReworksOnlyInsideTheRegions)
{
    drawPorousBlock(Letter);
    drawPorousBlock({200, 100, 260, 160});
    image = page.BWImage();
    // The region leaves a margin of 10 pixels around Letter and does not touch the second block.
    const auto regions = PageRegionsOf({MakePageRegion<IPorousTextRegion>({90, 90, 170, 170})});
    const auto repaired = expert().ProcessImage(*regions);

    EXPECT_EQ(CountBlackPixels(*repaired, Letter), 60 * 60);
    const CPixelMatrix before(*image), after(*repaired);
    // Outside the region no pixel may change; inside it black may be added but never lost. ASSERT
    // ends the test at the first wrong pixel instead of reporting up to 120000 of them.
    for (int y = 0; y < before.Height(); ++y) {
        for (int x = 0; x < before.Width(); ++x) {
            if (!CSRect(90, 90, 170, 170).Contains(CSPoint{x, y})) {
                ASSERT_EQ(before(x, y), after(x, y)) << x << ", " << y;
            } else if (before(x, y)) {
                ASSERT_TRUE(after(x, y)) << x << ", " << y;
            }
        }
    }

    // A light region stops every rework.
    AppendRegion(*regions, MakePageRegion<IPorousTextRegion>({0, 0, 10, 10}, 1));
    // The ordinary region around Letter is still in the list. The light one covers blank paper far
    // from it and yet is enough to get the original image object back.
    EXPECT_EQ(expert().ProcessImage(*regions), image);
    EXPECT_EQ(expert().ProcessImage(*CreatePageRegions<IPorousTextRegion>()), image);
}

TEST_F(PorousTextReworkTest, RegionsBeyondThePageDoNoHarm)
{
    drawPorousBlock(Letter);
    image = page.BWImage();
    // The first rectangle overhangs the page on all four sides, the second misses it entirely.
    for (const CSRect& rect : {CSRect(-50, -50, 5000, 5000), CSRect(1000, 1000, 1100, 1100)}) {
        const auto repaired = expert().ProcessImage(*PageRegionsOf({MakePageRegion<IPorousTextRegion>(rect)}));
        EXPECT_EQ(repaired->GetWidth(), image->GetWidth());
        EXPECT_GE(CountBlackPixels(*repaired), CountBlackPixels(*image));
    }
}

TEST_F(PorousTextReworkTest, RegionKindOutOfRangeIsAnInternalError)
{
    image = page.BWImage();
    // The rectangle lies on the page, so it is the last argument that has to be refused: 1 is
    // accepted above, 2 is not.
    const auto regions = PageRegionsOf({MakePageRegion<IPorousTextRegion>({0, 0, 10, 10}, 2)});
    EXPECT_THROW(expert().ProcessImage(*regions), std::exception);
}

} // namespace
} // namespace Pagora::Testing
