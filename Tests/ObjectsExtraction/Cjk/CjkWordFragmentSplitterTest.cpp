/*
 * Checks where the CJK splitter cuts a word into symbols. The helper traces a drawing, merges its
 * components into one word, splits the image of that word and brings the boxes back to the
 * coordinates of the drawing. The same expectations therefore hold for both orientations, except
 * where a test is about the difference between them.
 */
#include "ObjectsExtraction/Src/Cjk/CjkWordFragmentSplitter.h"

#include "Tests/ObjectsExtraction/Cjk/CjkTest.h"

namespace Pagora::Testing {
namespace {

using CjkWordFragmentSplitterTest = CCallFrameTest;

// The drawing is turned for vertical text, and the boxes are turned back. They are in page coordinates.
CRects split(const CTestPage& drawing, TOrientation orientation, TSplitMode mode = TSplitMode::IntoSymbols)
{
    // The drawing and the word must be turned alike, or the splitter would look for gaps across
    // the line.
    const CTracedPage page(drawing.Transposed(orientation));
    const auto word = page.Word(orientation);
    CRects boxes = CCjkWordFragmentSplitterImpl(*word, *page.ImageOf(*word)).Split(mode).Boxes();
    // The splitter counts from the corner of the word's image, so the boxes are shifted before
    // they are turned back.
    for (CSRect& box : boxes)
        box = box.Shifted(word->Rect().Left, word->Rect().Top);
    return Turned(boxes, orientation);
}

TEST_F(CjkWordFragmentSplitterTest, FindsTheInkBoxOfEachSymbol)
{
    const CRects squares = RowOfSquares({12, 12});
    // Halves 4 pixels apart make one symbol, while a gap of 12 parts two. A bridge one pixel high
    // is cut in the middle of the gap, at 146, but one of 30 rows out of 40 holds the squares
    // together. Two boxes of 12 pixels stay whole in spite of the gap of 8 between them.
    const struct {
        const char* Name;
        CTestPage Page;
        CRects Symbols;
    } cases[] = {
        {"apart", DrawBoxes(squares), squares},
        {"in halves", DrawBoxes({{100, 100, 118, 140}, {122, 100, 140, 140}, squares[1]}), {squares[0], squares[1]}},
        {"of different heights", DrawBoxes({squares[0], {152, 110, 190, 130}}), {squares[0], {152, 110, 190, 130}}},
        {"joined by a thin stroke", DrawBoxes({squares[0], squares[1]}).Fill({140, 120, 152, 121}),
            {{100, 100, 146, 140}, {146, 100, 192, 140}}},
        {"joined by a thick one", CTestPage(300, 300).Fill(squares[0]).Fill(squares[1]).Fill({140, 105, 152, 135}),
            {{100, 100, 192, 140}}},
        {"too thin to split", DrawBoxes({{100, 100, 112, 112}, {120, 100, 132, 112}}), {{100, 100, 132, 112}}},
    };
    for (const TOrientation orientation : BothOrientations) {
        for (const auto& test : cases)
            EXPECT_EQ(split(test.Page, orientation), test.Symbols) << test.Name << ' ' << static_cast<int>(orientation);
        EXPECT_EQ(split(DrawBoxes(squares), orientation, TSplitMode::Whole), CRects{squares[0] | squares[2]});
    }
}

TEST_F(CjkWordFragmentSplitterTest, ANarrowGapBeforeAFullStemIsInsideACharacterOnlyInHorizontalText)
{
    // Two solid stems of 28 x 40 stand 3 pixels apart.
    const CTestPage page = CTestPage(300, 300).Fill({100, 100, 128, 140}).Fill({131, 100, 159, 140});
    EXPECT_EQ(split(page, TOrientation::Horizontal).size(), 1u);
    EXPECT_EQ(split(page, TOrientation::Vertical).size(), 2u);
}

TEST_F(CjkWordFragmentSplitterTest, RefusesABlankImage)
{
    const auto blank = CTestPage(40, 40).BWImage();
    // The constructor itself throws, before any split is asked for.
    EXPECT_THROW(CCjkWordFragmentSplitterImpl(*MakeWord({0, 0, 40, 40}), *blank), Korv::CInternalError);
}

} // namespace
} // namespace Pagora::Testing
