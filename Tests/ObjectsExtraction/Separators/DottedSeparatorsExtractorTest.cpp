/*
 * Checks dotted separators at three levels: the rating of a single dot, the search for rows in one
 * orientation, and the full extraction with its checks against text and between orientations.
 * Drawn pages are split into raster components and given either to FindRows, which stops at the
 * low-level search, or to Extract, which goes all the way. A row found by the first and absent
 * from the second was therefore turned down by a later check. The last tests settle dots that
 * belong to a row and a column at once.
 */
#include "ObjectsExtraction/Src/Separators/DottedSeparatorsExtractor.h"

#include "ObjectsExtraction/Src/Model/Params/ObjectsExtractionParams.h"
#include "ObjectsExtraction/Src/Raster/RasterComponentsExtractor.h"
#include "ObjectsExtraction/Src/Separators/DottedSeparatorsLowLevelExtractor.h"
#include "ObjectsExtraction/Src/Separators/SharedDots.h"
#include "Tests/Support/CallFrameTest.h"
#include "Tests/Support/ScriptedClassifiers.h"
#include "Tests/Support/TestObjects.h"
#include "Tests/Support/TestPage.h"

#include <gmock/gmock.h>

namespace Pagora::Testing {
namespace {

using namespace ::testing;
using enum TOrientation;
using CLists = CByOrientation<CDottedSeparatorsList>;

constexpr CSRect Dot{100, 100, 108, 108};

Korv::CPtr<CRasterComponents> componentsOf(const CTestPage& page)
{
    return CRasterComponents::CreateFromList(CRasterComponentsExtractor(*page.BWImage()).Extract());
}

CTestPage blank()
{
    return CTestPage(1400, 700);
}

// Dots with these gaps between them.
CTestPage rowWithGaps(const std::vector<int>& gaps)
{
    CTestPage page = blank().Fill(Dot);
    CSRect dot = Dot;
    for (const int gap : gaps)
        page.Fill(dot = dot.Shifted(Dot.Width() + gap, 0));
    return page;
}

std::vector<int> qualitiesOf(const CDottedSeparatorsList& separators)
{
    std::vector<int> qualities;
    for (const CDottedSeparatorListNode& separator : separators)
        qualities.push_back(separator->Quality());
    return qualities;
}

class DottedSeparators : public CCallFrameTest {
protected:
    CScriptedClassifiers classifiers;

    static CDottedSeparatorsList FindRows(const CRasterComponents& components, TOrientation orientation = Horizontal)
    {
        return CDottedSeparatorsLowLevelExtractor(300, orientation, false).Extract(components);
    }
    static CLists Extract(const CTestPage& page, TTextGraphicsType script = TTextGraphicsType::Latin,
        const CXDottedSeparators* xSeparators = nullptr)
    {
        const CObjectsExtractionParams params(script);
        CLists found;
        CDottedSeparatorsExtractor::Extract(
            params, 300, *componentsOf(page), xSeparators, found.Horizontal, found.Vertical);
        return found;
    }
};

TEST_F(DottedSeparators, DotsAreSolidOrTooSmallToTell)
{
    // GetAt(0) relies on the page holding a single component. The 20 by 2 dash is a good dot only
    // along its length, and the hollow 7 by 7 frame passes only in aggressive mode.
    const auto rate = [](const CTestPage& page, TOrientation orientation, bool isAggressive = false) {
        return CDotQualityEstimator(300, orientation, isAggressive)
            .EstimateDotQuality(*componentsOf(page)->GetAt(0), SureDotQuality);
    };
    EXPECT_EQ(rate(blank().Fill({0, 0, 20, 2}), Horizontal), BestQuality);
    EXPECT_EQ(rate(blank().Fill({0, 0, 20, 2}), Vertical), WorstQuality);
    EXPECT_EQ(rate(blank().Frame({0, 0, 7, 7}, 1), Horizontal), WorstQuality);
    EXPECT_EQ(rate(blank().Frame({0, 0, 7, 7}, 1), Horizontal, true), BestQuality);
}

TEST_F(DottedSeparators, RowsAreFoundAndRatedAlikeInBothOrientations)
{
    // Rect is given for the horizontal page and transposed for the vertical one. Dots counts those
    // the row keeps, which can be fewer than were drawn: 20 of 21 where one lies two pixels off
    // the line.
    struct CRow {
        CSRect Rect;
        int Dots;
        int Quality;
    };
    // The rectangles follow from the period: 20 dots, 8 wide and 20 apart, end at 100 + 19 * 20 +
    // 8 = 488. In "dash-dot" the marks differ in length but leave gaps of 8 throughout. In
    // "distant ends" the outer dots lie 25 away against 12 between the others, so only the middle
    // five are kept, from 133 to 221, and they rate as "five" does.
    const struct {
        const char* Name;
        CTestPage Page;
        std::vector<CRow> Rows;
    } cases[] = {
        {"twenty", blank().Dots(Dot, Horizontal, 20, 20), {{{100, 100, 488, 108}, 20, 1024}}},
        {"five", blank().Dots(Dot, Horizontal, 20, 5), {{{100, 100, 188, 108}, 5, 768}}},
        {"four", blank().Dots(Dot, Horizontal, 20, 4), {}},
        {"five, stubby", blank().Dots(Dot, Horizontal, 10, 5), {{{100, 100, 148, 108}, 5, 614}}},
        {"two on one line", blank().Dots(Dot, Horizontal, 20, 20).Dots(Dot.Shifted(588, 0), Horizontal, 20, 20),
            {{{100, 100, 488, 108}, 20, 1024}, {{688, 100, 1076, 108}, 20, 1024}}},
        {"dash-dot",
            blank().Dots({100, 100, 130, 104}, Horizontal, 50, 9).Dots({138, 100, 142, 104}, Horizontal, 50, 8),
            {{{100, 100, 530, 104}, 17, 1024}}},
        {"distant ends", rowWithGaps({25, 12, 12, 12, 12, 25}), {{{133, 100, 221, 108}, 5, 768}}},
        {"a dot out of line",
            blank()
                .Dots({100, 100, 102, 102}, Horizontal, 10, 21)
                .Erase({200, 100, 202, 102})
                .Fill({200, 98, 202, 100}),
            {{{100, 100, 302, 102}, 20, 940}}},
        {"two sizes, merged",
            blank().Dots({100, 101, 106, 107}, Horizontal, 20, 10).Dots(Dot.Shifted(199, 0), Horizontal, 20, 10),
            {{{100, 100, 487, 108}, 20, 1024}}},
        {"in pairs", rowWithGaps({2, 42, 2, 42, 2, 42, 2, 42, 2, 42, 2}), {{{100, 100, 418, 108}, 12, 796}}},
    };
    for (const auto& test : cases) {
        for (const TOrientation orientation : BothOrientations) {
            SCOPED_TRACE(test.Name);
            const CDottedSeparatorsList found = FindRows(*componentsOf(test.Page.Transposed(orientation)), orientation);
            EXPECT_EQ(found.Count(), std::ssize(test.Rows));
            auto expected = test.Rows.begin();
            // A wrong count does not stop the test, so the loop ends with the shorter of the two
            // lists instead of running past the expected rows.
            for (auto* row = found.First(); row != nullptr && expected != test.Rows.end(); row = row->Next()) {
                EXPECT_EQ(row->Rect(), orientation == Horizontal ? expected->Rect : expected->Rect.Transposed());
                EXPECT_EQ(row->Object().Dots()->Size(), expected->Dots);
                EXPECT_EQ(row->Object().Quality(), expected->Quality);
                ++expected;
            }
        }
    }
}

TEST_F(DottedSeparators, DotsOfOppositePolarityAreNeverJoined)
{
    // Twenty evenly spaced dots would make one row. The change of polarity at the thirteenth
    // splits it into 12 dots, ending at 100 + 11 * 20 + 8 = 328, and 8 dots, starting at 340.
    CRasterComponents components;
    for (int i = 0; i < 20; ++i) {
        const Korv::CPtr<CRasterComponent> dot = MakeComponent(Dot.Shifted(20 * i, 0));
        dot->SetInverted(i >= 12);
        components.Add(dot);
    }
    const CDottedSeparatorsList found = FindRows(components);
    ASSERT_THAT(RectsOf(found), ElementsAre(CSRect(100, 100, 328, 108), CSRect(340, 100, 488, 108)));
    EXPECT_TRUE(found.Last()->Object().IsInverted());
}

TEST_F(DottedSeparators, ASlantedLineIsFoundWhole)
{
    // Integer division lowers the dots by one pixel about every third step, and by 20 * 59 / 57 =
    // 20 pixels at the last, which takes the bottom from 108 to 128. That is more than twice a
    // dot's height, yet the line must come out in one piece.
    CTestPage page = blank();
    for (int i = 0; i < 60; ++i)
        page.Disc(Dot.Shifted(20 * i, 20 * i / 57));
    EXPECT_THAT(RectsOf(Extract(page).Horizontal), ElementsAre(CSRect(100, 100, 1288, 128)));
}

TEST_F(DottedSeparators, ScriptsOfSeparateLettersAskForMore)
{
    // The row search, which is told no script, rates this stubby row 614. Latin turns it down, and
    // Thai passes it with the rating unchanged.
    const CTestPage page = blank().Dots(Dot, Horizontal, 10, 5);
    EXPECT_THAT(qualitiesOf(Extract(page).Horizontal), IsEmpty());
    EXPECT_THAT(qualitiesOf(Extract(page, TTextGraphicsType::Thai).Horizontal), ElementsAre(614));
}

TEST_F(DottedSeparators, CloseNeighboursCostQuality)
{
    // Rows 10 apart with dots 8 high leave 2 pixels between them. Such a row rates 1024 in the row
    // search, and here all three come out at 819, about four fifths.
    CTestPage page = blank();
    for (int row = 0; row < 3; ++row)
        page.Dots(Dot.Shifted(0, 10 * row), Horizontal, 20, 20);
    EXPECT_THAT(qualitiesOf(Extract(page).Horizontal), ElementsAre(819, 819, 819));
}

TEST_F(DottedSeparators, ALeaderBetweenWordsStaysButTheStopsOfAListGo)
{
    CTestPage page = blank();
    page.Text({100, 60}, "Chapter");
    page.Dots({300, 55, 305, 60}, Horizontal, 18, 40).Text({1030, 60}, "page");
    for (int row = 0; row < 8; ++row)
        page.Text({100, 150 + 60 * row}, "Number.");
    // The full stops of the eight lines do form a column for the low-level search. Without this
    // check, the empty vertical list below could mean that there was nothing to reject.
    ASSERT_FALSE(FindRows(*componentsOf(page), Vertical).IsEmpty());

    const CLists found = Extract(page);
    EXPECT_THAT(RectsOf(found.Horizontal), ElementsAre(CSRect(300, 55, 1007, 60)));
    EXPECT_THAT(RectsOf(found.Vertical), IsEmpty());
}

TEST_F(DottedSeparators, ABornDigitalLineIsNotSuspectedOfBeingText)
{
    CTestPage page = blank();
    for (int row = 0; row < 8; ++row)
        page.Text({100, 150 + 60 * row}, "Number.");
    // The drawn separator takes its rectangle from the column of full stops found on this very
    // page. Passed as xSeparators, it lets the column through the checks that reject such stops in
    // the test above, and the result carries XInfo.
    CXDottedSeparators drawn;
    drawn.Add(Korv::MakeObject<CXDottedSeparator>(FindRows(*componentsOf(page), Vertical).Last()->Rect(), Vertical));

    const CLists found = Extract(page, TTextGraphicsType::Latin, &drawn);
    ASSERT_EQ(RectsOf(found.Vertical), RectsOf(drawn));
    EXPECT_NE(found.Vertical.First()->Object().XInfo(), nullptr);
}

TEST_F(DottedSeparators, TheOrientationThatExplainsAGridKeepsItsDots)
{
    // The grid has 5 by 5 dots, each in a row and in a column, and the rows win this tie. Ten
    // further dots in two columns turn it round, since the columns then account for all 35 dots
    // and the rows for 25. The crossing lines share one dot of 11, too few for either to go.
    const auto grid = [] { return blank().Screen({100, 100, 300, 300}, 6, 40); };
    // Some columns go on beyond the grid, in too few to make rows.
    CTestPage longColumns = grid();
    longColumns.Dots({100, 300, 106, 306}, Vertical, 40, 5).Dots({260, 300, 266, 306}, Vertical, 40, 5);
    const struct {
        const char* Name;
        CTestPage Page;
        int Rows;
        int Columns;
    } cases[] = {{"all shared", grid(), 5, 0}, {"long columns", longColumns, 0, 5},
        {"a crossing",
            blank().Dots({100, 300, 106, 306}, Horizontal, 40, 11).Dots({300, 100, 306, 106}, Vertical, 40, 11), 1, 1}};
    for (const auto& test : cases) {
        const auto components = componentsOf(test.Page);
        CLists found{FindRows(*components, Horizontal), FindRows(*components, Vertical)};
        ResolveSharedDots(found.Horizontal, found.Vertical);
        EXPECT_EQ(found.Horizontal.Count(), test.Rows) << test.Name;
        EXPECT_EQ(found.Vertical.Count(), test.Columns) << test.Name;
    }
}

using CDotsMadeByHand = std::vector<Korv::CPtr<CRasterComponent>>;

// A separator of the given dots, made by hand: where dots are shared, only which ones counts.
CDottedSeparatorListNode::CPtr separatorOf(TOrientation orientation, const CDotsMadeByHand& dots)
{
    CDottedSeparatorListNode::CPtr node = CreateEmptyDottedSeparatorNode(orientation);
    const auto container = Korv::MakeObject<CRasterComponents>();
    CSRect rect;
    for (const Korv::CPtr<CRasterComponent>& dot : dots) {
        container->Add(dot);
        rect |= dot->Rect();
    }
    node->Object().SetRect(rect);
    node->Object().SetDots(container);
    return node;
}

TEST_F(DottedSeparators, AGroupThatLinksTwoEarlierOnesIsSettledWithThemAsOne)
{
    int count = 0;
    const auto newDots = [&count](int n) {
        CDotsMadeByHand dots;
        for (int i = 0; i < n; ++i, ++count)
            dots.push_back(MakeComponent(CSRect(0, 0, 8, 8).Shifted(20 * count, 0)));
        return dots;
    };
    const auto join = [](CDotsMadeByHand a, const CDotsMadeByHand& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // The first row shares a dot with the first column, the second row two with the second column, and only the
    // third row links both columns. Settled apart, the second row would go to the second column, which has most of
    // their dots; settled together, the rows hold more than three quarters of all dots and keep them.
    const auto firstShared = newDots(1), secondShared = newDots(2), thirdWithFirst = newDots(1),
               thirdWithSecond = newDots(1);
    // There are 34 different dots. The rows hold 12, 2 and 12, together 26, which is above the
    // three quarters of 25.5; the columns hold 3 and 10. The linking row is added last, so that it
    // comes after the two groups it joins.
    CLists found;
    found.Horizontal.AddLast(separatorOf(Horizontal, join(firstShared, newDots(11))));
    found.Horizontal.AddLast(separatorOf(Horizontal, secondShared));
    found.Horizontal.AddLast(separatorOf(Horizontal, join(join(thirdWithFirst, thirdWithSecond), newDots(10))));
    found.Vertical.AddLast(separatorOf(Vertical, join(join(firstShared, thirdWithFirst), newDots(1))));
    const CDottedSeparatorListNode* secondColumn =
        found.Vertical.AddLast(separatorOf(Vertical, join(join(secondShared, thirdWithSecond), newDots(7))));

    ResolveSharedDots(found.Horizontal, found.Vertical);
    EXPECT_EQ(found.Horizontal.Count(), 3);
    // The first column has given two of its three dots to the rows, the second only three of ten.
    ASSERT_EQ(found.Vertical.Count(), 1);
    // The pointer from AddLast shows that the surviving column is still the same node, not a
    // rebuilt one.
    EXPECT_EQ(found.Vertical.First(), secondColumn);
}

} // namespace
} // namespace Pagora::Testing
