#include "ObjectsExtraction/Src/Text/Lines/CrossingLines.h"

#include "Tests/Support/CallFrameTest.h"
#include "Tests/Support/TestObjects.h"

#include <gmock/gmock.h>

namespace Pagora::Testing {
namespace {

using enum TOrientation;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// Lines of solid words of the best quality, rated as well as they look. The rectangles are those of the page.
class CrossingLines : public CCallFrameTest {
protected:
    CByOrientation<CLineFragmentsList> lines;

    void add(TOrientation orientation, const std::vector<CSRect>& wordRects)
    {
        CLineFragmentListNode::CPtr line =
            CreateLineFragmentNode(*MakeWord(wordRects.front(), BestQuality, orientation));
        for (size_t index = 1; index < wordRects.size(); ++index)
            line->Object().AddWord(*MakeWord(wordRects[index], BestQuality, orientation));
        lines[orientation].AddLast(std::move(line));
    }

    // The orientation of each cluster that stays.
    void select()
    {
        CByOrientation<CLineQualities> qualities;
        for (const TOrientation orientation : BothOrientations) {
            for (const CLineFragmentListNode& line : lines[orientation])
                qualities[orientation].Set(&line.Object(), BestQuality);
        }
        CRatedLines horizontal(lines.Horizontal, std::move(qualities.Horizontal));
        CRatedLines vertical(lines.Vertical, std::move(qualities.Vertical));
        SelectAmongCrossingLines(horizontal, vertical, {});
    }
};

// A column that crosses a row wins when the ink it has outside the row is more than 0.5373934 of the row's ink, here
// of 100000 pixels; else the row, most of whose ink lies outside the column, wins.
TEST_F(CrossingLines, TheLineWithEnoughInkOfItsOwnWins)
{
    constexpr CSRect Row(0, 0, 1000, 100);
    const struct {
        CSRect Speck;
        bool IsColumnKept;
    } cases[] = {{{450, 700, 470, 702}, true}, {{450, 700, 463, 703}, false}};
    for (const auto& [speck, isColumnKept] : cases) {
        add(Horizontal, {Row});
        // 53700 pixels below the row, and the speck's 40 or 39.
        add(Vertical, {{450, 0, 550, 637}, speck});
        select();
        EXPECT_THAT(RectsOf(std::exchange(lines.Horizontal, {})), SizeIs(isColumnKept ? 0 : 1)) << speck.Area();
        EXPECT_THAT(RectsOf(std::exchange(lines.Vertical, {})), SizeIs(isColumnKept ? 1 : 0)) << speck.Area();
    }
}

// Three by three squares of 100, read as rows and as columns: no reading has ink of its own, and the columns, being
// longer, would win on their area. Evenly spaced rows beat the unevenly spaced columns, but only while the rows are
// no further apart than 1.2 times their thickness: a wider gap parts paragraphs and is no spacing of lines.
TEST_F(CrossingLines, OnlyRowsCloseEnoughShowTheirSpacing)
{
    constexpr int Lefts[] = {0, 120, 300};
    for (const int rowGap : {120, 121}) {
        const auto square = [&](int row, int column) {
            const int top = row * (100 + rowGap);
            return CSRect(Lefts[column], top, Lefts[column] + 100, top + 100);
        };
        for (int row = 0; row < 3; ++row)
            add(Horizontal, {square(row, 0), square(row, 1), square(row, 2)});
        for (int column = 0; column < 3; ++column)
            add(Vertical, {square(0, column), square(1, column), square(2, column)});
        select();
        const auto rows = RectsOf(std::exchange(lines.Horizontal, {}));
        const auto columns = RectsOf(std::exchange(lines.Vertical, {}));
        if (rowGap == 120) {
            EXPECT_THAT(rows, SizeIs(3));
            EXPECT_THAT(columns, IsEmpty());
        } else {
            EXPECT_THAT(rows, IsEmpty());
            EXPECT_THAT(columns,
                ElementsAre(square(0, 0) | square(2, 0), square(0, 1) | square(2, 1), square(0, 2) | square(2, 2)));
        }
    }
}

} // namespace
} // namespace Pagora::Testing
