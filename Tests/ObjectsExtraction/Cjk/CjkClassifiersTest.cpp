/*
 * Replaces the trained models with scripted answers and checks which model is asked, how symbol
 * ratings are combined and when a rating is reused. Shapes are drawn on a test page and traced
 * into fragments, which go to the classifiers with or without the page raster. The record of
 * symbol batches shows how often the symbol model really ran. Ratings outlive a single classifier,
 * so tests that count batches depend on what was classified before.
 */
#include "ObjectsExtraction/Src/Cjk/CjkObjectClassifier.h"
#include "ObjectsExtraction/Src/Classifiers/EuropeanObjectClassifierLegacy.h"
#include "ObjectsExtraction/Src/Classifiers/ObjectClassifier.h"
#include "Platform/Objects/UniqueIdGenerator.h"
#include "Tests/ObjectsExtraction/Cjk/CjkTest.h"

namespace Pagora::Testing {
namespace {

using ::testing::ElementsAre;
using CClassifier = CCjkWordFragmentsClassifierByProperties;

// Each model gives an answer of its own, all above what the fixed rules grant a solid block.
class CjkClassifiersTest : public CCjkTest {
protected:
    // The values run from 901 to 908, so the quality in a result tells which model gave it.
    enum { Seeds = 901, SeedsLowRes, HorzWords, HorzWordsLowRes, VertWords, VertWordsLowRes, Symbols, Punctuation };

    // Tests that need other symbol ratings script them again in their own body.
    CjkClassifiersTest()
    {
        classifiers.Script(Models::CjkSeeds, CQuality(Seeds));
        classifiers.Script(Models::CjkSeedsLowRes, CQuality(SeedsLowRes));
        classifiers.Script(Models::CjkHorzWords, CQuality(HorzWords));
        classifiers.Script(Models::CjkHorzWordsLowRes, CQuality(HorzWordsLowRes));
        classifiers.Script(Models::CjkVertWords, CQuality(VertWords));
        classifiers.Script(Models::CjkVertWordsLowRes, CQuality(VertWordsLowRes));
        classifiers.Script(Models::CjkPunctuation, CQuality(Punctuation));
        classifiers.ScriptSymbols([](const CRLEImageData&) { return CQuality(Symbols); });
    }

    // The same alone and in a batch.
    static CObjectClassificationResult classify(
        const CWordFragment& word, const CExtendedRleImage* raster, const CObjectClassifierOptions& options = {})
    {
        CCjkObjectClassifier classifier(options, 300);
        classifier.LendPageRaster(raster);
        // The single call comes first, so the batch call that follows can use a rating already
        // remembered. This is why one call of this helper adds no more than one symbol batch in
        // the counts below.
        const CObjectClassificationResult result = classifier.Classify(word);
        EXPECT_THAT(classifier.ClassifyArray(std::vector{&word}), ElementsAre(result));
        return result;
    }

    // Treats all the blocks as the symbols of one word and gives back just the text quality.
    static CQuality classifyBlocks(const CRects& blocks)
    {
        CTestPage drawing(800, 800);
        for (const CSRect& block : blocks)
            drawing.Fill(block);
        const CTracedPage page(drawing);
        return classify(*page.Word(), &page.Raster()).TextQuality;
    }
};

TEST_F(CjkClassifiersTest, ChoosesTheModelBySizeShapeAndOptions)
{
    constexpr auto Horizontal = TOrientation::Horizontal;
    constexpr auto Vertical = TOrientation::Vertical;
    // Sizes come in pairs on either side of a limit. At 60 by 40 a fragment is still a seed; at 61
    // by 40 it is a word, but only if the orientation agrees with the long side. With a raster, a
    // height of 15 brings in the symbol model, unless the low resolution models are chosen.
    const struct {
        Korv::CSize Size;
        TOrientation Orientation;
        bool HasRaster;
        bool IsLowRes;
        int Text;
    } cases[] = {
        {{60, 40}, Horizontal, false, false, Seeds},
        {{61, 40}, Horizontal, false, false, HorzWords},
        {{61, 40}, Vertical, false, false, Seeds},
        {{40, 61}, Vertical, false, false, VertWords},
        {{60, 40}, Horizontal, true, true, SeedsLowRes},
        {{61, 40}, Horizontal, true, true, HorzWordsLowRes},
        {{40, 61}, Vertical, true, true, VertWordsLowRes},
        {{15, 14}, Horizontal, true, false, Seeds},
        {{14, 15}, Horizontal, true, false, Symbols},
        {{7, 7}, Horizontal, true, false, 0},
        {{8, 7}, Horizontal, true, false, Seeds},
        {{533, 600}, Horizontal, false, false, Seeds},
        {{534, 600}, Horizontal, false, false, 0},
    };
    for (const auto& test : cases) {
        // Shifted by 100, so that the shape stands clear of the page edge.
        const CTracedPage page(CTestPage(800, 800).Fill(CSRect(test.Size).Shifted(100, 100)));
        // Punctuation is rated even where the text quality is 0 because of the size.
        EXPECT_EQ(classify(*page.Word(test.Orientation), test.HasRaster ? &page.Raster() : nullptr,
                      {.UseLowResClassifiers = test.IsLowRes}),
            CObjectClassificationResult::FromQualities(CQuality(test.Text), CQuality(Punctuation)))
            << test.Size.Width << 'x' << test.Size.Height;
    }
    // A fragment that was not traced from a page gets the worst quality for both.
    EXPECT_EQ(classify(CWordFragment({0, 0, 40, 40}), nullptr),
        CObjectClassificationResult::FromQualities(WorstQuality, WorstQuality));
}

TEST_F(CjkClassifiersTest, TheFixedRulesSaveAEuropeanWord)
{
    CTestPage drawing(800, 200);
    drawing.Text({100, 100}, "hamburger");
    const CTracedPage page(drawing);
    const CQuality byRules = CEuropeanObjectClassifierLegacy::ClassifyByProportions(300, {}, *page.Word());
    // Makes sure that the rules give a good answer here. Otherwise the last check could pass with
    // the worst rating of the symbols.
    ASSERT_GE(byRules, HalfQuality);
    classifiers.ScriptSymbols([](const CRLEImageData&) { return WorstQuality; });
    EXPECT_EQ(classify(*page.Word(), &page.Raster()).TextQuality, byRules);
}

TEST_F(CjkClassifiersTest, SymbolsCountByTheirLengthAndTheirArrangement)
{
    classifiers.ScriptSymbols(
        [](const CRLEImageData& image) { return image.GetWidth() == 30 ? HalfQuality : BestQuality; });
    // Ratings are weighted by width: (40 * 1024 + 30 * 512) / 70 is about 804.6. Adding 35, half
    // the divisor, makes the integer division round to 805.
    EXPECT_EQ(classifyBlocks({{100, 100, 140, 140}, {152, 100, 182, 140}}), (40 * 1024 + 30 * 512 + 35) / 70);
    // The centres lie 5 pixels from their mean, where 12.5 would be too many.
    EXPECT_EQ(classifyBlocks({{100, 100, 140, 140}, {156, 110, 196, 150}}), 1024 * (156 - 25) / 156);
    // The sizes lie 40 pixels from their mean.
    EXPECT_EQ(classifyBlocks({{100, 200, 140, 240}, {152, 200, 272, 240}}), 1024 * (6400 - 1600) / (6400 - 400));
}

TEST_F(CjkClassifiersTest, ASingleSymbolMustStandFree)
{
    classifiers.ScriptSymbols([](const CRLEImageData&) { return BestQuality; });
    // Calls the word classifier directly, to control the threshold. The symbol's rectangle picks
    // the right fragment, since the blot is traced as well.
    const auto rate = [](const CSRect& symbol, const CSRect& blot, CQuality threshold = WorstQuality) {
        const CTracedPage page(DrawBoxes({symbol}).Fill(blot));
        const auto word = page.Word(TOrientation::Horizontal, symbol);
        return CClassifier(300, {}, page.Raster().GetImage())
            .CalculateWordQuality(*word, *page.ImageOf(*word), threshold);
    };
    const CSRect square(100, 100, 140, 140);
    // The strip to the right covers x from 140 to 145, and the blot blackens 4 of its 5 columns,
    // 200 pixels. That leaves 1024 * (400 - 200) / 400 = 512, below the threshold of 513, so the
    // symbol model is not asked at all.
    EXPECT_EQ(rate(square, {141, 90, 160, 150}, CQuality(513)), HalfQuality);
    EXPECT_TRUE(classifiers.SymbolBatches().empty());
    // Starting at 145, the blot is just outside the strip and costs nothing.
    EXPECT_EQ(rate(square, {145, 90, 160, 150}), BestQuality);
    // A strip of 5 by 50 pixels is off the page, and counts as half black.
    EXPECT_EQ(rate({0, 100, 40, 140}, {}), 1024 * (400 - 125) / 400);
}

TEST_F(CjkClassifiersTest, EachSymbolIsClassifiedOnceAndInFullBatches)
{
    // The second argument is the batch size: 19 symbols make 8, 8 and 3.
    classifiers.ScriptSymbols([](const CRLEImageData&) { return BestQuality; }, 8);
    CTestPage drawing(800, 800);
    for (int index = 0; index < 19; ++index)
        drawing.Fill(CSRect(20, 20, 60, 60).Shifted(index % 10 * 70, index / 10 * 70));
    const CTracedPage page(drawing);
    CWordFragmentsList words = page.Fragments();
    CObjectClassifier classifier(300, {}, TTextGraphicsType::Japanese);

    classifier.Classify(words, nullptr, &page.Raster());
    // Adds no batches, as all 19 ratings are remembered. The squares look alike yet were rated one
    // by one, so shape alone does not identify a symbol.
    classifier.Classify(words, nullptr, &page.Raster());
    EXPECT_THAT(classifiers.SymbolBatches(), ElementsAre(8, 8, 3));
    // The same classifier object has to start again after this, so the ratings are kept in the
    // module and not in the object.
    DestroyModuleCaches();
    classifier.Classify(words, nullptr, &page.Raster());
    EXPECT_THAT(classifiers.SymbolBatches(), ElementsAre(8, 8, 3, 8, 8, 3));
}

TEST_F(CjkClassifiersTest, AnotherSymbolInTheSamePlaceIsClassifiedAnew)
{
    // Row 10 of the symbol is row 110 of the page, so the bar at 110 to 113 gives 1000 and the one
    // at 120 gives 900.
    classifiers.ScriptSymbols(
        [](const CRLEImageData& image) { return CQuality(image.IndexLines()[10].IsBlack(20) ? 1000 : 900); });
    // The same strokes, only in other lines.
    for (const auto& [barTop, expected] : {std::pair{110, 1000}, {120, 900}, {110, 1000}}) {
        const CTracedPage page(DrawBoxes(RowOfSquares({})).Fill({100, barTop, 140, barTop + 3}));
        EXPECT_EQ(classify(*page.Word(), &page.Raster()).TextQuality, expected);
    }
    // Three pages are classified twice each, but only two different symbols occur. The third page
    // finds the rating of the first, although that page is gone.
    EXPECT_THAT(classifiers.SymbolBatches(), ElementsAre(1, 1));
}

TEST_F(CjkClassifiersTest, RecordNumbersNeverRunOut)
{
    CUniqueIdGenerator numbers(INT_MAX);
    // The number after INT_MAX is 0; a plain signed increment would overflow.
    EXPECT_EQ(numbers.Next(), INT_MAX);
    EXPECT_EQ(numbers.Next(), 0);
}

TEST_F(CjkClassifiersTest, AFragmentWithConfidentTextInsideIsNoText)
{
    // The numbers fit a doubt that each inner fragment of quality 1024 cuts to four fifths. Two
    // give 1024 * (1 - 0.64) = 368, so 368 is demoted and 369 is not; three give 499. Inner
    // fragments of 512 add nothing. In the fifth case one inner fragment sticks out of the outer
    // one, and the other gives 204, less than 300.
    const struct {
        CSRect Outer;
        int Quality;
        int InnerQuality;
        int InnerCount;
        bool IsDemoted;
    } cases[] = {
        {{0, 0, 10, 10}, 368, 1024, 2, true},
        {{0, 0, 10, 10}, 369, 1024, 2, false},
        {{0, 0, 10, 9}, 300, 1024, 2, false},
        {{0, 0, 10, 10}, 1, 512, 2, false},
        {{2, 0, 20, 20}, 300, 1024, 2, false},
        // Three inner fragments give 499; the fragment itself, above 512, adds its own share.
        {{0, 0, 10, 10}, 540, 1024, 3, true},
    };
    const CRects innerRects{{1, 1, 4, 4}, {5, 5, 8, 8}, {1, 5, 4, 8}};
    for (const auto& test : cases) {
        const auto outer = MakeWord(test.Outer, CQuality(test.Quality));
        std::vector words{outer};
        for (int index = 0; index < test.InnerCount; ++index)
            words.push_back(MakeWord(innerRects[index], CQuality(test.InnerQuality)));
        CWordFragmentsList list = CreateSharingList(words);
        CCjkObjectClassifier({}, 300).PostprocessList(list, nullptr);
        EXPECT_EQ(outer->TextQuality(), test.IsDemoted ? 0 : test.Quality) << test.Quality;
        EXPECT_EQ(outer->TypeMask() == TypeMask::Other, test.IsDemoted);
        // The outer fragment goes in first and comes out last, whether it is demoted or not.
        EXPECT_EQ(&list.Last()->Object(), outer.Get());
    }
}

} // namespace
} // namespace Pagora::Testing
