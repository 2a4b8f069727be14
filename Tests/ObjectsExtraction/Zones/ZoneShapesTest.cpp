/*
 * Checks how zones of white text on a black panel get their shape: which white areas are cut out,
 * how a zone grows from lines, how a poor zone is retried and how overlapping zones are collected.
 * The tests draw on the fixture's page first and start a search on it afterwards, because searchOf
 * takes the page's image at that moment. CExaminedParts carries what was found in a part from one
 * look to the next.
 */
#include "ObjectsExtraction/Src/Zones/ZoneShapes.h"

#include "ObjectsExtraction/Src/Raster/RasterComponentsExtractor.h"
#include "ObjectsExtraction/Src/Zones/NonTextWhiteAreas.h"
#include "ObjectsExtraction/Src/Zones/ZoneCollection.h"
#include "Tests/ObjectsExtraction/Zones/ZoneSearchTest.h"
#include "Toolset/Images/Regions.h"

namespace Pagora::Testing {
namespace {

class ZoneShapesTest : public CZoneSearchTest {
protected:
    static constexpr CSRect Panel{200, 100, 1200, 600};
    CTestPage page = CTestPage(1400, 700).Fill(Panel);

    Korv::CPtr<Image::IRegion> findNonTextWhite(const CRects& lines)
    {
        CZoneSearch search = searchOf(page);
        // No white rules are taken out, so that each blob stays whole.
        search.IsFastMode = true;
        const CRasterComponentsList black = CRasterComponentsExtractor(search.Page).Extract();
        // Starts empty in every call, so blobs found before the page was drawn on again are not
        // taken for those of the present one.
        CExaminedParts examined;
        return FindNonTextWhiteAreas(
            search, Panel, PrepareLineImages(search), linesOf(lines), CRasterComponentsMap(black), examined)
            .Region;
    }
};

TEST_F(ZoneShapesTest, LargeBlobsAndBitesAreNotText)
{
    // The 120 by 100 blob goes, the 100 by 100 one stays; at the panel's upper edge a 40 by 30
    // bite goes and a 7 by 30 sliver stays.
    const CSRect large(500, 200, 620, 300);
    const CSRect bite(800, 100, 840, 130);
    const CSRect letterSized(700, 200, 800, 300);
    const CSRect sliver(900, 100, 907, 130);
    page.Erase(large).Erase(bite).Erase(letterSized).Erase(sliver);
    EXPECT_EQ(GetRegionShortRects(*findNonTextWhite({})), (CRects{bite, large}));
}

TEST_F(ZoneShapesTest, AMarginThatALineReachesIntoIsCutRowByRow)
{
    // Too sparse to be taken as one solid blob.
    const CRects margin{{200, 300, 220, 360}, {200, 360, 400, 380}};
    page.Erase(margin[0]).Erase(margin[1]);
    EXPECT_EQ(GetRegionShortRects(*findNonTextWhite({})), (CRects{{200, 300, 400, 380}}));

    // The first 58 rows are narrow; the step that follows them takes in the wide ones.
    const CRects rowByRow{{200, 300, 220, 358}, {200, 358, 400, 380}};
    // The line starts at 230, while the bounding box of the margin reaches to 400, so cutting the
    // box as a whole would cut into the line.
    EXPECT_EQ(GetRegionShortRects(*findNonTextWhite({{230, 310, 600, 340}})), rowByRow);

    // A part examined before keeps its blobs, but they are judged against the lines of each look.
    CZoneSearch search = searchOf(page);
    search.IsFastMode = true;
    const CRasterComponentsList black = CRasterComponentsExtractor(search.Page).Extract();
    const CRasterComponentsMap blackMap(black);
    const CLineImages images = PrepareLineImages(search);
    CExaminedParts examined;
    const auto examine = [&](const CRects& lines) {
        return GetRegionShortRects(
            *FindNonTextWhiteAreas(search, Panel, images, linesOf(lines), blackMap, examined).Region);
    };
    EXPECT_EQ(examine({}), (CRects{{200, 300, 400, 380}}));
    EXPECT_EQ(examine({{230, 310, 600, 340}}), rowByRow);
    EXPECT_EQ(examine({}), (CRects{{200, 300, 400, 380}}));
}

TEST_F(ZoneShapesTest, ASmallWhiteBoxGoesOnlyWithThreeBlackWords)
{
    const CSRect box(300, 300, 660, 340);
    const CRects shortLine{{300, 150, 380, 180}};
    // Erasing first lets each text replace the one before. The solid rectangle is there with both
    // texts, so it does not count as the third word.
    const auto fillBox = [&](std::string_view text) {
        page.Erase(box).Fill({600, 303, 657, 337}).Text({305, 332}, text, {.Points = 11});
    };

    fillBox("one season");
    EXPECT_TRUE(findNonTextWhite(shortLine)->IsEmpty());
    fillBox("one sea men");
    EXPECT_EQ(GetRegionShortRects(*findNonTextWhite(shortLine)), CRects{box});
    // The box is 360 wide: 4.5 times the line of 80, but 3.6 times this one of 100.
    EXPECT_TRUE(findNonTextWhite({{300, 150, 400, 180}})->IsEmpty()) << "not four times as wide as the line";
}

TEST_F(ZoneShapesTest, ASlantedWhiteRuleIsMeasuredWhereItLies)
{
    page.Ink(CTestPage::White).Rule({300, 500}, {1100, 512}, 4);
    // Nothing else in the panel is white, so the pixels that its area has beyond the black ones
    // are those of the rule.
    const int rulePixels = static_cast<int>(Panel.Area()) - CountBlackPixels(*page.BWImage());
    const CZoneSearch search = searchOf(page);

    CBlackAreas blackAreas(search, PrepareLineImages(search));
    CExaminedParts examined;
    const CZoneShapesBuilder builder(search, blackAreas, {}, TOrientation::Horizontal, examined);
    const CLineCandidates lines = linesOf({{210, 150, 1190, 180}, {210, 550, 290, 580}});
    const CZoneRecords zones = builder.ExtractZonesFromLines(lines);
    ASSERT_EQ(zones.size(), 1u);
    // The bounding box of the rule, about 800 by 16, holds some four times its pixels, far outside
    // the tolerance of a quarter.
    EXPECT_NEAR(zones[0].WhiteLinesOverlap, rulePixels, rulePixels / 4);

    // Looked at again, the part gives the rules it gave the first time.
    const CZoneRecords again = builder.ExtractZonesFromLines(lines);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].WhiteLinesOverlap, zones[0].WhiteLinesOverlap);
    EXPECT_EQ(GetRegionShortRects(*again[0].Region), GetRegionShortRects(*zones[0].Region));
}

TEST_F(ZoneShapesTest, ARetryTakesFiveLongLinesAndKeepsToThem)
{
    const CZoneSearch search = searchOf(page);
    const auto retry = [&](const CRects& lines) {
        CBlackAreas blackAreas(search, PrepareLineImages(search));
        CExaminedParts examined;
        return CZoneShapesBuilder(search, blackAreas, {}, TOrientation::Horizontal, examined)
            .RetryLowQualityZones({{.Region = MakeRegion({Panel})}}, linesOf(lines));
    };

    CRects lines{
        {300, 150, 700, 180}, {300, 200, 800, 230}, {300, 250, 700, 280}, {300, 300, 700, 330}, {300, 350, 420, 380}};
    EXPECT_TRUE(retry(lines).empty());

    // The last line is 30 high and 120 long, exactly four times; one pixel more makes it the fifth
    // long line.
    ++lines.back().Right;
    const CZoneRecords zones = retry(lines);
    ASSERT_EQ(zones.size(), 1u);
    // The zone is the bounding box of the lines, not the panel: 800 is the right end of the second
    // line.
    EXPECT_EQ(GetRegionShortRects(*zones[0].Region), (CRects{{300, 150, 800, 380}}));
}

TEST_F(ZoneShapesTest, OverlappingZonesMergeAndTheirCracksClose)
{
    const auto record = [](const CRects& rects, int quality) {
        return CZoneRecord{MakeRegion(rects), CQuality(quality)};
    };
    // The last bridges the first two, 8 pixels apart; the third lies in the corner that they leave free.
    const CZoneRecords records{record({{0, 0, 100, 100}}, 600), record({{108, 0, 300, 40}}, 900),
        record({{200, 60, 300, 100}}, 700), record({{90, 0, 120, 10}}, 512)};

    CZoneSearch search = searchOf(page);
    const CInvertedZonesList zones = CollectZones(search, records);
    // The third record lies in the merged bounding box but shares nothing with the merged region,
    // so it stays separate.
    ASSERT_EQ(RectsOf(zones), (CRects{{0, 0, 300, 100}, {200, 60, 300, 100}}));
    EXPECT_EQ(zones.First()->Object().Quality(), 900);
    // The bridge covers the gap from 100 to 108 in the first 10 rows; the 30 rows below them are
    // filled too.
    EXPECT_EQ(GetRegionShortRects(*zones.First()->Object().GetRegion()), (CRects{{0, 0, 300, 40}, {0, 40, 100, 100}}));

    search.IsFastMode = true;
    const CInvertedZonesList rectangles = CollectZones(search, records);
    // Fast mode works with bounding boxes, so the third record now overlaps and is swallowed.
    ASSERT_EQ(RectsOf(rectangles), (CRects{{0, 0, 300, 100}}));
    EXPECT_EQ(rectangles.First()->Object().OwnRegion(), nullptr);
}

} // namespace
} // namespace Pagora::Testing
