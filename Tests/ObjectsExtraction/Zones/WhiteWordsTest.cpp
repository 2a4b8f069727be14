#include "ObjectsExtraction/Src/Zones/WhiteWords.h"

#include "ObjectsExtraction/Src/Zones/WhiteCells.h"
#include "ObjectsExtraction/Src/Zones/WhiteComponents.h"
#include "Tests/ObjectsExtraction/Zones/ZoneSearchTest.h"

namespace Pagora::Testing {
namespace {

class WhiteWordsTest : public CZoneSearchTest {
protected:
    // Takes all the white of the page for one word.
    bool isCells(const CTestPage& page, TOrientation orientation)
    {
        const CZoneSearch search = searchOf(page.Transposed(orientation));
        const auto word = CreateWordFragmentNode(/*isInverted=*/true, orientation);
        for (const auto& component :
            ExtractRegionBlackSeparatorsAndComponents(search, search.Page, TComponentRaster::Without).Components) {
            AddRasterComponentInfo(*word, component.Object());
            word->Object().UniteRect(component.Rect());
        }
        const CRasterComponentsList black = CRasterComponentsExtractor(search.Page).Extract();
        return IsWhiteCellsFragment(word->Object(), CRasterComponentsMap(black), page.Resolution());
    }

    static CTestPage blackPage(int width, int height) { return CTestPage(width, height).Fill({0, 0, width, height}); }
};

TEST_F(WhiteWordsTest, SortsWordsByScriptAndMode)
{
    using enum TTextGraphicsType;
    const struct {
        TTextGraphicsType Script;
        bool IsAggressive;
        int Text;
        int Punctuation;
        std::string_view Verdict;
    } cases[] = {{Latin, false, 863, 512, "strong"}, {Latin, false, 862, 0, "weak"}, {Latin, false, 863, 513, "weak"},
        {Latin, false, 296, 511, "none"}, {Latin, false, 0, 512, "weak"}, {Latin, true, 605, 900, "strong"},
        {Latin, true, 233, 0, "weak"}, {Arabic, false, 512, 0, "good"}, {Arabic, false, 896, 0, "good"},
        {Arabic, true, 897, 900, "strong"}, {Arabic, true, 340, 0, "none"}};

    CZoneSearch search = searchOf(CTestPage(10, 10));
    for (const auto& test : cases) {
        search.Script = test.Script;
        search.IsAggressiveMode = test.IsAggressive;
        const auto word = MakeWord({0, 0, 90, 30}, CQuality(test.Text));
        word->SetPunctuationQuality(CQuality(test.Punctuation));

        const auto selected = SelectWhiteWordCandidates(search, CreateSharingList(std::array{word}), {});
        const std::string_view passed = IsStrongInvertedWord(search, *word) ? "strong" : "good";
        EXPECT_EQ(selected.IsEmpty() ? "none" : selected.Good.empty() ? "weak" : passed, test.Verdict) << test.Text;
    }
}

TEST_F(WhiteWordsTest, EqualBoxesWithThinWallsAreCells)
{
    const auto row = [](int period) {
        return blackPage(400, 100).Ink(CTestPage::White).Dots({10, 20, 60, 80}, TOrientation::Horizontal, period, 5);
    };
    for (const TOrientation orientation : BothOrientations) {
        EXPECT_TRUE(isCells(row(60), orientation));
        EXPECT_FALSE(isCells(row(61), orientation));
    }
}

TEST_F(WhiteWordsTest, ALoneBoxIsACellOnlyWithTextInIt)
{
    CTestPage page = blackPage(400, 120).Erase({20, 20, 380, 100});
    EXPECT_FALSE(isCells(page, TOrientation::Horizontal));
    page.Fill({30, 40, 60, 70});
    EXPECT_FALSE(isCells(page, TOrientation::Horizontal)) << "a solid hole is no text";
    page.Text({100, 75}, "Sum");
    EXPECT_TRUE(isCells(page, TOrientation::Horizontal));
}

TEST_F(WhiteWordsTest, OnlyAWhiteLineOnTheBorderStaysAComponent)
{
    const CSRect onBorder(100, 1, 700, 5);
    const CSRect inside(100, 150, 700, 154);
    const CZoneSearch search = searchOf(blackPage(800, 300).Erase(onBorder).Erase(inside));

    CBlackSeparatorsList lines;
    const auto white = ExtractRegionBlackSeparatorsAndComponents(search, search.Page, TComponentRaster::With, &lines);
    EXPECT_EQ(RectsOf(lines), (CRects{onBorder, inside}));
    ASSERT_EQ(RectsOf(white.Components), CRects{onBorder});
    EXPECT_FALSE(white.Components.First()->Object().IsInverted());
}

TEST_F(WhiteWordsTest, LargeBlackAreasAreExactUnlessInFastMode)
{
    const CSRect large(10, 10, 93, 51);
    const CSRect frame(10, 100, 910, 1000);
    CZoneSearch search = searchOf(CTestPage(1000, 1100).Fill(large).Fill({200, 10, 281, 52}).Frame(frame, 10));
    const auto black = CRasterComponentsExtractor(search.Page).ExtractWithRasters();

    const auto exact = BuildLargeBlackComponentsRegion(search, black);
    EXPECT_TRUE(exact->Contains(large.ToRect()));
    EXPECT_TRUE(exact->Contains(Korv::CPoint{15, 500}));
    EXPECT_FALSE(exact->Contains(Korv::CPoint{500, 500}));

    search.IsFastMode = true;
    EXPECT_TRUE(BuildLargeBlackComponentsRegion(search, black)->IsEqual(*MakeRegion({large, frame})));
}

} // namespace
} // namespace Pagora::Testing
