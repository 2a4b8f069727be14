/*
 * Draws rings, discs and filled boxes on a test page and checks how round checkmarks are found in
 * them. detect() sends a fragment through the whole low-level extractor, while the last two tests
 * call its parts directly: the search for a circle in one rectangle, and the search for a border
 * peak in a histogram.
 */
#include "ObjectsExtraction/Src/Marks/PossibleCircles.h"
#include "ObjectsExtraction/Src/Marks/RoundCheckmarksLowLevelExtractor.h"

#include "Tests/ObjectsExtraction/Marks/MarksTest.h"

namespace Pagora::Testing {
namespace {

class RoundCheckmarksTest : public CCallFrameTest {
protected:
    CTestPage page{1000, 500};

    // The image and components are taken from the page at the moment of the call, so a test has to
    // finish its drawing first. The type of each mark is checked here, and the tests compare
    // rectangles only.
    std::vector<CSRect> detect(const CSRect& fragment)
    {
        const CMarksPage marks(page);
        CCheckmarksList rounds;
        CRoundCheckmarksLowLevelExtractor(marks.Image(), marks.Raster(), marks.Components())
            .DetectRoundCheckmarks(fragment, rounds);
        for (const CCheckmarkListNode& round : rounds)
            EXPECT_EQ(round->Type(), TCheckmarkType::Round);
        return RectsOf(rounds);
    }
};

TEST_F(RoundCheckmarksTest, TheDotOfATickedButtonIsNoPartOfItsOutline)
{
    // The disc does not touch the ring, so it is a component of its own within the fragment, and
    // the result must still be the ring's rectangle alone.
    page.Ring({100, 100, 150, 150}, 3).Disc({115, 115, 135, 135});
    EXPECT_EQ(detect({100, 100, 150, 150}), (std::vector<CSRect>{{100, 100, 150, 150}}));
}

TEST_F(RoundCheckmarksTest, ARowOfButtonsIsSplitAtTheGapOfTheFirstTwo)
{
    std::vector<CSRect> rings;
    int left = 100;
    // The rings start at 100, 150, 202 and 256, and left ends at 296. The fragment below therefore
    // ends at 256, where the fourth ring begins.
    for (const int gap : {10, 12, 14, 0}) {
        rings.emplace_back(left, 100, left + 40, 140);
        page.Ring(rings.back(), 3);
        left += 40 + gap;
    }
    EXPECT_EQ(detect({100, 100, left - 40, 140}), (std::vector<CSRect>(rings.begin(), rings.begin() + 3)));
}

TEST_F(RoundCheckmarksTest, AFragmentOfOneComponentIsNotSplit)
{
    // Too wide for one button, and the one component covers it.
    page.Fill({100, 100, 220, 140});
    EXPECT_TRUE(detect({100, 100, 220, 140}).empty());
}

TEST_F(RoundCheckmarksTest, ACircleIsFoundOnlyWhereItsOutlineIsSharp)
{
    page.Disc({100, 100, 140, 140}).Fill({200, 100, 240, 140}).Disc({300, 100, 315, 115});
    page.Ring({400, 100, 520, 160}, 4);
    const auto image = page.BWImage();
    EXPECT_TRUE(FindPossibleCircles(*image, {100, 100, 140, 140}));
    EXPECT_FALSE(FindPossibleCircles(*image, {200, 100, 240, 140})) << "a square";
    EXPECT_FALSE(FindPossibleCircles(*image, {300, 100, 315, 115})) << "no room for a centre";
    EXPECT_FALSE(FindPossibleCircles(*image, {600, 100, 640, 140})) << "blank";
}

TEST_F(RoundCheckmarksTest, ABorderPeakStandsAboveTheRestOfItsRange)
{
    const CCheckmarksLowLevelExtractorBase base(*page.BWImage(), {1, 11});
    CHistogramObject projection(0, 10);
    EXPECT_FALSE(base.FindProjectionPeak(projection, 0, 10, TBorderSide::Start)) << "blank";
    for (int x = 0; x < 10; ++x)
        projection[x] = 5;
    EXPECT_FALSE(base.FindProjectionPeak(projection, 0, 10, TBorderSide::Start)) << "flat";

    for (const auto& [x, value] : {std::pair{1, 10}, {2, 10}, {3, 9}, {4, 2}, {8, 12}})
        projection[x] = value;
    // These cells still hold the 5 of the flat case. With them cleared the histogram reads 0, 10,
    // 10, 9, 2, 0, 0, 0, 12, 0, which puts one peak in each half.
    for (const int x : {0, 5, 6, 7, 9})
        projection[x] = 0;
    const auto fromStart = base.FindProjectionPeak(projection, 0, 5, TBorderSide::Start);
    ASSERT_TRUE(fromStart);
    EXPECT_EQ(fromStart->Peak, 10);
    // The span starts at the first cell of ink, and ends one past the first cell below the level.
    EXPECT_EQ(std::pair(fromStart->SpanStart, fromStart->SpanEnd), std::pair(1, 5));
    // The range starts at 5, so the cells around the first peak play no part, and the span is cell
    // 8 alone.
    const auto fromEnd = base.FindProjectionPeak(projection, 5, 10, TBorderSide::End);
    ASSERT_TRUE(fromEnd);
    EXPECT_EQ(std::pair(fromEnd->SpanStart, fromEnd->SpanEnd), std::pair(8, 9));
}

} // namespace
} // namespace Pagora::Testing
