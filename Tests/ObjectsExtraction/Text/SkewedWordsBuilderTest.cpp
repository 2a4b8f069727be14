#include "ObjectsExtraction/Src/Text/SkewedWordsBuilder.h"

#include "ObjectsExtraction/Src/Model/Params/SkewedWordsBuilderingParams.h"
#include "ObjectsExtraction/Src/Text/SkewedWordsMergeQualities.h"
#include "Platform/Image/ImageLines.h"
#include "Tests/Support/CallFrameTest.h"
#include "Tests/Support/PageComponents.h"
#include "Tests/Support/TestObjects.h"

#include <gmock/gmock.h>

namespace Pagora::Testing {
namespace {

using CSkewedWordsBuilderTest = CCallFrameTest;
using enum TSkewedWordsMode;

std::vector<Korv::CPtr<CSkewedWordFragment>> build(const CTestPage& drawn, TSkewedWordsMode mode = Book)
{
    const auto params = Korv::MakeObject<CSkewedWordsBuilderingParams>();
    params->SetMode(mode);
    const CPageComponents page(drawn);
    std::vector<Korv::CPtr<CSkewedWordFragment>> words;
    CSkewedWordsBuilder(drawn.Resolution(), page.Raster(), *params).Build(page.All(), words);
    return words;
}

TEST_F(CSkewedWordsBuilderTest, SlantedWordsComeOutWholeWithTheirSlopeAndAllTheirInk)
{
    CTestPage page(2400, 500);
    const CSRect falling = page.Text({100, 150}, "numerous", {.Points = 10, .Slope = 0.27}).front();
    const CSRect rising = page.Text({1500, 350}, "consumers", {.Points = 10, .Slope = -0.27}).front();

    const auto words = build(page);

    ASSERT_THAT(RectsOf(words), ::testing::UnorderedElementsAre(falling, rising));
    for (const CSkewedWordFragment* word : words) {
        EXPECT_NEAR(word->Skew(), word->Rect() == falling ? 0.27 : -0.27, 0.04);
        EXPECT_NEAR(word->Height(), 24, 5);
        EXPECT_NEAR(word->Length(), 1.036 * word->Rect().Width(), 3);
        EXPECT_EQ(CountBlackPixels(*word->GetImage()), CountBlackPixels(*page.BWImage(), word->Rect()));
    }
}

TEST_F(CSkewedWordsBuilderTest, SpecksAndPicturesComeLastAloneAndUpright)
{
    const CSRect picture(100, 100, 420, 401);
    const CSRect speck(452, 110, 455, 113);
    const CSRect letter(430, 100, 450, 130);
    const auto words = build(CTestPage(600, 500).Frame(picture, 4).Fill(speck).Fill(letter));

    ASSERT_THAT(RectsOf(words), ::testing::ElementsAre(letter, picture, speck));
    EXPECT_EQ(words[1]->Skew(), 0);
    EXPECT_EQ(words[1]->Height(), picture.Height());
    EXPECT_EQ(words[1]->Length(), picture.Width());
    EXPECT_TRUE(build(CTestPage(50, 50)).empty());
}

TEST_F(CSkewedWordsBuilderTest, OnlyAShortRowOfSpacedDigitsOnAReceiptIsANumber)
{
    const auto digits = [](int count, TOrientation orientation, int period) {
        return CTestPage(1000, 300).Dots({100, 100, 120, 130}, orientation, period, count);
    };
    EXPECT_EQ(build(digits(3, TOrientation::Horizontal, 50), Book).size(), 3u);
    EXPECT_EQ(build(digits(3, TOrientation::Horizontal, 50), Receipt).size(), 1u);
    EXPECT_EQ(build(digits(3, TOrientation::Horizontal, 85), Receipt).size(), 3u);
    EXPECT_EQ(build(digits(9, TOrientation::Horizontal, 50), Receipt).size(), 9u);
    EXPECT_EQ(build(digits(3, TOrientation::Vertical, 32), Receipt).size(), 3u);
}

// The quality of merging two filled rectangles drawn on a page 1000 px wide, with lines 40 px high. The calculator may
// be told of another page, to move its sides.
int rateMerge(const CSRect& first, const CSRect& second, const CSRect& pageRect = {0, 0, 1000, 300})
{
    const CPageComponents page(CTestPage(1000, 300).Fill(first).Fill(second));
    const std::vector<const CRasterComponent*> components = page.All();
    const auto find = [&](const CSRect& rect) {
        const auto found = std::ranges::find_if(
            components, [&](const CRasterComponent* component) { return component->Rect() == rect; });
        return Korv::MakeObject<SkewedWordsBuilderPrivate::CMergeableWordFragment>(
            Korv::NotNull(found == components.end() ? nullptr : *found), page.Raster());
    };
    SkewedWordsBuilderPrivate::CMergeQualityCalculator calculator(40, pageRect, Book);
    return calculator.CalculateQuality(*find(first), *find(second), WorstQuality).Value();
}

TEST_F(CSkewedWordsBuilderTest, SteepNeighboursJoinOnlyNearTheSidesOfThePage)
{
    // Two bars 40 px high, 5 px apart, the second 22 px lower: a slope of 22 / 15 between their centres, within
    // tan 60 degrees but beyond tan 50.
    const auto rate = [](int left, int secondLeft, int secondTop) {
        return rateMerge({left, 100, left + 10, 140}, {secondLeft, secondTop, secondLeft + 10, secondTop + 40});
    };
    // Only the distance of 5 between the hulls, against a thickness of 40, costs anything.
    EXPECT_EQ(rate(10, 25, 122), 1024 * 35 / 40);
    EXPECT_EQ(rate(975, 990, 122), 1024 * 35 / 40);
    EXPECT_EQ(rate(490, 505, 122), 0);
    // One right below the other.
    EXPECT_EQ(rate(490, 490, 150), 0);
}

// The slope up to which a connection keeps its full quality is tan 60 degrees right at a side of the page and tan 30
// from a fifth of the page inwards. Each pair, 5 px apart, is rated just within it and just beyond it.
TEST_F(CSkewedWordsBuilderTest, SteepnessCostsNothingUpToTheSureSlope)
{
    // Only the distance of 5 between the hulls, against a thickness of 40, costs anything within the limit.
    constexpr int Full = 1024 * 35 / 40;
    const struct {
        bool IsAtSide;
        int Width, Rise, Quality;
    } cases[] = {
        // Bars 10 px wide, 15 px apart from centre to centre, with the page's left side under their middle:
        // 25 / 15 is below tan 60 degrees, 26 / 15 above it.
        {true, 10, 25, Full},
        {true, 10, 26, Full - 1},
        // Squares 45 px apart in the middle of the page, around tan 30 degrees alike.
        {false, 40, 25, Full},
        {false, 40, 26, Full - 1},
    };
    for (const auto& [isAtSide, width, rise, quality] : cases) {
        SCOPED_TRACE(testing::Message() << width << " wide, " << rise << " higher");
        const CSRect first(500, 100, 500 + width, 140);
        const CSRect second = first.Shifted(width + 5, rise);
        const int middle = (first | second).Center().X;
        const CSRect pageRect = isAtSide ? CSRect(middle, 0, middle + 1000, 300) : CSRect(0, 0, 1000, 300);
        EXPECT_EQ(rateMerge(first, second, pageRect), quality);
    }
}

// Flat bars 10 px thick whose corners face each other across a gap along and a gap across: only the straight distance
// between the corners counts, and at the thickness it is too far.
TEST_F(CSkewedWordsBuilderTest, DiagonalNeighboursAreAsFarApartAsTheirCorners)
{
    const struct {
        int GapAlong, GapAcross, Quality;
    } cases[] = {{3, 4, 1024 * 5 / 10}, {6, 6, 1024 * 2 / 10}, {6, 8, 0}, {0, 9, 1024 * 1 / 10}};
    for (const auto& [gapAlong, gapAcross, quality] : cases) {
        SCOPED_TRACE(testing::Message() << gapAlong << ", " << gapAcross);
        const CSRect first(100, 100, 140, 110);
        const CSRect second(140 + gapAlong, 110 + gapAcross, 180 + gapAlong, 120 + gapAcross);
        EXPECT_EQ(rateMerge(first, second), quality);
    }
}

// A letter's hull is that of the corners of all its own pixels, whatever else shares its rows: letters with holes and
// several strokes on a level, a disc inside a ring, noise whose pixels touch only at corners, a single pixel, one-row
// and one-column letters, and letters against each border of the page.
TEST_F(CSkewedWordsBuilderTest, LetterHullsAreThoseOfAllTheirPixels)
{
    CTestPage drawn(400, 200);
    drawn.Text({20, 70}, "bowl me", {.Points = 10, .Slope = 0.2});
    drawn.Ring({200, 20, 262, 84}, 7).Disc({219, 39, 243, 65});
    drawn.Fill({280, 30, 281, 31}).Fill({290, 30, 330, 31}).Fill({340, 20, 341, 60}).Fill({350, 20, 358, 60});
    drawn.Fill({0, 0, 6, 9}).Fill({392, 0, 400, 1}).Fill({0, 190, 1, 200}).Fill({380, 185, 400, 200});
    drawn.Noise({100, 110, 220, 180}, 0.45);
    const CPageComponents page(drawn);

    for (const CRasterComponent* component : page.All()) {
        const CSRect& rect = component->Rect();
        SCOPED_TRACE(::testing::PrintToString(rect));
        const Image::CRleImageReader reader(*page.Raster().CreateImage(rect, {component}));
        std::vector<Korv::CPoint> corners;
        for (int row = 0; row < reader.Height(); ++row) {
            const int y = rect.Top + row;
            for (const CRleStroke stroke : reader.Line(row)) {
                const int left = rect.Left + stroke.Start;
                const int right = rect.Left + stroke.End;
                corners.insert(corners.end(), {{left, y}, {right, y}, {left, y + 1}, {right, y + 1}});
            }
        }
        const auto letter =
            Korv::MakeObject<SkewedWordsBuilderPrivate::CMergeableWordFragment>(*component, page.Raster());
        EXPECT_EQ(letter->Hull(),
            Zintrax::Geometry::CSPolygon::CreateFromPolygon(Zintrax::Geometry::BuildConvexHull(corners)));
    }
}

} // namespace
} // namespace Pagora::Testing
