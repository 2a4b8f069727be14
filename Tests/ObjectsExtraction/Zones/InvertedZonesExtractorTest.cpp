/*
 * Draws black panels with white text and checks the zones found in them. The fixture's one page
 * gathers whatever a test draws, and extract() runs a new extractor over its state at that moment,
 * so the order of drawing and extracting matters within a test. Fast mode and components handed in
 * by the caller are tried beside the plain search, and the rects expected are exact to the pixel.
 */
#include "ObjectsExtraction/Src/Zones/InvertedZonesExtractor.h"

#include "ObjectsExtraction/Src/Raster/RasterComponentsExtractor.h"

#include "Tests/Support/CallFrameTest.h"
#include "Tests/Support/Printers.h"
#include "Tests/Support/TestObjects.h"
#include "Tests/Support/TestPage.h"

namespace Pagora::Testing {
namespace {

using CRects = std::vector<CSRect>;

constexpr CSRect Banner(300, 300, 1500, 450);
// Every side lies 4 pixels inside Banner; the same margin is in the rects that the other tests
// expect.
constexpr CSRect BannerZone(304, 304, 1496, 446);
constexpr std::string_view Caption = "Summary of annual results and losses";

class InvertedZonesExtractorTest : public CCallFrameTest {
protected:
    CTestPage page{1800, 1200};

    void printWhite(Korv::CPoint origin, std::string_view text = Caption)
    {
        // The ink stays set on the page, so it must go back to black or later text would come out
        // white.
        page.Ink(CTestPage::White).Text(origin, text, {.Points = 14});
        page.Ink(CTestPage::Black);
    }

    void drawBanner()
    {
        page.Fill(Banner);
        printWhite({400, 395});
    }

    CInvertedZonesList extract(bool isFastMode = false, const CComponentsWithRasters* pageComponents = nullptr) const
    {
        CInvertedZonesExtractor extractor(*page.BWImage(), TTextGraphicsType::Universal);
        extractor.IsFastMode = isFastMode;
        // With null the extractor has to find the components of the page itself.
        extractor.PageComponents = pageComponents;
        // What the list holds must be thrown away.
        CInvertedZonesList zones;
        zones.AddLast(CInvertedZoneListNode::Create(CSRect(1, 1, 2, 2)));
        extractor.Extract(zones);
        return zones;
    }
};

TEST_F(InvertedZonesExtractorTest, FindsABannerAPointInsideItsBlack)
{
    drawBanner();
    page.Text({300, 600}, Caption);
    for (const bool isFastMode : {false, true}) {
        const CInvertedZonesList zones = extract(isFastMode);
        ASSERT_EQ(RectsOf(zones), CRects{BannerZone});
        EXPECT_EQ(zones.First()->Object().OwnRegion(), nullptr);
        EXPECT_GE(zones.First()->Object().Quality(), HalfQuality);
    }
}

TEST_F(InvertedZonesExtractorTest, FindsVerticalTextExceptInFastMode)
{
    drawBanner();
    page = page.Transposed();
    EXPECT_EQ(RectsOf(extract()), CRects{BannerZone.Transposed()});

    // All that is left are the letters that pass for short horizontal lines.
    EXPECT_NE(RectsOf(extract(/*isFastMode=*/true)), CRects{BannerZone.Transposed()});
}

TEST_F(InvertedZonesExtractorTest, KeepsNeighbouringBoxesApart)
{
    // White paper 20 pixels wide parts the boxes, and each zone has its own margin of 4.
    page.Fill({100, 300, 500, 420}).Fill({520, 300, 920, 420});
    printWhite({130, 380}, "Gross amount");
    printWhite({530, 380}, "Sum received");
    EXPECT_EQ(RectsOf(extract()), (CRects{{104, 304, 496, 416}, {524, 304, 916, 416}}));
}

TEST_F(InvertedZonesExtractorTest, LeavesAWhiteWindowOutOfThePanel)
{
    const CSRect window(500, 600, 1300, 800);
    page.Fill({300, 300, 1500, 900}).Erase(window);
    printWhite({400, 395});
    printWhite({320, 720}, "Name");
    printWhite({400, 870});

    const CInvertedZonesList zones = extract();
    ASSERT_EQ(RectsOf(zones), (CRects{{304, 304, 1496, 896}}));
    const auto region = zones.First()->Object().GetRegion();
    // The zone's rect still spans the window, so only its region leaves the white out: 1192 x 592
    // = 705664 pixels less the window's 800 x 200 make 545664.
    EXPECT_EQ(region->GetArea(), zones.First()->Rect().Area() - window.Area());
    EXPECT_FALSE(region->Intersects(window.ToRect()));

    for (const CInvertedZoneListNode& zone : extract(/*isFastMode=*/true))
        EXPECT_EQ(zone->OwnRegion(), nullptr);
}

TEST_F(InvertedZonesExtractorTest, SearchesFromTheCallersComponents)
{
    CTestPage blank{1800, 1200};
    // Components of an empty page of the same size: handed in with the drawn page, they show which
    // of the two the search starts from.
    const CComponentsWithRasters none = CRasterComponentsExtractor(*blank.BWImage()).ExtractWithRasters();
    page.Fill({300, 300, 1500, 900}).Erase({500, 600, 1300, 800});
    printWhite({400, 395});
    const CComponentsWithRasters own = CRasterComponentsExtractor(*page.BWImage()).ExtractWithRasters();
    for (const bool isFastMode : {false, true}) {
        const CInvertedZonesList zones = extract(isFastMode);
        // Stops the test before First() is asked of an empty list below.
        ASSERT_FALSE(zones.IsEmpty());
        const CInvertedZonesList fromOwn = extract(isFastMode, &own);
        EXPECT_EQ(RectsOf(fromOwn), RectsOf(zones));
        EXPECT_EQ(fromOwn.First()->Object().GetRegion()->GetArea(), zones.First()->Object().GetRegion()->GetArea());
        // The page is not labelled again: without its black areas there is nothing to search.
        EXPECT_TRUE(extract(isFastMode, &none).IsEmpty());
    }
}

TEST_F(InvertedZonesExtractorTest, FindsNothingWithoutWhiteText)
{
    EXPECT_TRUE(extract().IsEmpty()) << "blank";

    page.Text({300, 700}, "Plain black text on white paper\nholds no zone, nor does a heading:");
    page.Text({300, 1100}, "BOARD", {.Points = 60});
    EXPECT_TRUE(extract().IsEmpty()) << "black text";

    // The drawing adds up: the black text stays, and the banner has to be checked while still
    // empty, before the white cells go into it.
    page.Fill(Banner);
    EXPECT_TRUE(extract().IsEmpty()) << "an empty banner";

    page.Ink(CTestPage::White).Dots({400, 340, 450, 410}, TOrientation::Horizontal, 56, 16);
    EXPECT_TRUE(extract().IsEmpty()) << "a row of white cells";
}

// Only a known script says whether its letters stand apart, and a session is refused parameters without one: an
// unknown script here is a fault of the module, not of the page.
TEST_F(InvertedZonesExtractorTest, RefusesAnUnknownScript)
{
    // The constructor itself throws; Extract need not be called.
    EXPECT_THROW(CInvertedZonesExtractor(*page.BWImage(), TTextGraphicsType::Unknown), Korv::CInternalError);
}

} // namespace
} // namespace Pagora::Testing
