/*
 * Draws marks on a blank test page and checks which anchors CAnchorsExtractor reports, with their
 * type, orientation, quality and order. Most tests draw on the fixture's page, set its word
 * fragments if the text matters, and call extract(), which runs the whole extraction on the page
 * as it stands. The others call single steps of the extractor directly, with hand-made candidates
 * or components, to pin down thresholds that a drawn page would reach only indirectly.
 */
#include "ObjectsExtraction/Src/Marks/AnchorsExtractor.h"

#include "Tests/ObjectsExtraction/Marks/MarksTest.h"

#include <gmock/gmock.h>

namespace Pagora::Testing {
namespace {

// A plain copy of what the tests compare, so the results stay usable after the list of nodes is
// gone.
struct CFoundAnchor {
    CSRect Rect;
    TAnchorType Type;
    TAnchorOrientation Orientation;
    int Quality;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CFoundAnchor. Without it a failure would show raw bytes.
[[maybe_unused]] void PrintTo(const CFoundAnchor& anchor, std::ostream* out)
{
    PrintTo(anchor.Rect, out);
    *out << " type " << static_cast<int>(anchor.Type) << " orientation " << static_cast<int>(anchor.Orientation)
         << " quality " << anchor.Quality;
}

class AnchorsExtractorTest : public CCallFrameTest {
protected:
    CTestPage page{2400, 3300};
    // Empty rather than null, because extract() dereferences it. A test replaces it to put text on
    // the page without drawing any.
    Korv::CPtr<CWordFragments> words = Korv::MakeObject<CWordFragments>();

    std::vector<CFoundAnchor> extract()
    {
        // The raster is built anew from the page at each call, so a test can draw, extract, change
        // the page and extract again.
        const CMarksPage marks(page);
        CAnchorsList anchors;
        CAnchorsExtractor(marks.Image(), marks.Raster()).Extract(marks.Components(), *words, anchors);
        std::vector<CFoundAnchor> found;
        for (const CAnchorListNode& node : anchors) {
            found.push_back({node.Rect(), node->Type(), node->Orientation(), node->Quality()});
            // Checked here for the anchors of all tests that call extract(): a mark drawn as one
            // connected shape must carry exactly one component.
            EXPECT_EQ(node->Components().size(), 1u);
        }
        return found;
    }

    // An L whose bars meet at the corner of the box given by the orientation.
    void drawCorner(const CSRect& box, TAnchorOrientation orientation, int bar)
    {
        const bool isRight =
            orientation == TAnchorOrientation::TopRight || orientation == TAnchorOrientation::BottomRight;
        const bool isBottom =
            orientation == TAnchorOrientation::BottomLeft || orientation == TAnchorOrientation::BottomRight;
        // The horizontal bar lies along the top or bottom edge and the vertical one along the left
        // or right edge, both at full length, so they overlap in the corner. For the box {200,
        // 200, 300, 300}, TopLeft and a bar of 14, they are {200, 200, 300, 214} and {200, 200,
        // 214, 300}.
        page.Fill({box.Left, isBottom ? box.Bottom - bar : box.Top, box.Right, isBottom ? box.Bottom : box.Top + bar});
        page.Fill({isRight ? box.Right - bar : box.Left, box.Top, isRight ? box.Right : box.Left + bar, box.Bottom});
    }
};

// The tolerance applies to each edge on its own, so with 1 a box may be off by one pixel on all
// four sides and still match.
MATCHER_P2(IsAnchorNear, rect, tolerance, "")
{
    const CSRect& found = arg.Rect;
    return std::abs(found.Left - rect.Left) <= tolerance && std::abs(found.Top - rect.Top) <= tolerance
        && std::abs(found.Right - rect.Right) <= tolerance && std::abs(found.Bottom - rect.Bottom) <= tolerance;
}

TEST_F(AnchorsExtractorTest, CornersTellWhichCornerTheirBarsMeetAt)
{
    const std::vector<CSRect> boxes{
        {200, 200, 300, 300}, {2100, 200, 2200, 300}, {200, 3000, 300, 3100}, {2100, 3000, 2200, 3100}};
    // The index serves as box number and as orientation, and the checks below read the anchors by
    // the same index. They therefore also require the anchors to come in the order of the boxes:
    // upper row first, left before right.
    for (int i = 0; i < 4; ++i)
        drawCorner(boxes[i], static_cast<TAnchorOrientation>(i), 14);
    const std::vector<CFoundAnchor> anchors = extract();
    ASSERT_EQ(anchors.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const CFoundAnchor& anchor = anchors[i];
        EXPECT_THAT(anchor, IsAnchorNear(boxes[i], 1)) << i;
        EXPECT_EQ(anchor.Type, TAnchorType::Corner);
        EXPECT_EQ(anchor.Orientation, static_cast<TAnchorOrientation>(i));
        EXPECT_EQ(anchor.Quality, 1024);
    }
}

TEST_F(AnchorsExtractorTest, CrossesAndFilledMarksAreTold)
{
    // Two bars 14 pixels thick cross at (250, 250), the centre of the box from 200 to 300.
    page.Fill({200, 243, 300, 257}).Fill({243, 200, 257, 300});
    page.Fill({1000, 1000, 1060, 1060});
    const std::vector<CFoundAnchor> anchors = extract();
    ASSERT_EQ(anchors.size(), 2u);
    EXPECT_EQ(anchors[0].Type, TAnchorType::Cross);
    EXPECT_EQ(anchors[0].Orientation, TAnchorOrientation::None);
    EXPECT_THAT(anchors[0], IsAnchorNear(CSRect(200, 200, 300, 300), 1));
    EXPECT_EQ(anchors[0].Quality, 982);
    EXPECT_EQ(anchors[1].Type, TAnchorType::Filled);
    EXPECT_THAT(anchors[1], IsAnchorNear(CSRect(1000, 1000, 1060, 1060), 1));
    EXPECT_EQ(anchors[1].Quality, 967);
}

TEST_F(AnchorsExtractorTest, AFilledMarkOfAlmostAnInchIsMeasuredWithoutOverflow)
{
    // The square holds 280 * 280 = 78,400 pixels. The product of two such areas is about 6.1
    // billion, more than a 32-bit integer can hold.
    page.Fill({500, 500, 780, 780});
    const std::vector<CFoundAnchor> anchors = extract();
    ASSERT_EQ(anchors.size(), 1u);
    EXPECT_EQ(anchors[0].Type, TAnchorType::Filled);
    EXPECT_GT(anchors[0].Quality, 1000);
}

TEST_F(AnchorsExtractorTest, BarsDeepInsideTheTextAreNoTimingMarks)
{
    // FindTimingMarks gets its bars and words as arguments here, so a blank page and an empty
    // run-length image are enough to build the extractor.
    const CAnchorsExtractor extractor(*page.BWImage(), *Korv::MakeObject<CExtendedRleImage>());
    const auto barAt = [](int left, int top) {
        return CAnchorCandidate{.Rect = {left, top, left + 40, top + 15}, .Type = TAnchorType::TimingMark};
    };
    // The first and third bars share the column from 100 to 140, left of the text that starts at
    // 200. The second lies in the middle of the text.
    const std::vector<CAnchorCandidate> bars{barAt(100, 300), barAt(1200, 1500), barAt(100, 600)};
    words = MakeWords({{200, 200, 2200, 3100}});
    std::vector<CAnchorCandidate> marks;
    extractor.FindTimingMarks(*words, bars, marks);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(std::pair(marks[0].Rect, marks[1].Rect), std::pair(bars[0].Rect, bars[2].Rect))
        << "two are left, and kept unchecked";
    // At quality 511 the word no longer rules out the middle bar, so all three reach the series
    // check, and there the column decides. The vector still holds the two marks of the first call,
    // so a size of 2 also shows that the result replaces the old contents.
    extractor.FindTimingMarks(*MakeWords({{200, 200, 2200, 3100}}, CQuality(511)), bars, marks);
    ASSERT_EQ(marks.size(), 2u) << "the series of three drops the bar off the column";
    EXPECT_EQ(marks[1].Rect, bars[2].Rect);
}

TEST_F(AnchorsExtractorTest, TimingMarksFormOneColumnAndComeLast)
{
    // The bars start at 300 and repeat every 250 pixels, so the tenth runs from 2550 to 2565, well
    // inside the page height of 3300.
    for (int i = 0; i < 10; ++i)
        page.Fill(CSRect(100, 300 + 250 * i, 140, 315 + 250 * i));
    // It has the size of a timing mark but stands 300 pixels right of the column, between the bars
    // at 1550 and 1800.
    const CSRect offColumn(400, 1600, 440, 1615);
    page.Fill(offColumn);
    page.Fill({1000, 1000, 1060, 1060});
    const std::vector<CFoundAnchor> anchors = extract();
    ASSERT_EQ(anchors.size(), 11u);
    // The filled mark comes first although the first timing marks lie above it on the page, so the
    // order is by kind before position.
    EXPECT_EQ(anchors[0].Type, TAnchorType::Filled);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(anchors[i + 1].Type, TAnchorType::TimingMark);
        EXPECT_EQ(anchors[i + 1].Rect, CSRect(100, 300 + 250 * i, 140, 315 + 250 * i));
    }

    // Level with the first bar it counts as an end of the series.
    page.Erase(offColumn).Fill({400, 300, 440, 315});
    const std::vector<CFoundAnchor> withEnd = extract();
    ASSERT_EQ(withEnd.size(), 12u);
    // The end bar follows the ten bars of the column even though it is level with the first of
    // them.
    EXPECT_EQ(withEnd.back().Rect, CSRect(400, 300, 440, 315));
}

TEST_F(AnchorsExtractorTest, ATimingMarkIsASolidBarOfItsSize)
{
    // Three bars: a solid one of 40 by 15, the same size with a hole of 10 by 9, and one of 100 by
    // 20. The hole leaves 510 of 600 pixels, which is 85 %.
    const CMarksPage marks(CTestPage(400, 400)
                               .Art({100, 100}, CArt(15, std::string(40, '#')))
                               .Fill({100, 200, 140, 215})
                               .Erase({115, 203, 125, 212})
                               .Fill({100, 300, 200, 320}));
    const CAnchorsExtractor extractor(marks.Image(), marks.Raster());
    const auto qualityOf = [&](CSPoint point) {
        // The candidate starts at the worst quality, so a better score can come only from the
        // estimate.
        CAnchorCandidate candidate{.Quality = WorstQuality};
        extractor.EstimateTimingMark(marks.ComponentAt(point), candidate);
        return candidate.Quality.Value();
    };
    // The points must hit ink, because they select the component. At x = 110 the second point is
    // left of the hole, which starts at 115.
    EXPECT_EQ(qualityOf({110, 105}), 1024);
    EXPECT_EQ(qualityOf({110, 205}), 768) << "85 % black";
    EXPECT_EQ(qualityOf({110, 305}), 0) << "too long and too thin";
}

TEST_F(AnchorsExtractorTest, FilledMarksOfOneDominantSizeStay)
{
    const CAnchorsExtractor extractor(*page.BWImage(), *Korv::MakeObject<CExtendedRleImage>());
    const auto select = [&](const std::vector<int>& widths) {
        std::vector<CAnchorCandidate> candidates;
        for (const int width : widths)
            candidates.push_back({.Rect = {0, 0, width, 10}});
        // Only the widths are compared. They also show the order: sorted by width when one class
        // wins, as given when everything stays.
        std::vector<int> kept;
        for (const CAnchorCandidate& candidate : extractor.SelectFilledMarks(candidates))
            kept.push_back(candidate.Rect.Width());
        return kept;
    };
    using CWidths = std::vector<int>;
    // The four widths from 30 to 32 form one class that outnumbers the single 60, which is
    // dropped.
    EXPECT_EQ(select({60, 31, 30, 32, 31}), (CWidths{30, 31, 31, 32}));
    EXPECT_EQ(select({50, 30, 40}), (CWidths{50, 30, 40})) << "one class";
    EXPECT_EQ(select({70, 30, 50}), (CWidths{70, 30, 50})) << "three classes of one";
    // Five against two is enough for the larger class to win. Below, four against three is not,
    // and neither is six against three, which is exactly twice as many.
    EXPECT_EQ(select({30, 30, 30, 30, 30, 60, 60}), (CWidths{30, 30, 30, 30, 30}));
    EXPECT_EQ(select({30, 30, 30, 30, 60, 60, 60}), (CWidths{30, 30, 30, 30, 60, 60, 60}));
    EXPECT_EQ(select({30, 30, 30, 30, 30, 30, 60, 60, 60}), (CWidths{30, 30, 30, 30, 30, 30, 60, 60, 60}));
    EXPECT_EQ(select({30, 60}), (CWidths{30, 60}));
}

TEST_F(AnchorsExtractorTest, TextHeightSetsTheSmallestMark)
{
    // Good words of 30 pixels, and specks that the second average leaves out.
    words = MakeWords({{0, 0, 100, 30}, {0, 50, 100, 80}, {0, 100, 5, 104}});
    const CAnchorsExtractor extractor(*page.BWImage(), *Korv::MakeObject<CExtendedRleImage>());
    // The plain average of the heights 30, 30 and 4 would be about 21, so a result of 30 shows
    // that the speck was left out.
    EXPECT_EQ(extractor.EstimateTextHeight(*words), 30);
    // A quality of 512 does not yet make a good word, and without good words the height is 0.
    EXPECT_EQ(extractor.EstimateTextHeight(*MakeWords({{0, 0, 100, 30}}, CQuality(512))), 0);

    // A 20-pixel square is too small beside text of 30.
    page.Fill({1000, 1000, 1020, 1020});
    EXPECT_TRUE(extract().empty());
    words = Korv::MakeObject<CWordFragments>();
    // The same square is found once there are no words to compare it with.
    EXPECT_EQ(extract().size(), 1u);
}

TEST_F(AnchorsExtractorTest, AMarkInsideAGoodWordIsNoCorner)
{
    drawCorner({200, 200, 300, 300}, TAnchorOrientation::TopLeft, 14);
    words = MakeWords({{150, 150, 400, 400}});
    EXPECT_TRUE(extract().empty());
    // The word still surrounds the corner, but at quality 500 it no longer suppresses it.
    words = MakeWords({{150, 150, 400, 400}}, CQuality(500));
    EXPECT_EQ(extract().size(), 1u);
}

TEST_F(AnchorsExtractorTest, APageOfTextHasNoAnchors)
{
    std::vector<CSRect> wordRects;
    for (int line = 0; line < 10; ++line) {
        const std::vector<CSRect> printed =
            page.Text({200, 300 + 60 * line}, "The quick brown fox jumps over the lazy dog, 1234567890.");
        wordRects.insert(wordRects.end(), printed.begin(), printed.end());
    }
    // The classified words of the page, which a letter lies inside.
    words = MakeWords(wordRects);
    // A loop instead of a check for emptiness, so that a failure prints each false anchor with its
    // place and type.
    for (const CFoundAnchor& anchor : extract()) {
        ADD_FAILURE() << ::testing::PrintToString(anchor);
    }
}

} // namespace
} // namespace Pagora::Testing
