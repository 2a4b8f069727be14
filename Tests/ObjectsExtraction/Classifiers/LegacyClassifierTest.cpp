/*
 * Checks the fixed rules that judge word fragments by size and stroke statistics, without trained
 * models. One group of tests gives a single fragment to the classifier and compares its type mask;
 * another puts a headline letter among other fragments and checks how these lower its mask. Most
 * fragments are made from bare numbers, while the printed words and the reduction test trace real
 * drawings. The masks of the single shapes come back in the list tests, where they are the
 * starting point.
 */
#include "ObjectsExtraction/Src/Classifiers/EuropeanObjectClassifierLegacy.h"
#include "ObjectsExtraction/Src/Classifiers/LegacyListRules.h"
#include "ObjectsExtraction/Src/Classifiers/ObjectClassifier.h"
#include "Tests/ObjectsExtraction/Classifiers/Fragments.h"
#include "Tests/Support/CallFrameTest.h"

#include <gmock/gmock.h>

namespace Pagora::Testing {
namespace {

using namespace ::testing;

// A filled box has one run in each row and one in each column, so the run counts are the height
// and the width, and the longest run is a full row. The width must fit in 16 bits.
constexpr CRasterProperties solid(int width, int height)
{
    return {width * height, 0, height, width, static_cast<int16_t>(width)};
}

class LegacyClassifier : public CCallFrameTest {
protected:
    // Owns the fragments that AddFragment returns by reference, so these stay valid while the list
    // keeps them.
    CWordFragmentsList list;
    CObjectClassifier universal{300, {}, TTextGraphicsType::Universal};

    TTypeMask maskOf(
        int width, int height, const CRasterProperties& properties, const CObjectClassifierOptions& options = {})
    {
        return CEuropeanObjectClassifierLegacy(options, 300)
            .Classify(AddFragment(list, {0, 0, width, height}, properties))
            .TypeMask;
    }
};

TEST_F(LegacyClassifier, PrintedWordsAreTextAtAnySizeAndInEitherOrientation)
{
    for (const int points : {10, 16, 48}) {
        CTestPage page(4800, 300);
        const std::vector<CSRect> words =
            page.Text({20, 220}, "Sphinx of black quartz judge my vow", {.Points = points});
        const CTracedPage traced(page);
        // The words must pass both with the page's raster and without it. Each round takes new
        // fragments, so no verdict is carried over.
        for (const CExtendedRleImage* raster : {static_cast<const CExtendedRleImage*>(nullptr), traced.Raster()}) {
            CWordFragmentsList fragments = traced.Fragments(words);
            universal.Classify(fragments, nullptr, raster);
            for (const CWordFragmentListNode& word : fragments) {
                EXPECT_GE(word->TextQuality(), HalfQuality) << points << " points, at " << word.Rect().Left;
                EXPECT_EQ(word->PunctuationQuality(), WorstQuality);
            }
        }
    }
    // This is the word of 120 x 30 from the table below turned on its side, with 170 row runs and
    // 240 column runs changing places. It gets the same mask, 340.
    const CRasterProperties word{1100, 3, 170, 240, 14};
    const CWordFragment& column = AddFragment(list, {0, 0, 30, 120}, word, TOrientation::Vertical);
    EXPECT_EQ(CEuropeanObjectClassifierLegacy({}, 300).Classify(column).TypeMask, 340);
}

TEST_F(LegacyClassifier, MasksOfPlainShapes)
{
    // Many rows come in pairs on both sides of a limit. At 300 pixels per inch 24 points are 100
    // pixels, and a dash of 101 is nothing. A word needs 8 rows, and a letter may be 1200 rows
    // high, which is 4 inches, but not 1201. The frame has a stroke of 2: 4 full rows and 96 rows
    // of two runs make 196. The halftone page has counts whose products outgrow 32 bits, and the
    // last row has no strokes to divide by.
    const struct {
        const char* Name;
        int Width, Height;
        CRasterProperties Properties;
        TTypeMask Mask;
    } cases[] = {
        {"full stop", 5, 5, solid(5, 5), 2},
        {"hyphen", 12, 3, solid(12, 3), 2},
        {"dash of 24 points", 100, 6, solid(100, 6), 2},
        {"longer dash", 101, 6, solid(101, 6), 0},
        {"stem", 5, 30, solid(5, 30), 92},
        {"square blot", 20, 20, solid(20, 20), 38},
        {"letter", 20, 22, {200, 1, 38, 34, 12}, 92},
        {"word", 120, 30, {1100, 3, 240, 170, 14}, 340},
        {"word of 8 pixels", 40, 8, {130, 2, 70, 50, 4}, 4},
        {"word of 7 pixels", 40, 7, {120, 2, 65, 50, 4}, 0},
        {"headline letter", 200, 220, {20000, 1, 380, 340, 120}, 172},
        {"headline word", 1200, 300, {110000, 3, 2400, 1700, 140}, 676},
        {"letter of 4 inches", 1000, 1200, {240000, 1, 2200, 1700, 600}, 36},
        {"larger letter", 1000, 1201, {240000, 1, 2200, 1700, 600}, 0},
        {"frame", 400, 100, {1984, 1, 196, 796, 400}, 0},
        {"page of halftone", 30000, 30000, {450'000'000, 50'000'000, 200'000'000, 200'000'000, 30000}, 0},
        {"no strokes", 30, 30, {}, 0},
    };
    for (const auto& test : cases)
        EXPECT_EQ(maskOf(test.Width, test.Height, test.Properties), test.Mask) << test.Name;

    // Five of the words above in one piece: ink, both run counts and length are five times as
    // large, so density and stroke are unchanged and the length alone costs the higher mask. The
    // aggressive mode gives it back.
    const CRasterProperties longWord{5500, 15, 1200, 850, 14};
    EXPECT_EQ(maskOf(600, 30, longWord), 84);
    EXPECT_EQ(maskOf(600, 30, longWord, {.AggressiveMode = true}), 340);
}

TEST_F(LegacyClassifier, ProportionsDiscountShortFragments)
{
    const auto quality = [&](const CSRect& rect, const CRasterProperties& properties) {
        return CEuropeanObjectClassifierLegacy::ClassifyByProportions(300, {}, AddFragment(list, rect, properties));
    };
    EXPECT_EQ(quality({0, 0, 120, 30}, {1100, 3, 240, 170, 14}), BestQuality);
    // The letter's strokes are sound, as its mask of 92 in the table shows, but a shape this short
    // says little by its proportions.
    EXPECT_EQ(quality({0, 0, 20, 22}, {200, 1, 38, 34, 12}), 232);
}

// Follows a fragment of two blots from 600 to 150 pixels per inch, a quarter of its size, and then
// checks at which resolution the reduction begins.
TEST_F(LegacyClassifier, ReducesAFragmentFromItsOwnPixels)
{
    CTestPage page(300, 200, 600);
    page.Fill({102, 50, 143, 91}).Fill({163, 51, 183, 91});
    const CTracedPage traced(page);
    list = traced.Fragments({page.Rect()}, TOrientation::Vertical);
    const CWordFragment& fragment = list.First()->Object();
    const auto image = traced.Raster()->CreateImage(fragment.Rect(), *fragment.RasterInfo());

    const std::optional<CReducedFragment> reduced =
        CEuropeanObjectClassifierLegacy({}, 600).ReduceFragment(*image, fragment);
    ASSERT_TRUE(reduced);
    EXPECT_EQ(reduced->Resolution, 150);
    EXPECT_EQ(reduced->Fragment->Components().size(), 2);
    EXPECT_TRUE(reduced->Fragment->IsVertical());
    // The second blot of 20 x 40 pixels becomes 5 x 10, although it does not start on a multiple
    // of four.
    EXPECT_EQ(reduced->Fragment->Components().back()->Properties().BlackPixelCount, 5 * 10);
    // The corner is rounded down and the size up: 102 / 4 gives 25 and 50 / 4 gives 12, while the
    // 81 columns become 21 and the 41 rows become 11.
    EXPECT_EQ(reduced->Fragment->Rect().Right, 25 + 21);
    EXPECT_EQ(reduced->Fragment->Rect().Bottom, 12 + 11);
    EXPECT_FALSE(CEuropeanObjectClassifierLegacy({}, 600).ReduceFragment(*CTestPage(9, 9, 600).BWImage(), fragment));
    // Reduction begins at exactly 240.
    EXPECT_FALSE(CEuropeanObjectClassifierLegacy({}, 239).NeedsReducedResolution());
    EXPECT_TRUE(CEuropeanObjectClassifierLegacy({}, 240).NeedsReducedResolution());

    // Those that go by their images come first.
    list.AddFirst(CreateWordFragmentNode(false, TOrientation::Horizontal))->Object().SetXInfo(CreateXObjectInfo());
    CObjectClassifier(600, {}, TTextGraphicsType::Universal).CalculateQualities(list, traced.Raster());
    // The born-digital fragment was put in front, so finding the drawn one first shows that the
    // list was reordered. Comparing addresses shows that the fragment was moved and not copied.
    EXPECT_EQ(&list.First()->Object(), &fragment);
    EXPECT_TRUE(list.First()->IsClassified && fragment.TextQuality().IsDefined());
}

// A headline letter with things inside it.
class LegacyListRules : public CCallFrameTest {
protected:
    // The mask that the table of plain shapes gives for the headline letter.
    static constexpr TTypeMask LetterMask = 172;
    // What is left when the letter is in doubt; its text quality falls from 512 to 341.
    static constexpr TTypeMask DoubtedMask = 36;

    CWordFragmentsList list;
    // Fragments that are given to PostprocessList apart from the list under test.
    CWordFragmentsList others;

    // Starts a case afresh. Both lists are emptied, so a letter returned earlier is no longer
    // valid after the next call.
    CWordFragment& startWithLetter()
    {
        list.DeleteAll();
        others.DeleteAll();
        CWordFragment& letter = AddFragment(list, {0, 0, 200, 220}, {20000, 1, 380, 340, 120});
        SetTypeMask(letter, LetterMask);
        return letter;
    }

    // A row of equal squares inside the letter.
    static void addSquares(
        CWordFragmentsList& target, int count, int side, const CRasterProperties& properties, TTypeMask mask)
    {
        // Left edges are 10 apart, so larger squares overlap, but they stay inside the letter: the
        // second of side 170 ends at column 185 of 200 and row 190 of 220. Masks are set by hand,
        // so the outcome depends on the list rules alone.
        for (int index = 0; index < count; ++index)
            SetTypeMask(AddFragment(target, CSRect(0, 0, side, side).Shifted(5 + 10 * index, 20), properties), mask);
    }
};

TEST_F(LegacyListRules, InnerFragmentsCastDoubt)
{
    // Four dots do no harm and the fifth brings doubt, yet nine specks of 3 pixels are ignored.
    // One large shape is tolerated and two are not. A single part with 2000 runs each way is
    // enough to clear the mask to 0.
    const struct {
        const char* Name;
        int Count, Side;
        CRasterProperties Properties;
        TTypeMask InnerMask;
        TTypeMask Expected;
    } cases[] = {
        {"four dots", 4, 5, solid(5, 5), 2, LetterMask},
        {"five dots", 5, 5, solid(5, 5), 2, DoubtedMask},
        {"specks finer than the pen", 9, 3, solid(3, 3), 2, LetterMask},
        {"one large shape", 1, 170, {900, 1, 300, 300, 9}, 1, LetterMask},
        {"two large shapes", 2, 170, {900, 0, 300, 300, 9}, 1, 1},
        {"a part that spoils the texture", 1, 100, {4000, 0, 2000, 2000, 9}, 1, 0},
    };
    for (const auto& test : cases) {
        // In the aggressive mode the letter keeps its mask whatever lies inside it.
        for (const bool isAggressive : {false, true}) {
            const CWordFragment& letter = startWithLetter();
            addSquares(list, test.Count, test.Side, test.Properties, test.InnerMask);
            RecheckLargeFragments(list, 300, isAggressive, nullptr);
            EXPECT_EQ(letter.TypeMask(), isAggressive ? LetterMask : test.Expected) << test.Name;
            // The quality must be brought into line whenever the mask is lowered.
            EXPECT_EQ(letter.TextQuality(), TypeMaskToTextQuality(letter.TypeMask()));
        }
    }
}

TEST_F(LegacyListRules, InnerFragmentNeedsNoRasterInfo)
{
    const CWordFragment& letter = startWithLetter();
    addSquares(list, 5, 5, {}, 2);
    // With four dots the letter above kept its mask, so the doubt shows that the fifth fragment is
    // counted even with no raster info.
    list.Last()->Object().SetRasterInfo(nullptr);
    RecheckLargeFragments(list, 300, false, nullptr);
    EXPECT_EQ(letter.TypeMask(), DoubtedMask);
}

TEST_F(LegacyListRules, CrossingFragmentsMustLookLikeCounters)
{
    // Here the squares come from the second list. Two of side 20 pass for the counters of a
    // letter, three bring doubt and five leave mask 1. Nine pinholes are ignored. One square of
    // side 154 is too large for a counter, and a shape with strokes of its own is no counter at
    // all.
    const struct {
        const char* Name;
        int Count, Side;
        CRasterProperties Properties;
        TTypeMask Expected;
    } cases[] = {
        {"two counters", 2, 20, solid(20, 20), LetterMask},
        {"three counters", 3, 20, solid(20, 20), DoubtedMask},
        {"five counters", 5, 20, solid(20, 20), 1},
        {"pinholes", 9, 2, solid(2, 2), LetterMask},
        {"a counter that fills it", 1, 154, solid(154, 154), 1},
        {"a letter", 1, 90, {3000, 1, 150, 140, 40}, 1},
    };
    for (const auto& test : cases) {
        const CWordFragment& letter = startWithLetter();
        addSquares(others, test.Count, test.Side, test.Properties, 0);
        // Out of order, and above the letter.
        AddFragment(others, {0, -50, 10, -40}, solid(10, 10));
        CEuropeanObjectClassifierLegacy({}, 300).PostprocessList(list, &others);
        EXPECT_EQ(letter.TypeMask(), test.Expected) << test.Name;
    }
}

// A vertical letter is measured by its row runs, less the column runs of the counters inside it.
TEST_F(LegacyListRules, VerticalLetterIsMeasuredByItsRowRuns)
{
    // The letter has 340 row runs. Less 300 there are 40 left and the mask stands; less 320 there
    // are 20, too few for its size.
    for (const auto& [counterColumnRuns, expected] : {std::pair{300, LetterMask}, {320, DoubtedMask}}) {
        list.DeleteAll();
        others.DeleteAll();
        CWordFragment& letter = AddFragment(list, {0, 0, 220, 200}, {20000, 1, 340, 380, 120}, TOrientation::Vertical);
        SetTypeMask(letter, LetterMask);
        AddFragment(others, {5, 20, 25, 40}, {100, 0, 20, counterColumnRuns, 5}, TOrientation::Vertical);
        CEuropeanObjectClassifierLegacy({}, 300).PostprocessList(list, &others);
        EXPECT_EQ(letter.TypeMask(), expected) << counterColumnRuns;
    }
}

} // namespace
} // namespace Pagora::Testing
