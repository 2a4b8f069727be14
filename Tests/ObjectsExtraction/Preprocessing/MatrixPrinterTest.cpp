/*
 * Checks the search for dot-matrix print and the joining of its dots. The extractor is tested step
 * by step, from the grid of zones through the tiny components that mark a zone to the rating of
 * words, zones and lines. The expert is tested on drawn pages: ProcessImage closes the gaps
 * between dots inside given regions, and ExtractRegions finds such regions by itself. Sizes in
 * pixels follow from 300 dpi unless a test gives another resolution, so a limit of 16 points
 * appears as 66 pixels.
 */
#include "ObjectsExtraction/Src/Model/PageRegions.h"
#include "ObjectsExtraction/Src/Preprocessing/MatrixPrinter/MatrixPrinterExpert.h"
#include "ObjectsExtraction/Src/Preprocessing/MatrixPrinter/MatrixPrinterExtractor.h"

#include "Tests/Support/CallFrameTest.h"
#include "Tests/Support/PixelMatrix.h"
#include "Tests/Support/Printers.h"
#include "Tests/Support/ScriptedClassifiers.h"
#include "Tests/Support/TestObjects.h"
#include "Tests/Support/TestPage.h"
#include "Toolset/Images/Regions.h"

namespace Pagora::Testing {
namespace {

using CRects = std::vector<CSRect>;

// The page rectangle starts at the origin, so zone rectangles can be read directly as page
// coordinates.
CMatrixPrinterExtractor extractorFor(int width, int height, int resolution = 300)
{
    return CMatrixPrinterExtractor(resolution, {0, 0, width, height}, nullptr, TTextGraphicsType::Latin);
}

// Letters made of 3 px dots with gaps of 2 px, as a dot-matrix printer prints them.
Korv::CPtr<Image::IImage> makeDotMatrix(const CTestPage& page)
{
    const CPixelMatrix plain(*page.BWImage());
    constexpr int Pitch = 5, Dot = 3;
    return CPixelMatrix::Generate(plain.Width(), plain.Height(), [&](int x, int y) {
        // A whole dot depends on one sample, the pixel at its centre: for x = 10, 11 and 12 that
        // is 11. Dots are therefore full 3 x 3 squares or missing, even where the edge of a letter
        // runs through them.
        const int cellX = x - x % Pitch, cellY = y - y % Pitch;
        return x % Pitch < Dot && y % Pitch < Dot && plain(cellX + 1, cellY + 1);
    }).ToImage(page.Resolution());
}

class MatrixPrinterTest : public CCallFrameTest {
protected:
    CScriptedClassifiers classifiers;

    // Wraps one rectangle as the region list that ProcessImage takes. In the tests below, inverted
    // is 1 for light dots on black, and pixelsPerPoint is the widest gap that is closed.
    static Korv::CPtr<IMatrixPrinterRegions> regionsOf(const CSRect& rect, int inverted, int pixelsPerPoint)
    {
        const auto region = MakePageRegion<IMatrixPrinterRegion>(rect, inverted);
        region->SetPixelsPerPoint(pixelsPerPoint);
        return PageRegionsOf({region});
    }
};

TEST_F(MatrixPrinterTest, TilesThePageInZonesOfAQuarterInch)
{
    const auto widthsOf = [](const CMatrixZonesList& zones) {
        std::vector<int> widths;
        for (const CMatrixZone& zone : zones)
            widths.push_back(zone.Rect().Width());
        return widths;
    };
    // What is left over at the right edge gets a narrower zone, 150 = 72 + 72 + 6, while an exact
    // multiple adds no empty one.
    EXPECT_EQ(widthsOf(extractorFor(150, 10).AddGridZones()), (std::vector<int>{72, 72, 6}));
    EXPECT_EQ(widthsOf(extractorFor(144, 10).AddGridZones()), (std::vector<int>{72, 72}));
    EXPECT_EQ(widthsOf(extractorFor(60, 10).AddGridZones()), (std::vector<int>{60}));
    CRects rects;
    for (const CMatrixZone& zone : extractorFor(80, 100).AddGridZones())
        rects.push_back(zone.Rect());
    // Zones come row by row, and those of the last row and column are cut to the page.
    EXPECT_EQ(rects, (CRects{{0, 0, 72, 72}, {72, 0, 80, 72}, {0, 72, 72, 100}, {72, 72, 80, 100}}));

    // Below 5 dpi there is no grid.
    const CMatrixPrinterExtractor coarse = extractorFor(100, 100, 4);
    // Without a grid the later steps still have to answer, with nothing found and with an empty
    // region where a region is returned.
    EXPECT_TRUE(coarse.AddGridZones().IsEmpty());
    EXPECT_FALSE(coarse.BuildMatrixZones({}).IsFound);
    EXPECT_EQ(coarse.BuildMatrixZones({}).Region, nullptr);
    EXPECT_TRUE(coarse.BuildZonesRegion({}, *CTestPage(100, 100, 4).BWImage())->IsEmpty());
}

TEST_F(MatrixPrinterTest, AZoneNeedsFifteenTinyComponents)
{
    const auto zonesWith = [](int tinyCount, int largeSide) {
        CRasterComponentsList components;
        // Components of 3 x 3 pixels stand 4 apart, so the fifteenth ends at 4 * 14 + 3 = 59. All
        // of them lie in the first zone of 72 pixels, which is why the region found is that zone
        // alone.
        for (int index = 0; index < tinyCount; ++index)
            components.AddLast(CRasterComponentListNode::Share(*MakeComponent({4 * index, 0, 4 * index + 3, 3})));
        // The optional extra component is only 2 pixels high; it is its longer side that decides
        // whether it counts as the fifteenth tiny one.
        if (largeSide > 0)
            components.AddLast(CRasterComponentListNode::Share(*MakeComponent({0, 10, largeSide, 12})));
        return extractorFor(300, 300).BuildMatrixZones(components);
    };
    const auto found = zonesWith(15, 0);
    EXPECT_TRUE(found.IsFound);
    EXPECT_FALSE(found.IsLarge);
    EXPECT_EQ(found.Region->GetBoundingRect(), (Korv::CRect{0, 0, 72, 72}));
    EXPECT_FALSE(zonesWith(14, 0).IsFound);
    // 16 points is no longer tiny.
    EXPECT_FALSE(zonesWith(14, 66).IsFound);
    // 16 * 300 / 72 is 66 when rounded down, so 65 is the longest side that still counts.
    EXPECT_TRUE(zonesWith(14, 65).IsFound);
}

TEST_F(MatrixPrinterTest, RatesWordsByHeightAndReading)
{
    const CMatrixPrinterExtractor extractor = extractorFor(1000, 1000);
    const auto rate = [&](int height, int text, int punctuation) {
        const auto word = MakeWord({0, 0, 100, height}, CQuality(text));
        word->SetPunctuationQuality(CQuality(punctuation));
        return extractor.GetMatrixWordQuality(*word).Value();
    };
    // Heights of 66 and 83 pixels are 16 and 20 points at 300 dpi, rounded down: up to the first
    // the height costs nothing, and at the second the word rates zero.
    EXPECT_EQ(rate(66, 1000, 0), 845);
    EXPECT_EQ(rate(83, 1000, 0), 0);
    // With punctuation held at 513, a text quality below it rates zero, and above it the rating
    // grows with the text quality.
    EXPECT_EQ(rate(30, 500, 513), 0);
    EXPECT_EQ(rate(30, 767, 513), 307);
    EXPECT_EQ(rate(30, 900, 513), 512);
    // Between 16 and 20 points the height counts against it.
    EXPECT_EQ(rate(74, 1000, 0), 845 * (83 - 74) * 1024 / (83 - 66) / 1024);
}

TEST_F(MatrixPrinterTest, RatesAZoneByTheWordsOverIt)
{
    using TKind = CMatrixZone::TKind;
    const CMatrixPrinterExtractor extractor = extractorFor(1000, 1000);
    struct CCase {
        CSRect Word;
        int TextQuality;
        TKind Kind;
    };
    // A zone of 72 x 72 px needs words over 5184 / 75 = 69 of its pixels.
    const CCase cases[] = {
        // Specks of dots, and just too few of them.
        {{0, 0, 69, 1}, 0, TKind::DotMatrix},
        {{0, 0, 68, 1}, 0, TKind::Sparse},
        // Solid letters read as text and leave no room for dots.
        {{0, 0, 72, 50}, 900, TKind::Blocking},
        // A word taller than 16 points blocks the zone whatever it reads.
        {{0, 0, 40, 100}, 0, TKind::Blocking},
    };
    // ClassifyZone sees the words through two maps. Each word goes into the usable one, and one
    // higher than 66 pixels into the tall one as well, so the last case, 100 high, is in both.
    for (const CCase& test : cases) {
        const auto word = MakeWord(test.Word, CQuality(test.TextQuality));
        // With the worst punctuation quality, the reading depends on the text quality of the case
        // alone.
        word->SetPunctuationQuality(WorstQuality);
        CRectangularAreasMap<const CWordFragment> tall, usable;
        usable.AddObject(word.Get());
        if (word->Rect().Height() > 66)
            tall.AddObject(word.Get());
        // The verdict is written into the zone, so each case starts with a new one.
        CMatrixZone zone(Korv::CRect{0, 0, 72, 72});
        extractor.ClassifyZone(zone, tall, usable);
        EXPECT_EQ(zone.Kind, test.Kind) << testing::PrintToString(test.Word);
    }
}

TEST_F(MatrixPrinterTest, ScoresOnlyLongLines)
{
    const CMatrixPrinterExtractor extractor = extractorFor(1000, 1000);
    const auto score = [&](const CSRect& rect) {
        CLineFragmentsList lines;
        lines.AddLast(CLineFragmentListNode::Share(*MakeLine({rect})));
        return extractor.EvaluateLineFragments(lines);
    };
    // A line of 100 x 25 pixels earns nothing, while one of 300 x 30 does. No lines at all give
    // zero too.
    EXPECT_EQ(score({0, 0, 100, 25}), 0);
    EXPECT_GT(score({0, 0, 300, 30}), 0);
    EXPECT_EQ(extractor.EvaluateLineFragments({}), 0);
}

TEST_F(MatrixPrinterTest, JoinsDotsOfUpToAPointInsideTheRegion)
{
    // Pairs of dots with gaps of 4 and 5 pixels, across and down.
    CTestPage page(300, 200);
    // At 4 pixels per point the gap from 13 to 17 may be closed, while the one from 43 to 48 is a
    // pixel too wide.
    page.Fill({10, 10, 13, 13}).Fill({17, 10, 20, 13});
    page.Fill({40, 10, 43, 13}).Fill({48, 10, 51, 13});
    page.Fill({10, 40, 13, 43}).Fill({10, 47, 13, 50});
    page.Fill({40, 40, 43, 43}).Fill({40, 48, 43, 51});
    // The same outside the region.
    page.Fill({210, 10, 213, 13}).Fill({217, 10, 220, 13});
    const auto image = page.BWImage();
    const auto joined =
        CMatrixPrinterExpert(*image, TTextGraphicsType::Latin).ProcessImage(*regionsOf({0, 0, 100, 100}, 0, 4));

    // The gap is 4 x 3 pixels and has to be filled completely; the wider one below must not get
    // even a part.
    EXPECT_EQ(CountBlackPixels(*joined, {13, 10, 17, 13}), 12);
    EXPECT_EQ(CountBlackPixels(*joined, {43, 10, 48, 13}), 0);
    EXPECT_EQ(CountBlackPixels(*joined, {10, 43, 13, 47}), 12);
    EXPECT_EQ(CountBlackPixels(*joined, {40, 43, 43, 48}), 0);
    EXPECT_EQ(CountBlackPixels(*joined, {213, 10, 217, 13}), 0);
    const CPixelMatrix before(*image), after(*joined);
    // Joining may add black but must not remove any, so every pixel that was black stays black
    // across the whole page.
    for (int y = 0; y < before.Height(); ++y) {
        for (int x = 0; x < before.Width(); ++x)
            ASSERT_TRUE(!before(x, y) || after(x, y));
    }
}

TEST_F(MatrixPrinterTest, JoinsLightDotsOnTheNegative)
{
    CTestPage page(200, 100);
    // Two white dots on black, 4 pixels apart. On the negative they are joined by turning the 12
    // pixels between them white.
    page.Fill({0, 0, 100, 100}).Erase({10, 10, 13, 13}).Erase({17, 10, 20, 13});
    page.Fill({150, 10, 153, 13}).Fill({157, 10, 160, 13});
    const auto image = page.BWImage();
    const CMatrixPrinterExpert expert(*image, TTextGraphicsType::Latin);
    const auto joined = expert.ProcessImage(*regionsOf({0, 0, 100, 100}, 1, 4));
    EXPECT_EQ(CountBlackPixels(*joined, {10, 10, 20, 13}), 0);
    EXPECT_EQ(CountBlackPixels(*joined, {153, 10, 157, 13}), 0);
    // Exactly those 12 pixels change, so the black pair outside the region and the border of the
    // black square are left alone.
    EXPECT_EQ(CountBlackPixels(*joined), CountBlackPixels(*image) - 12);

    // With no regions there is nothing to do, and the source image comes back.
    EXPECT_EQ(expert.ProcessImage(*CreatePageRegions<IMatrixPrinterRegion>()), image);
    // A region that overhangs the page does no harm.
    EXPECT_NO_THROW(expert.ProcessImage(*regionsOf({-50, -50, 5000, 5000}, 0, 4)));
    // Inverted takes 0 or 1; another value is refused with an exception.
    EXPECT_THROW(expert.ProcessImage(*regionsOf({0, 0, 10, 10}, 2, 4)), std::exception);
}

TEST_F(MatrixPrinterTest, TheLongerClosingGoesFirstWhereRegionsOverlap)
{
    // Gaps of 4 pixels where both regions lie, and where only the short closing does.
    CTestPage page(200, 100);
    page.Fill({10, 10, 13, 13}).Fill({17, 10, 20, 13});
    page.Fill({60, 10, 63, 13}).Fill({67, 10, 70, 13});
    const auto image = page.BWImage();
    const auto regions = CreatePageRegions<IMatrixPrinterRegion>();
    // The rectangle with 5 pixels per point lies inside the one with 2. The gap at 13..17 is in
    // both and gets closed; the one at 63..67 is reached only by the closing of 2, too short for 4
    // pixels.
    for (const auto& [rect, pixelsPerPoint] : {std::pair{CSRect(0, 0, 100, 100), 2}, {CSRect(0, 0, 50, 100), 5}}) {
        const auto region = MakePageRegion<IMatrixPrinterRegion>(rect);
        region->SetPixelsPerPoint(pixelsPerPoint);
        AppendRegion(*regions, region);
    }
    const auto joined = CMatrixPrinterExpert(*image, TTextGraphicsType::Latin).ProcessImage(*regions);
    EXPECT_EQ(CountBlackPixels(*joined, {13, 10, 17, 13}), 12);
    EXPECT_EQ(CountBlackPixels(*joined, {63, 10, 67, 13}), 0);
}

TEST_F(MatrixPrinterTest, FindsDotMatrixTextAndNotSolidText)
{
    CTestPage page(1500, 700);
    for (int line = 0; line < 8; ++line)
        page.Text({100, 120 + 60 * line}, "INVOICE 2417 AMOUNT DUE 1,250.00 TOTAL", {.Points = 11, .Spacing = 4});
    const auto solid = page.BWImage();
    const CMatrixPrinterExpert solidExpert(*solid, TTextGraphicsType::Latin);
    // Solid and dotted pages carry the same eight lines, so only the dots can make the difference
    // between no region and some.
    EXPECT_EQ(solidExpert.ExtractRegions(nullptr, false)->GetCount(), 0);

    const auto dotted = makeDotMatrix(page);
    const CMatrixPrinterExpert expert(*dotted, TTextGraphicsType::Latin);
    // The second argument matters: with true, the same dotted page gives no region.
    EXPECT_EQ(expert.ExtractRegions(nullptr, true)->GetCount(), 0);
    const auto regions = expert.ExtractRegions(nullptr, false);
    // Asserted, since the loop below would pass without checking anything if the list were empty.
    ASSERT_GT(regions->GetCount(), 0);
    for (const IMatrixPrinterRegion* region : regions->GetAll()) {
        EXPECT_EQ(region->GetInverted(), 0);
        // 300 / 72 rounded down, the scale that ProcessImage later uses for the width of the gaps.
        EXPECT_EQ(region->GetPixelsPerPoint(), 4);
        // Along the grid of 72 px zones.
        EXPECT_EQ(region->GetRect().Left % 72, 0);
    }
}

} // namespace
} // namespace Pagora::Testing
