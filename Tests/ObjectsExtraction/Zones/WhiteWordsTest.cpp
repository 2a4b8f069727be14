/*
 * Checks how white ink on black is sorted into words, table cells, separator rules and components,
 * and how large black areas are gathered. The tests draw a synthetic page, turn it into a search
 * with searchOf and call one stage directly, so the expected values pin the limits of that stage.
 * isCells adds a step: it joins the white components of a page into one word before asking whether
 * that word consists of cells.
 */
#include "ObjectsExtraction/Src/Zones/WhiteWords.h"

#include "ObjectsExtraction/Src/Zones/WhiteCells.h"
#include "ObjectsExtraction/Src/Zones/WhiteComponents.h"
#include "Platform/Image/ImageLines.h"
#include "Tests/ObjectsExtraction/Zones/ZoneSearchTest.h"
#include "Toolset/Images/ImageTransforms.h"

#include <random>

namespace Pagora::Testing {
namespace {

class WhiteWordsTest : public CZoneSearchTest {
protected:
    // Takes all the white of the page for one word.
    bool isCells(const CTestPage& page, TOrientation orientation)
    {
        // The page is turned together with the word's orientation, so a layout drawn as a row is
        // also tested as a column with the same numbers.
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
    // Rows sit on both sides of a limit: Latin text of 863 is strong and 862 weak, and punctuation
    // of 512 still lets 863 be strong where 513 does not. The row with text 0 and punctuation 512
    // shows that punctuation alone can keep a word as weak.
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

        // The list holds one word, so an empty Good part in a non-empty selection means that the
        // word was taken as weak. Strength is asked separately and counts only when the word is in
        // Good.
        const auto selected = SelectWhiteWordCandidates(search, CreateSharingList(std::array{word}), {});
        const std::string_view passed = IsStrongInvertedWord(search, *word) ? "strong" : "good";
        EXPECT_EQ(selected.IsEmpty() ? "none" : selected.Good.empty() ? "weak" : passed, test.Verdict) << test.Text;
    }
}

TEST_F(WhiteWordsTest, EqualBoxesWithThinWallsAreCells)
{
    // The boxes are 50 wide, so a period of 60 leaves walls of 10 pixels and a period of 61 walls
    // of 11, one too many.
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
    // The page changes step by step: the solid square stays when the text is added, so it is the
    // text that turns the answer.
    CTestPage page = blackPage(400, 120).Erase({20, 20, 380, 100});
    EXPECT_FALSE(isCells(page, TOrientation::Horizontal));
    page.Fill({30, 40, 60, 70});
    EXPECT_FALSE(isCells(page, TOrientation::Horizontal)) << "a solid hole is no text";
    page.Text({100, 75}, "Sum");
    EXPECT_TRUE(isCells(page, TOrientation::Horizontal));
}

TEST_F(WhiteWordsTest, OnlyAWhiteLineOnTheBorderStaysAComponent)
{
    // Both rules are 600 by 4 pixels and differ in place alone; this one leaves a single black row
    // above it.
    const CSRect onBorder(100, 1, 700, 5);
    const CSRect inside(100, 150, 700, 154);
    const CZoneSearch search = searchOf(blackPage(800, 300).Erase(onBorder).Erase(inside));

    CBlackSeparatorsList lines;
    const auto white = ExtractRegionBlackSeparatorsAndComponents(search, search.Page, TComponentRaster::With, &lines);
    EXPECT_EQ(RectsOf(lines), (CRects{onBorder, inside}));
    ASSERT_EQ(RectsOf(white.Components), CRects{onBorder});
    EXPECT_FALSE(white.Components.First()->Object().IsInverted());
}

// The columns of a part, cut from those of the page and inverted, are the part's inverted pixels transposed, and the
// white rules and components found with them are those found without them: for parts inside, on the border, a pixel
// wide, and for the whole page, whose own images are read.
TEST_F(WhiteWordsTest, APartsColumnsCutFromThePagesGiveTheSameWhite)
{
    CTestPage page(700, 500);
    page.Fill({0, 0, 700, 320}).Erase({20, 40, 680, 44}).Erase({100, 60, 104, 300}).Erase({300, 100, 500, 200});
    page.Noise({0, 320, 700, 500}, 0.4, 3).Erase({0, 400, 700, 403}).Fill({0, 440, 700, 460});
    const CZoneSearch search = searchOf(page);
    const Korv::CPtr<const Image::IImage> columns = TransposeBWImage(search.Page);
    const CSRect whole = page.Rect();

    std::mt19937 random{11};
    const auto below = [&](int limit) { return static_cast<int>(random() % limit); };
    CRects parts{whole, {0, 0, 700, 1}, {699, 0, 700, 500}, {0, 0, 1, 1}, {0, 300, 700, 500}, {10, 30, 690, 310}};
    for (int i = 0; i < 12; ++i) {
        // left is at most 699, so 700 - left is at least 1 and the part is neither empty nor past
        // the page: left 699 gives right 700.
        const int left = below(700);
        const int top = below(500);
        parts.emplace_back(left, top, left + 1 + below(700 - left), top + 1 + below(500 - top));
    }
    // Transposed, the 700 by 500 page is 500 by 700, which no part of the page can equal, so one
    // test serves both the page and its columns.
    const auto cutOf = [&whole](const Image::IImage& image, const CSRect& rect) -> Korv::CPtr<const Image::IImage> {
        return rect == whole || rect == whole.Transposed() ? &image : CutImageShortRect(image, rect);
    };
    const auto linesOf = [](const CBlackSeparatorsList& lines) {
        std::vector<std::pair<CSRect, CQuality>> found;
        for (const CBlackSeparatorListNode& line : lines)
            found.emplace_back(line.Rect(), line->Quality());
        return found;
    };
    const auto blobsOf = [](const CRasterComponentsList& blobs) {
        std::vector<std::pair<CSRect, int64_t>> found;
        for (const CRasterComponentListNode& blob : blobs)
            found.emplace_back(blob.Rect(), blob->Properties().BlackPixelCount);
        return found;
    };

    for (const CSRect& part : parts) {
        SCOPED_TRACE(testing::PrintToString(part));
        const Korv::CPtr<const Image::IImage> cut = cutOf(search.Page, part);
        const Korv::CPtr<const Image::IImage> transposed = cutOf(*columns, part.Transposed());
        const auto inverted = InvertImage(*transposed);
        // The reference goes the other way round: cut, invert, then transpose.
        const auto plain = TransposeBWImage(*InvertImage(*cut));
        ASSERT_EQ(Image::GetImageSize(*inverted), Image::GetImageSize(*plain));
        const Image::CRleImageReader got(*inverted);
        const Image::CRleImageReader want(*plain);
        for (int y = 0; y < want.Height(); ++y)
            ASSERT_EQ(got.Line(y), want.Line(y)) << "line " << y;

        CBlackSeparatorsList withColumns;
        CBlackSeparatorsList without;
        const auto white =
            ExtractRegionBlackSeparatorsAndComponents(search, *cut, TComponentRaster::With, &withColumns, transposed);
        const auto expected = ExtractRegionBlackSeparatorsAndComponents(search, *cut, TComponentRaster::With, &without);
        EXPECT_EQ(linesOf(withColumns), linesOf(without));
        EXPECT_EQ(blobsOf(white.Components), blobsOf(expected.Components));
        // Two empty lists would also be equal, so the whole page must yield rules: two horizontal
        // and one vertical are drawn.
        if (part == whole) {
            EXPECT_GE(without.Count(), 3) << "the page has white rules to find";
        }
    }
}

TEST_F(WhiteWordsTest, LargeBlackAreasAreExactUnlessInFastMode)
{
    // 83 by 41 is 3403 pixels, while the other solid block, 81 by 42, has 3402 and is absent from
    // the region expected in fast mode.
    const CSRect large(10, 10, 93, 51);
    const CSRect frame(10, 100, 910, 1000);
    CZoneSearch search = searchOf(CTestPage(1000, 1100).Fill(large).Fill({200, 10, 281, 52}).Frame(frame, 10));
    const auto black = CRasterComponentsExtractor(search.Page).ExtractWithRasters();

    // The frame is 10 pixels thick, so (15, 500) lies in its left side and (500, 500) in the white
    // it encloses.
    const auto exact = BuildLargeBlackComponentsRegion(search, black);
    EXPECT_TRUE(exact->Contains(large.ToRect()));
    EXPECT_TRUE(exact->Contains(Korv::CPoint{15, 500}));
    EXPECT_FALSE(exact->Contains(Korv::CPoint{500, 500}));

    // Fast mode takes bounding rectangles: the frame now counts with the white inside it.
    search.IsFastMode = true;
    EXPECT_TRUE(BuildLargeBlackComponentsRegion(search, black)->IsEqual(*MakeRegion({large, frame})));
}

} // namespace
} // namespace Pagora::Testing
