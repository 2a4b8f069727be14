/*
 * Checks, one by one, the ratings that compare a dotted separator with the text around it. Words
 * and dots are made by hand from regular rectangles, without a page image, so the expected numbers
 * can be traced to a few coordinates. A surrounding text is built from word fragments and then
 * asked about gaps, parallel words or crossing words, while the page's text height is estimated
 * from one such text per orientation.
 */
#include "ObjectsExtraction/Src/Separators/DottedSeparatorsWordChecks.h"

#include "Tests/Support/CallFrameTest.h"
#include "Tests/Support/TestObjects.h"

namespace Pagora::Testing {
namespace {

using enum TOrientation;
using DottedSeparatorsWordChecks = CCallFrameTest;

std::vector<CSRect> repeated(const CSRect& first, int dx, int dy, int count)
{
    std::vector<CSRect> rects;
    for (int i = 0; i < count; ++i)
        rects.push_back(first.Shifted(i * dx, i * dy));
    return rects;
}

Korv::CPtr<CDottedSeparator> separatorOf(const std::vector<CSRect>& dots, TOrientation orientation)
{
    const auto components = ContainerOf(MakeComponent, dots);
    auto separator = Korv::MakeObject<CDottedSeparator>(components->GetObjectsRect(), orientation);
    separator->SetDots(components);
    return separator;
}

// Ten dots of 6 pixels in the columns from 500 on, the first at row 100.
Korv::CPtr<CDottedSeparator> column(int period)
{
    return separatorOf(repeated({500, 100, 506, 106}, 0, period, 10), Vertical);
}

CSurroundingText textOf(const std::vector<CSRect>& words, TOrientation orientation = Horizontal)
{
    return CSurroundingText(CreateSharingList(*MakeWords(words, BestQuality, orientation)));
}

TEST_F(DottedSeparatorsWordChecks, NoiseAndSmallMarksAreNoText)
{
    CWordFragmentsList words = CreateSharingList(*MakeWords({{0, 0, 90, 30}, {100, 0, 190, 33}}));
    words.AddLast(CWordFragmentListNode::Share(*MakeWord({0, 100, 90, 300}, CQuality(511))));
    for (const int height : {15, 16})
        words.AddLast(CWordFragmentListNode::Share(*MakeWord({200, 0, 205, height})))
            ->Object()
            .SetPunctuationQuality(CQuality(103));
    // Heights of 30 and 33 average 31.5, expected as 32. The 200-pixel word, rated 511, enters
    // neither number, and of the two marks one is counted, without lowering the height.
    const CSurroundingText text(std::move(words));
    EXPECT_EQ(text.Height(), 32);
    EXPECT_EQ(text.WordCount(), 3);
}

TEST_F(DottedSeparatorsWordChecks, ThePageHeightFollowsTheCommonerOrientation)
{
    // The vertical words are 61 wide, which is their text height. One against three gives (20 + 3
    // * 61) / 4 = 50.75, expected as 51. At 32 to 1 the rarer orientation still lifts the height
    // to 21; at 33 to 1 it is ignored, for the mean would again be 21.
    const auto heightWith = [](int horizontalCount, int verticalCount) {
        return EstimatePageTextHeight(textOf(repeated({0, 0, 90, 20}, 0, 30, horizontalCount)),
            textOf(repeated({0, 0, 61, 90}, 70, 0, verticalCount), Vertical));
    };
    EXPECT_EQ(heightWith(0, 0), std::nullopt);
    EXPECT_EQ(heightWith(0, 1), 61);
    EXPECT_EQ(heightWith(2, 2), 40);
    EXPECT_EQ(heightWith(1, 3), 51);
    EXPECT_EQ(heightWith(32, 1), 21);
    EXPECT_EQ(heightWith(33, 1), 20);
}

TEST_F(DottedSeparatorsWordChecks, GapsAndThicknessAreHeldAgainstTheTextSize)
{
    const CSurroundingText text = textOf({{0, 0, 90, 20}});
    // Against text 20 high, a gap of twice the height costs nothing, five times halves the rating
    // and eight times ends it. Without text there is nothing to compare with, and the rating stays
    // best.
    EXPECT_EQ(text.CheckGaps(*column(6 + 40)), BestQuality);
    EXPECT_EQ(text.CheckGaps(*column(6 + 100)), HalfQuality);
    EXPECT_EQ(text.CheckGaps(*column(6 + 160)), WorstQuality);
    EXPECT_EQ(textOf({}).CheckGaps(*column(6 + 160)), BestQuality);

    EXPECT_EQ(CheckThickness(*column(20), 12), BestQuality);
    EXPECT_EQ(CheckThickness(*column(20), 5), WorstQuality);
}

TEST_F(DottedSeparatorsWordChecks, LettersOnOrAlongTheSeparatorCost)
{
    // The leader runs from 100 to 466 with gaps of 34. Words before and after it cost nothing, but
    // words in five of its nine gaps do, as does a line of narrow letters just below the dots.
    const auto leader = separatorOf(repeated({100, 100, 106, 106}, 40, 0, 10), Horizontal);
    EXPECT_EQ(textOf({{0, 80, 90, 106}, {480, 80, 570, 106}}).CheckAgainstParallelWords(*leader), BestQuality);
    EXPECT_EQ(textOf(repeated({110, 80, 120, 106}, 40, 0, 5)).CheckAgainstParallelWords(*leader), 640);
    EXPECT_EQ(textOf(repeated({100, 107, 103, 130}, 9, 0, 40)).CheckAgainstParallelWords(*leader), WorstQuality);
}

TEST_F(DottedSeparatorsWordChecks, WordsAcrossTheSeparatorOrAlignedWithItsDotsCost)
{
    // The dots start at rows 100, 160 and so on up to 640. Words in rows 115 to 145 fit between
    // them, while words with the same period of 60 can put their top, bottom or middle on every
    // dot. Ten aligned words cost everything, seven are let pass, and so are ten that end 40
    // pixels short of the column.
    const struct {
        const char* Name;
        std::vector<CSRect> Words;
        int Quality;
    } cases[] = {
        {"words between the dots", repeated({400, 115, 498, 145}, 0, 60, 9), 1024},
        {"one word runs through", {{450, 115, 550, 145}}, 614},
        {"words inside", repeated({501, 115, 505, 145}, 0, 60, 4), 512},
        {"thin dashes inside", repeated({502, 115, 504, 145}, 0, 60, 4), 1024},
        {"dots at the tops", repeated({400, 100, 498, 130}, 0, 60, 10), 0},
        {"dots at the bottoms", repeated({400, 76, 498, 106}, 0, 60, 10), 0},
        {"dots in the middles", repeated({400, 88, 498, 118}, 0, 60, 10), 0},
        {"too few are aligned", repeated({400, 100, 498, 130}, 0, 60, 7), 1024},
        {"aligned, but far away", repeated({400, 100, 460, 130}, 0, 60, 10), 1024},
    };
    for (const auto& test : cases)
        EXPECT_EQ(textOf(test.Words).CheckAgainstCrossingWords(*column(60)), test.Quality) << test.Name;
}

TEST_F(DottedSeparatorsWordChecks, ASeparatorWithoutDotsHasNothingToBeTakenForLetters)
{
    const auto dotless = Korv::MakeObject<CDottedSeparator>(CSRect(100, 100, 500, 106), Horizontal);
    dotless->SetDots(Korv::MakeObject<CRasterComponents>());
    EXPECT_EQ(textOf({{100, 80, 200, 106}}).CheckAgainstParallelWords(*dotless), BestQuality);
    EXPECT_EQ(textOf({{150, 50, 180, 150}}, Vertical).CheckAgainstCrossingWords(*dotless), BestQuality);
}

} // namespace
} // namespace Pagora::Testing
