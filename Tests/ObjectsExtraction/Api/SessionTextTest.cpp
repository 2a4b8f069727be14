/*
 * Checks the session's text calls one stage at a time: making words from images, regions and
 * components, joining pieces, building and filtering lines, estimating sizes and building CJK
 * characters. Most tests draw simple blocks whose rectangles can be worked out by hand, and the
 * line tests use a printed paragraph of six rows. The fixture finds words in two passes, since the
 * call that finds them leaves them unrated. The last test collects the null arguments that must
 * end in an internal error.
 */
#include "ObjectsExtraction/Inc/PlainPageImage.h"
#include "Tests/Support/ModuleTest.h"
#include "Tests/Support/ScriptedClassifiers.h"
#include "Tests/Support/TestObjects.h"
#include "Tests/Support/TestPage.h"

namespace Pagora::Testing {
namespace {

using enum TOrientation;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

class SessionText : public CModuleTest {
protected:
    CScriptedClassifiers classifiers;

    // The words of a page, found and classified through the session alone.
    Korv::CPtr<CWordFragments> wordsOf(const Image::IImage& image)
    {
        // The first pass takes the whole image as one rectangle and yields words without a text
        // quality. The second makes each word again from the rectangle the first one found.
        const Korv::CRect all[] = {Image::GetImageRect(image)};
        const auto found = session->CreateWordFragmentsInRects(&image, all, Horizontal, false);
        std::vector<Korv::CPtr<Image::IRegion>> held;
        for (const CWordFragment* word : *found)
            held.push_back(Image::CreateRegionObject(word->Rect().ToRect()));
        // The call takes plain pointers, so the regions are owned by the vector above, which has
        // to outlive the call.
        const std::vector<const Image::IRegion*> regions(held.begin(), held.end());
        return session->CreateWordFragments(&image, regions, Horizontal, false);
    }

    // The rows are 50 pixels apart: ten points at 300 dpi are 41.7 pixels, and the kit moves down
    // 1.2 times that. The page is returned by value, so a test can draw more on its own copy.
    static CTestPage sixRows()
    {
        CTestPage page(1300, 500);
        page.Text({60, 100},
            "The quick brown fox jumps over the lazy dog, and\n"
            "every line of this paragraph is printed in type\n"
            "of ten points. Its punctuation, such as commas,\n"
            "belongs to the line: nothing may be left lying\n"
            "around when the words have been put together,\n"
            "not even the final full stop of the paragraph.",
            {.Points = 10});
        return page;
    }
};

TEST_F(SessionText, MakesOneWordOfAllTheInkInAnImageOrARegion)
{
    CTestPage page(200, 100);
    // An image without ink gives null, not an empty word.
    EXPECT_EQ(session->CreateWordFragment(page.BWImage(), Horizontal, false), nullptr);

    // The second block spans x from 95 to 105 and so crosses the right edge of the left region at
    // 100. It is left out of that region's word altogether: were it clipped, the word would reach
    // to (100, 60).
    page.Fill({10, 10, 20, 30}).Fill({95, 40, 105, 60}).Fill({150, 60, 160, 90});
    const auto left = Image::CreateRegionObject({0, 0, 100, 100});
    const auto blank = Image::CreateRegionObject({30, 0, 60, 100});
    // A null region stands for the whole image, and a region without ink adds no word. Three
    // regions therefore give two words, and a word's index need not be that of its region.
    const Image::IRegion* const regions[] = {nullptr, blank, left};
    EXPECT_THAT(RectsOf(*session->CreateWordFragments(page.BWImage(), regions, Horizontal, false)),
        ElementsAre(CSRect(10, 10, 160, 90), CSRect(10, 10, 20, 30)));

    // The inversion changes the page, so this comes after the checks on black ink. With the
    // inverted flag set, the same three blocks are found as white ones.
    const auto word = session->CreateWordFragment(page.Invert(page.Rect()).BWImage(), Vertical, true);
    EXPECT_EQ(word->Components().size(), 3u);
    EXPECT_TRUE(word->IsVertical() && word->IsInverted() && word->TextQuality().IsDefined());
}

TEST_F(SessionText, BuildsWordsWithinEachRectangle)
{
    CTestPage page(300, 100);
    // Each group has three dots of 20 x 30 at a pitch of 24, so the gaps are 4 pixels inside a
    // group and 24 between the groups (78 to 102). Only the wider gap divides words. One word
    // holds 3 * 600 = 1800 black pixels.
    page.Dots({10, 10, 30, 40}, Horizontal, 24, 3).Dots({102, 10, 122, 40}, Horizontal, 24, 3);
    const Korv::CRect whole[] = {{0, 0, 300, 100}};
    const auto words = session->CreateWordFragmentsInRects(page.BWImage(), whole, Horizontal, false);
    EXPECT_THAT(RectsOf(*words), ElementsAre(CSRect(10, 10, 78, 40), CSRect(102, 10, 170, 40)));
    EXPECT_EQ(words->GetAt(0)->Properties().BlackPixelCount, 1800);
    EXPECT_FALSE(words->GetAt(0)->TextQuality().IsDefined());

    // The second rectangle ends at 110, inside the dot from 102 to 122, which is left out as a
    // whole. Its word therefore holds just the dots at 34 and 58 and ends at 78.
    const Korv::CRect parts[] = {{0, 0, 32, 100}, {32, 0, 110, 100}};
    EXPECT_THAT(RectsOf(*session->CreateWordFragmentsInRects(page.BWImage(), parts, Horizontal, false)),
        ElementsAre(CSRect(10, 10, 30, 40), CSRect(34, 10, 78, 40)));
}

TEST_F(SessionText, JoinsPiecesUpToTenHeightsApart)
{
    const auto block = [&](int left, TOrientation orientation = Horizontal) {
        return session->CreateWordFragment(
            CTestPage(400, 50).Fill({left, 10, left + 20, 40}).BWImage(), orientation, false);
    };
    // The blocks are 30 pixels high and 20 wide. From 20 to 320 the gap is 300, exactly ten
    // heights, which still joins; one pixel more does not.
    EXPECT_TRUE(session->CanJoinIntoWord(block(0), block(320), 300));
    EXPECT_FALSE(session->CanJoinIntoWord(block(0), block(321), 300));
    // The gap is only 4 pixels here, but pieces of different orientation never join.
    EXPECT_FALSE(session->CanJoinIntoWord(block(0), block(24, Vertical), 300));

    // The outer blocks of the row join only through the middle one, which comes last.
    CTestPage page(700, 200);
    // The outer blocks are 350 pixels apart, beyond the limit of 300, while the middle one leaves
    // gaps of 170 and 160. The larger block above the row must stay out of the word.
    page.Fill({10, 5, 50, 55}).Fill({10, 100, 30, 130}).Fill({380, 100, 400, 130}).Fill({200, 101, 220, 131});
    const auto components = session->ExtractRasterComponents(page.BWImage(), false);
    EXPECT_EQ(session->CreateWordFromComponents(components->GetObjects(), 300)->Rect(), CSRect(10, 100, 400, 131));
    EXPECT_EQ(session->CreateWordFromComponents({}, 300), nullptr);
}

TEST_F(SessionText, SkewedWordsNeedOnlyTheImageOfTheirOwnPolarity)
{
    CTestPage page(400, 200);
    page.Text({30, 60}, "numerous", {.Points = 10, .Slope = 0.27});
    const auto components = Korv::MakeObject<CRasterComponents>();
    const auto raster = Korv::MakeObject<CExtendedRleImage>();
    // One call fills both objects, so the raster holds the pixels of exactly these components.
    session->ExtractRasterComponents(page.BWImage(), false, components, raster);
    const auto skewed = extraction->CreateSkewedWordsBuilderingParams();

    // All components are black, so the image for white ones may be null. With the two images
    // swapped, as in the last check, the one that is needed is missing and the call throws.
    const auto words = session->BuildSkewedWordFragments(components, 300, raster, nullptr, skewed);
    ASSERT_EQ(words->Size(), 1);
    // Only the size of the skew is compared, not its sign.
    EXPECT_NEAR(std::abs(words->GetAt(0)->Skew()), 0.27, 0.05);
    EXPECT_EQ(CountBlackPixels(*words->GetAt(0)->GetImage()), CountBlackPixels(*page.BWImage()));
    EXPECT_THROW(session->BuildSkewedWordFragments(components, 300, nullptr, raster, skewed), Korv::CInternalError);
}

TEST_F(SessionText, SixPrintedRowsGiveSixLinesAndTheirSizes)
{
    const auto words = wordsOf(*sixRows().BWImage());
    const auto building = extraction->CreateLineFragmentsBuilderingParams(TTextGraphicsType::Latin);
    const auto lines = session->BuildOneDirectionLineFragments(words->GetObjects(), {}, 300, building);
    ASSERT_EQ(lines->Size(), 6) << ::testing::PrintToString(RectsOf(*lines));

    const int height = session->EstimateLineHeight(lines->GetObjects(), false, 300);
    EXPECT_NEAR(height, 39, 2);
    EXPECT_NEAR(session->EstimateInterlineDistance(lines->GetObjects(), false, 300, height), 50 - height, 2);
    // A word's rectangle covers only its own letters, and many words lack tall or hanging ones.
    // The same page therefore gives 31 for words against 39 for lines, and a wider gap between
    // rows.
    const int wordHeight = session->EstimateLineHeight(words->GetObjects(), false, 300);
    EXPECT_NEAR(wordHeight, 31, 3);
    EXPECT_NEAR(session->EstimateInterlineDistance(words->GetObjects(), false, 300, wordHeight), 16, 5);
    EXPECT_NEAR(session->EstimateWordSpacing(words->GetObjects(), {}, 300, wordHeight), 14, 3);

    // No words give an empty container, not null.
    EXPECT_TRUE(session->BuildOneDirectionLineFragments({}, {}, 300, building)->IsEmpty());
}

TEST_F(SessionText, LinesOfAPageAreBuiltAndFilteredWithItsImages)
{
    CTestPage page = sixRows();
    // A solid bar above the text is no line of text.
    page.Fill({600, 20, 900, 40});
    const auto words = wordsOf(*page.BWImage());
    const auto extracted = session->ExtractObjects(
        Korv::MakeObject<CPlainPageImage>(Korv::MakeObject<CImageSet>(page.BWImage())), nullptr, nullptr, 0);
    // The direct line building below is told 300 dpi, so the extracted page must have that
    // resolution too for the rows to be comparable.
    ASSERT_EQ(extracted->GetResolution(), 300);
    const auto building = extraction->CreateLineFragmentsBuilderingParams(TTextGraphicsType::Latin);
    const auto filtering = extraction->CreateLineFragmentsFilteringParams();

    // Without filtering parameters nothing is filtered, and the bar stays as a seventh line.
    const auto built = session->BuildLineFragments(words->GetObjects(), {}, extracted, building, nullptr);
    const auto filtered = session->BuildLineFragments(words->GetObjects(), {}, extracted, building, filtering);
    std::vector<CSRect> rows =
        RectsOf(*session->BuildOneDirectionLineFragments(words->GetObjects(), {}, 300, building));
    // The bar lies above the text and comes first, so dropping the first line leaves the six rows
    // of text. The size is asserted before anything is erased.
    ASSERT_EQ(rows.size(), 7);
    rows.erase(rows.begin());
    EXPECT_EQ(built->Size(), 7);
    EXPECT_EQ(RectsOf(*filtered), rows);

    const auto refiltered = session->FilterLineFragments(built, extracted, filtering);
    EXPECT_EQ(RectsOf(*refiltered), rows);
    // Filtering returns a new container and leaves its input whole.
    EXPECT_EQ(built->Size(), 7);
}

TEST_F(SessionText, BuildsHieroglyphsFromComponentsAndFromAWord)
{
    // Two characters, each of two radicals side by side.
    CTestPage page(200, 80);
    // The frames are 20 wide and 44 high, with gaps of 3 inside a character and 27 between
    // characters. A joined pair measures 43 x 44, nearly square.
    for (const int left : {10, 33, 80, 103})
        page.Frame({left, 10, left + 20, 54}, 3);
    const auto characters = UnorderedElementsAre(CSRect(10, 10, 53, 54), CSRect(80, 10, 123, 54));
    EXPECT_THAT(
        RectsOf(*session->BuildHieroglyphs(session->ExtractRasterComponents(page.BWImage(), false), 300)), characters);

    std::vector<Korv::CPtr<const CWordFragment>> letters;
    session->BuildCjkLetters(session->CreateWordFragment(page.BWImage(), Horizontal, false), nullptr, 300, letters);
    // This word has a rectangle but no components, so there is nothing to build letters from, and
    // the list keeps just the two characters from the call before.
    const CWordFragment bornDigital({0, 0, 90, 40});
    session->BuildCjkLetters(&bornDigital, nullptr, 300, letters);
    ASSERT_THAT(RectsOf(letters), characters);
    // The letters come out vertical although the word they were taken from is horizontal.
    EXPECT_TRUE(letters[0]->IsVertical() && letters[0]->TextQuality().IsDefined());
}

TEST_F(SessionText, NullsThatHaveNoParameterNumberAreInternalErrors)
{
    std::vector<Korv::CPtr<const CWordFragment>> letters;
    // A list holding one null is an error, unlike an empty list, for which the same call returns
    // null.
    const CRasterComponent* const noComponent[] = {nullptr};
    const std::function<void()> calls[] = {
        [&] { session->BuildLineFragments({}, {}, nullptr, nullptr, nullptr); },
        [&] { session->FilterLineFragments(Korv::MakeObject<CLineFragments>(), nullptr, nullptr); },
        [&] { session->BuildCjkLetters(nullptr, nullptr, 300, letters); },
        [&] { session->BuildSkewedWordFragments(nullptr, 300, nullptr, nullptr, nullptr); },
        [&] { session->CreateWordFragmentsInRects(nullptr, {}, Horizontal, false); },
        [&] { session->CanJoinIntoWord(nullptr, nullptr, 300); },
        [&] { session->CreateWordFromComponents(noComponent, 300); },
    };
    // Each call sits in a lambda, so that one loop can check them all and a throw from one does
    // not stop the next.
    for (const auto& call : calls)
        EXPECT_THROW(call(), Korv::CInternalError);
}

} // namespace
} // namespace Pagora::Testing
