/*
 * Paints marks into made-up outputs of the neural heads, runs CCheckmarksDetector over them and
 * compares the rectangles and qualities it sorts into square and round. The fixture holds the
 * heads, the context and the words with text; a test changes these first and then calls detect(),
 * which builds a new detector from their current state. Characters that look like a checkbox are a
 * second source of detections, used where no region was given to the network. The last test skips
 * the detector and turns ready detections into checkmark nodes.
 */
#include "ObjectsExtraction/Src/Marks/CheckmarksDetector.h"

#include "ObjectsExtraction/Src/Marks/CheckmarkNodes.h"
#include "Platform/Objects/InMemoryXContent.h"
#include "Tests/ObjectsExtraction/Neural/HeadOutputs.h"
#include "Tests/Support/CallFrameTest.h"
#include "Tests/Support/TestObjects.h"

#include <gmock/gmock.h>

namespace Pagora {

// gtest finds this by argument-dependent lookup, so it stands in Pagora beside the detection type
// and not in Testing. Without it a failed matcher would not show the rectangle and quality in this
// form.
void PrintTo(const CCheckmarkDetection& detection, std::ostream* stream)
{
    *stream << testing::PrintToString(detection.Rect) << " of quality " << detection.Quality.Value();
}

namespace Testing {
namespace {

using Korv::CRect;
using testing::ElementsAre;
using testing::IsEmpty;
using enum TObjectDetectionHeadType;

// A page of 300 dpi, which is the working frame too. The MultiClassObjects grid has 4 of its pixels to a cell, the
// other grids 8.
constexpr Korv::CSize PageSize{2400, 3200};
// MarkQuality is this score on the scale of CQuality: 0.9 times 1024 is 921.6, and the fraction is
// dropped. In the same way the score 0.6 is expected as 614 further down.
constexpr float MarkScore = 0.9F;
constexpr CQuality MarkQuality{921};

class CheckmarksDetectorTest : public CCallFrameTest {
protected:
    CObjectDetectionHeadsResults heads;
    CObjectsDetectionContext context;
    CInMemoryXPageContent content;
    Korv::CPtr<CWordFragments> xWords = Korv::MakeObject<CWordFragments>();

    // By default the single region covers the whole page, and the links are filled with 1, so
    // neighbouring cells of a mark hold together until a test clears some of them.
    CheckmarksDetectorTest()
    {
        heads.GetSlot(MultiClassObjects) = MakeHeadOutput(PageSize, {600, 800}, 4, 75);
        heads.GetSlot(Links) = MakeHeadOutput(PageSize, {300, 400}, 8, {75, 2}, 1);
        heads.GetSlot(ObjectProperties) = MakeHeadOutput(PageSize, {300, 400}, 4, {75, 2});
        context.RegionRects = {CRect(PageSize)};
        context.Converter = CreateCoordinatesConverter(PageSize);
    }

    // In cells of the MultiClassObjects grid; the square-checkmark channel is set over the same part of the page.
    void drawMark(const CRect& cells, float squareness, float score = MarkScore)
    {
        FillChannel(*heads.GetSlot(MultiClassObjects), MultiClassChannel::Checkmark, cells, score);
        // A cell here is 8 pixels wide and not 4, hence the halves. They round down: columns 200
        // to 203 become 100 to 101, still one cell, but a mark one cell wide at an even column
        // would get no squareness at all.
        const CRect propertyCells(cells.Left / 2, cells.Top / 2, cells.Right / 2, cells.Bottom / 2);
        FillChannel(*heads.GetSlot(ObjectProperties), PropertiesChannel::SquareCheckmark, propertyCells, squareness);
    }

    void addCheckboxCharacter(const CSRect& rect, std::u16string_view text = u"\u2610")
    {
        const CInMemoryXTextRun& run = content.AddTextRun(text, rect.ToRect());
        const Korv::CPtr<CWordFragment> word = MakeWord(rect);
        // The info spans the whole run, so the detector sees the full text of the word and can
        // tell a lone checkbox character from one with other text after it.
        word->SetXInfo(CreateXObjectInfo(CXTextRunInfos{MakePooled<CXTextRunObjectInfo>(run, 0, run.GetCharCount())}));
        xWords->Add(word);
    }

    struct CFound {
        CCheckmarkDetections Square;
        CCheckmarkDetections Round;
    };

    CFound detect(bool withHeads = true, bool useXText = true) const
    {
        CFound found;
        // A leftover entry that Detect must clear away. The tests that expect no round marks would
        // fail if it only appended to its outputs.
        found.Round.push_back({{1, 1, 2, 2}, BestQuality});
        const CCheckmarksDetector detector(
            300, withHeads ? &heads : nullptr, context.Converter, context, xWords, nullptr, useXText);
        detector.Detect(found.Square, found.Round);
        return found;
    }
};

TEST_F(CheckmarksDetectorTest, BlobBecomesOneCheckmarkThatTheSquareChannelSorts)
{
    // Cells 100 to 112 at 4 pixels each give 400 to 448 on the page. This mark and the next differ
    // in squareness alone, and 0.5 is not enough to be square.
    drawMark({100, 100, 112, 112}, 0.8F);
    drawMark({300, 100, 312, 112}, 0.5F);
    // Two cells across are no more than two points.
    drawMark({100, 300, 102, 312}, 0.8F);
    // Three cells are 12 pixels, which at 300 dpi is 2.88 points, so this mark is just wide enough
    // to stay; the one before it has 8 pixels, or 1.92 points.
    drawMark({200, 300, 203, 312}, 0.8F);
    const CFound found = detect();
    EXPECT_THAT(found.Square,
        ElementsAre(CCheckmarkDetection{{400, 400, 448, 448}, MarkQuality},
            CCheckmarkDetection{{800, 1200, 812, 1248}, MarkQuality}));
    EXPECT_THAT(found.Round, ElementsAre(CCheckmarkDetection{{1200, 400, 1248, 448}, MarkQuality}));
}

TEST_F(CheckmarksDetectorTest, ScoreIsTheLowerMiddleOfTheMarksValues)
{
    drawMark({100, 100, 112, 112}, 0.8F);
    // Half of the 144 cells now hold 0.6 and half 0.9, so the two middle values differ and the
    // lower one counts. A mean would give 0.75 and a quality of 768.
    FillChannel(*heads.GetSlot(MultiClassObjects), MultiClassChannel::Checkmark, {100, 100, 106, 112}, 0.6F);
    EXPECT_THAT(detect().Square, ElementsAre(CCheckmarkDetection{{400, 400, 448, 448}, CQuality(614)}));
}

TEST_F(CheckmarksDetectorTest, WeakLinksKeepMarksApart)
{
    drawMark({100, 100, 112, 112}, 0.8F);
    // The two marks share the edge at column 112, which is pixel 448 and so column 56 of the
    // links. With full links they come out as one.
    drawMark({112, 100, 124, 112}, 0.8F);
    EXPECT_EQ(detect().Square.size(), 1);
    // The seam lies between the links' columns 55 and 56; cut what links the left side across it.
    for (const int direction : {2, 4, 7})
        FillChannel(*heads.GetSlot(Links), direction, {55, 0, 56, 400}, 0);
    EXPECT_EQ(detect().Square.size(), 2);
}

TEST_F(CheckmarksDetectorTest, CheckboxCharactersCountOnlyWhereTheNetworkDidNotLook)
{
    // Only the left half of the page was given to the network. The first character lies inside it
    // and is passed over although the heads show nothing there; the second lies outside and
    // counts; the third is outside too, but its word has a second character.
    context.RegionRects = {{0, 0, 1200, 3200}};
    addCheckboxCharacter({200, 200, 240, 240});
    addCheckboxCharacter({1500, 200, 1540, 240});
    addCheckboxCharacter({1600, 200, 1640, 240}, u"\u2610a");
    const CFound found = detect();
    EXPECT_THAT(found.Square, ElementsAre(CCheckmarkDetection{{1500, 200, 1540, 240}, BestQuality}));
    EXPECT_THAT(found.Round, IsEmpty());

    // The same page without the use of text: the character at 1500 is no longer found, so it came
    // from the words and not from the heads.
    EXPECT_THAT(detect(true, false).Square, IsEmpty());
}

TEST_F(CheckmarksDetectorTest, WithoutRegionsOnlyCheckboxCharactersAreFound)
{
    context.RegionRects.clear();
    drawMark({100, 100, 112, 112}, 0.8F);
    addCheckboxCharacter({200, 200, 240, 240});
    // The heads are not passed on, so the drawn mark has no effect. The character is at the place
    // that was passed over in the test above, where a region covered it.
    const CFound found = detect(false);
    EXPECT_THAT(found.Square, ElementsAre(CCheckmarkDetection{{200, 200, 240, 240}, BestQuality}));
    EXPECT_THAT(found.Round, IsEmpty());
}

TEST_F(CheckmarksDetectorTest, HeadsComeWithRegionsAndWithAllThreeOutputs)
{
    EXPECT_THROW(detect(false), Korv::CInternalError);
    context.RegionRects.clear();
    EXPECT_THROW(detect(), Korv::CInternalError);
    // The regions are put back so that the missing links are the one reason left for the last
    // throw.
    context.RegionRects = {CRect(PageSize)};
    heads.GetSlot(Links).reset();
    EXPECT_THROW(detect(), Korv::CInternalError);
}

TEST_F(CheckmarksDetectorTest, DetectionsBecomeCheckmarksWithoutComponents)
{
    CCheckmarksList checkmarks;
    // This node must be gone afterwards: the count of 2 below covers just the two detections, so
    // the list is replaced and not extended.
    checkmarks.AddLast(CreateCheckmarkNode({0, 0, 5, 5}, {}, TCheckmarkType::Square));
    CreateCheckmarksFromDetections(
        {{{10, 10, 50, 50}, MarkQuality}, {{60, 10, 90, 40}, BestQuality}}, TCheckmarkType::Round, checkmarks);
    ASSERT_EQ(checkmarks.Count(), 2);
    const CCheckmark& first = checkmarks.First()->Object();
    EXPECT_EQ(first.Rect(), CSRect(10, 10, 50, 50));
    EXPECT_EQ(first.Quality(), MarkQuality);
    EXPECT_EQ(first.Type(), TCheckmarkType::Round);
    EXPECT_TRUE(first.Components().empty());
    EXPECT_EQ(checkmarks.Last()->Object().Quality(), BestQuality);
}

} // namespace
} // namespace Testing
} // namespace Pagora
