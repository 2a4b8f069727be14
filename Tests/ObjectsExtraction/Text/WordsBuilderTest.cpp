/*
 * Checks how raster components are gathered into word fragments, with rects given in pixels so
 * that many limits can be tried from both sides. The fixture holds the parameters and the
 * born-digital words; a build makes a new builder from the parameters as they stand, so a test
 * must set them, or add its words, before it builds. The pair check, the matcher, the mending of
 * letters and the letter-size judgement are also called directly, without a full build.
 */
#include "ObjectsExtraction/Src/Text/WordsBuilder.h"

#include "ObjectsExtraction/Src/Text/LettersBuilder.h"
#include "ObjectsExtraction/Src/Text/XTextConflicts.h"
#include "ObjectsExtraction/Src/Text/XTextWordsMatcher.h"
#include "Platform/Objects/InMemoryXContent.h"
#include "Tests/Support/CallFrameTest.h"
#include "Tests/Support/PageComponents.h"
#include "Tests/Support/TestObjects.h"
#include "Toolset/Statistics/OrderStatistics.h"

#include <gmock/gmock.h>

#include <random>

namespace Pagora::Testing {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;
using enum TOrientation;

class CWordsBuilderTest : public CCallFrameTest {
protected:
    CWordsBuilderingParams params{.Resolution = 300, .TextGraphicsType = TTextGraphicsType::Latin};
    Korv::CPtr<CInMemoryXPageContent> content = Korv::MakeObject<CInMemoryXPageContent>();
    Korv::CPtr<CXTextWords> xWords = Korv::MakeObject<CXTextWords>();

    CWordFragmentsList build(const std::vector<const CRasterComponent*>& components) const
    {
        CWordFragmentsList words;
        BuildWordFragmentsFromComponentArray(CWordsBuilder(params), components, words);
        return words;
    }
    CWordFragmentsList build(const CTestPage& page) const { return build(CPageComponents(page).All()); }
    CWordFragmentsList buildFromBlocks(const std::vector<CSRect>& blocks) const
    {
        return build(ContainerOf(MakeComponent, blocks)->GetObjects());
    }

    // The run covers the whole text and its last index is inclusive, so an empty text would give a
    // last index of -1. The first call also hands the container to params: builds before it go
    // without these words, and later ones see all that were added.
    const CXTextWord* addXWord(std::u16string_view text, const CSRect& rect, TOrientation orientation = Horizontal)
    {
        const auto word = Korv::MakeObject<CXTextWord>(rect);
        CreateXTextRunObjectInfo(word->Runs, content->AddTextRun(text, rect.ToRect()), 0, std::ssize(text) - 1);
        word->Direction = orientation == Vertical ? TXWritingDirection::Vertical : TXWritingDirection::Horizontal;
        xWords->Add(word);
        params.XObjects = xWords;
        return word;
    }
};

TEST_F(CWordsBuilderTest, PrintedWordsComeOutWholeAndWithoutTheirPunctuation)
{
    CTestPage page(1500, 400);
    const std::vector<CSRect> printed = page.Text({50, 80},
        "Several hundred years ago the people of that valley kept\n"
        "sheep and made cheese for the markets of the coast where\n"
        "traders came by sea from many lands to exchange cloth and\n"
        "copper for wool but the road over the pass was closed by snow",
        {.Points = 10});
    page.Text({50, 340}, "end.", {.Points = 10});

    const CWordFragmentsList words = build(page);
    const std::vector<CSRect> found = RectsOf(words);
    // A printed word counts only if a fragment has exactly its rect. With one rect for each of the
    // 45 words, 39 must match: 3900 is at least 85 * 45 = 3825, while 38 would give 3800.
    const auto whole =
        std::ranges::count_if(printed, [&](const CSRect& rect) { return std::ranges::count(found, rect); });
    // A narrow space between two tall words may be bridged.
    EXPECT_GE(100 * whole, 85 * std::ssize(printed));
    EXPECT_EQ(std::ranges::count_if(found, [](const CSRect& rect) { return rect.Top > 290; }), 2);
}

TEST_F(CWordsBuilderTest, LettersJoinUpToAThirdOfTheirHeightInEitherOrientation)
{
    for (const TOrientation orientation : BothOrientations) {
        params.Orientation = orientation;
        // The frames are 21 pixels high, so a third is 7: a gap of 7 still joins them, 8 does not.
        for (const auto& [gap, count] : {std::pair{7, 1}, {8, 2}}) {
            CTestPage page(100, 100);
            page.Frame({10, 10, 30, 31}, 3).Frame({30 + gap, 10, 50 + gap, 31}, 3);
            EXPECT_EQ(build(page.Transposed(orientation)).Count(), count) << "gap " << gap;
        }
    }
}

TEST_F(CWordsBuilderTest, WordsComeFirstAndWhatIsNoLetterStaysSingle)
{
    // The blocks of 20 x 30 are given out of order and joined over gaps of 4; the one at column 92
    // is 24 pixels off and stays alone, yet comes with the words. The 30 x 30 squares and the 4 x
    // 7 specks are close to their neighbours too, but stay single and follow in the order given.
    const CWordFragmentsList words = buildFromBlocks({{0, 0, 30, 30}, {34, 0, 64, 30}, {0, 50, 4, 57}, {5, 50, 9, 57},
        {48, 100, 68, 130}, {0, 100, 20, 130}, {24, 100, 44, 130}, {92, 100, 112, 130}});
    EXPECT_THAT(RectsOf(words),
        ElementsAre(CSRect(0, 100, 68, 130), CSRect(92, 100, 112, 130), CSRect(0, 0, 30, 30), CSRect(34, 0, 64, 30),
            CSRect(0, 50, 4, 57), CSRect(5, 50, 9, 57)));
    EXPECT_EQ(words.First()->Object().Components().size(), 3u);
    // Three blocks of 20 x 30 pixels hold 1800 black ones; the white gaps inside the joined rect
    // add nothing.
    EXPECT_EQ(words.First()->Object().Properties().BlackPixelCount, 1800);
}

TEST_F(CWordsBuilderTest, ComponentsOfTheOtherPolarityAreLeftOut)
{
    params.IsInverted = true;
    EXPECT_TRUE(buildFromBlocks({{0, 0, 20, 30}}).IsEmpty());
}

TEST_F(CWordsBuilderTest, APairMustBeCloseAlikeAndLevel)
{
    // The letter is 30 high, so the widest gap is 300 pixels: from column 20 to 320 passes, to 321
    // does not. With so wide a limit the other cases are decided by size and position, not by the
    // gap.
    params.MaxGapToHeight = 10;
    const auto letter = MakeWord({0, 100, 20, 130});
    const struct {
        const char* Name;
        CSRect Other;
        bool Joins;
    } cases[] = {
        {"widest gap", {320, 100, 340, 130}, true},
        {"too far", {321, 100, 341, 130}, false},
        {"same place", {0, 100, 20, 130}, true},
        {"framed", {2, 102, 18, 128}, false},
        {"ascender", {24, 88, 44, 130}, true},
        {"much taller", {24, 60, 44, 150}, false},
        {"half a line lower", {24, 115, 44, 145}, false},
        {"hairline", {24, 100, 26, 130}, false},
    };
    for (const auto& [name, other, joins] : cases) {
        EXPECT_EQ(CWordsBuilder(params).CheckPair(*letter, *MakeWord(other)), joins) << name;
        EXPECT_EQ(CWordsBuilder(params).CheckPair(*MakeWord(other), *letter), joins) << name;
    }
}

TEST_F(CWordsBuilderTest, ARuleThroughTheWholeWordDividesIt)
{
    using enum TTextGraphicsType;
    // Undivided, the letters make a word 45 pixels wide on rows 10 to 40. A rule must cover all 30
    // rows, 29 being too few, and stand far enough from the end: column 12 will do, 11 will not,
    // though both cross the first letter. Photo and aggressive mode switch the division off,
    // except that Arabic keeps it in aggressive mode.
    const struct {
        const char* Name;
        CSRect Rule;
        int Count;
        bool IsPhoto = false;
        bool IsAggressive = false;
        TTextGraphicsType Script = Latin;
    } cases[] = {
        {"in the gap", {22, 10, 23, 40}, 2},
        {"too short", {22, 11, 23, 40}, 1},
        {"just inside", {12, 0, 13, 50}, 2},
        {"near the end", {11, 0, 12, 50}, 1},
        {"photo", {22, 0, 23, 50}, 1, true},
        {"aggressive", {22, 0, 23, 50}, 1, false, true},
        {"aggressive Arabic", {22, 0, 23, 50}, 2, false, true, Arabic},
    };
    for (const auto& test : cases) {
        const auto rules = ContainerOf(MakeBlackSeparator, {test.Rule});
        // All four parameters are set anew for every case, so none inherits a flag or a script
        // from the case before.
        params.VertBlackSeparators = rules;
        params.IsPhoto = test.IsPhoto;
        params.IsAggressiveMode = test.IsAggressive;
        params.TextGraphicsType = test.Script;
        EXPECT_EQ(buildFromBlocks({{0, 10, 20, 40}, {25, 10, 45, 40}}).Count(), test.Count) << test.Name;
    }
}

TEST_F(CWordsBuilderTest, AScriptMustBeSet)
{
    params.TextGraphicsType = TTextGraphicsType::Unknown;
    EXPECT_THROW(buildFromBlocks({{0, 0, 20, 30}}), Korv::CInternalError);
}

TEST_F(CWordsBuilderTest, ADoubtfulPairJoinsOnlyInsideOneBornDigitalWord)
{
    // A letter 24 high beside one of 40 joins it unaided over a gap of 6, but not over 8. Both
    // facts are asserted before any born-digital word is added, since addXWord changes the builds
    // that follow.
    const std::vector<CSRect> upper = {{0, 0, 20, 40}, {26, 16, 46, 40}};
    const std::vector<CSRect> both = {{0, 0, 20, 40}, {28, 16, 48, 40}, {0, 100, 20, 140}, {28, 116, 48, 140}};
    ASSERT_EQ(buildFromBlocks(upper).Count(), 1);
    ASSERT_EQ(buildFromBlocks(both).Count(), 4);

    // One word spans the upper pair and lets it join; the lower pair has the same shape and gap
    // but a word for each letter, and stays apart.
    const CXTextWord* word = addXWord(u"ho", {0, 0, 48, 40});
    addXWord(u"h", {0, 100, 20, 140});
    addXWord(u"o", {28, 116, 48, 140});
    const CWordFragmentsList words = buildFromBlocks(both);
    EXPECT_THAT(RectsOf(words), ElementsAre(word->Rect(), both[2], both[3]));
    EXPECT_EQ(words.First()->Object().XTextWord, word);
}

TEST_F(CWordsBuilderTest, AFragmentLiesInABornDigitalWordWithinHalfAPoint)
{
    const CXTextWord* word = addXWord(u"one", {10, 10, 100, 40});
    addXWord(u"two", {80, 10, 200, 40});
    const auto find = [&](const CSRect& rect, TOrientation orientation = Horizontal,
                          TXWordOrientation check = TXWordOrientation::SameAsFragment) {
        // Half a point at 300 dpi is about 2 pixels (300 / 72 / 2 = 2.08). A rect that sticks out
        // by 2 is therefore still inside, and one that starts 3 to the left is not.
        return CXTextWordsMatcher(300).FindContainingXTextWord(
            *xWords, *MakeWord(rect, BestQuality, orientation), check);
    };
    EXPECT_EQ(find({8, 8, 30, 42}), word);
    EXPECT_EQ(find({7, 10, 30, 40}), nullptr);
    // Columns 82 to 98 lie inside both words, which overlap from 80 to 100; with two candidates
    // none is chosen.
    EXPECT_EQ(find({82, 10, 98, 40}), nullptr) << "in two words";
    EXPECT_EQ(find({20, 10, 25, 15}), nullptr) << "too little of the word's height";
    EXPECT_EQ(find({10, 10, 30, 40}, Vertical), nullptr);
    EXPECT_EQ(find({10, 10, 30, 40}, Vertical, TXWordOrientation::Any), word);
}

TEST_F(CWordsBuilderTest, WhatLiesInAWordOfTheOtherOrientationComesLastAsNoText)
{
    params.Orientation = Vertical;
    addXWord(u"ab", {0, 0, 44, 30});
    // U+FF12 is the fullwidth digit two, so this word is digits and a blank. It differs from "ab"
    // only in text and place, yet its block stays ordinary text: a horizontal word of digits does
    // not rule out vertical writing.
    addXWord(u"1\uFF12 ", {100, 0, 144, 30});
    const std::vector<CSRect> blocks = {{24, 0, 44, 30}, {0, 0, 20, 30}, {100, 0, 120, 30}};

    const CWordFragmentsList words = buildFromBlocks(blocks);
    EXPECT_THAT(RectsOf(words), ElementsAre(blocks[2], blocks[0], blocks[1]));
    EXPECT_FALSE(words.First()->IsClassified);
    EXPECT_TRUE(words.Last()->IsClassified);
    EXPECT_EQ(words.Last()->Object().TextQuality(), WorstQuality);
    EXPECT_EQ(words.Last()->Object().PunctuationQuality(), WorstQuality);
}

TEST_F(CWordsBuilderTest, AFragmentOverTwoBornDigitalLinesIsNoText)
{
    addXWord(u"*", {5, 5, 12, 12});
    addXWord(u"first", {20, 20, 120, 50});
    addXWord(u"line", {130, 24, 200, 54});
    addXWord(u"second", {20, 70, 120, 100});
    // "first" and "line" are 4 rows apart and still make one line, and the small "*" above them is
    // not taken for another. A rect cut at row 90 does not wholly hold "second", which then does
    // not count; at row 100 it does, and there are two lines.
    EXPECT_TRUE(AreInnerXWordsOnOneLine(*xWords, {0, 0, 210, 90}, Horizontal, 30));
    EXPECT_FALSE(AreInnerXWordsOnOneLine(*xWords, {0, 0, 210, 100}, Horizontal, 30));
    EXPECT_TRUE(AreInnerXWordsOnOneLine(*xWords, {0, 0, 210, 100}, Horizontal, -1));
    EXPECT_EQ(buildFromBlocks({{0, 0, 210, 100}}).First()->Object().TextQuality(), WorstQuality);
}

TEST_F(CWordsBuilderTest, PiecesOfALetterJoinWhileItStaysSmall)
{
    const auto lettersOf = [](const std::vector<CSRect>& pieces, int resolution = 300) {
        CWordFragmentsList list = CreateSharingList(*MakeWords(pieces));
        CLettersBuilder(resolution).Build(list);
        return RectsOf(list);
    };
    // At 300 dpi pieces 2 pixels apart in both directions join, and 3 pixels are too many. The
    // size of the union counts too: over the same gap of 1, a result 40 pixels wide is accepted
    // and one of 41 refused.
    EXPECT_THAT(lettersOf({{0, 0, 10, 10}, {12, 12, 20, 20}}), ElementsAre(CSRect(0, 0, 20, 20)));
    EXPECT_EQ(lettersOf({{0, 0, 10, 10}, {13, 0, 20, 10}}).size(), 2u);
    EXPECT_EQ(lettersOf({{0, 0, 20, 10}, {21, 0, 40, 10}}).size(), 1u);
    EXPECT_EQ(lettersOf({{0, 0, 20, 10}, {21, 0, 41, 10}}).size(), 2u);
    // At 72 dpi the gap limit would be nothing but for its floor of one pixel: touching pieces still join.
    EXPECT_EQ(lettersOf({{0, 0, 4, 4}, {4, 0, 8, 4}}, 72).size(), 1u);
    EXPECT_EQ(lettersOf({{0, 0, 4, 4}, {5, 0, 9, 4}}, 72).size(), 2u);
    // The first piece is reached only by the union of the last two, in a backward scan, and that takes its place.
    EXPECT_THAT(lettersOf({{0, 0, 5, 10}, {100, 2, 110, 9}, {15, 5, 20, 25}, {0, 22, 14, 27}}),
        ElementsAre(CSRect(0, 0, 20, 27), CSRect(100, 2, 110, 9)));
}

TEST_F(CWordsBuilderTest, BrokenLettersMakeAWordOnlyOnceTheyAreMended)
{
    // The halves are 14 and 15 high, and the gap of 6 between the columns is more than a third of
    // that. Mending first closes the one-row cracks and gives letters 30 high, whose third is 10,
    // so the same gap then joins them.
    const std::vector<CSRect> halves = {{0, 0, 12, 14}, {0, 15, 12, 30}, {18, 0, 30, 14}, {18, 15, 30, 30}};
    EXPECT_EQ(buildFromBlocks(halves).Count(), 4);
    params.BuildLetters = true;
    EXPECT_THAT(RectsOf(buildFromBlocks(halves)), UnorderedElementsAre(CSRect(0, 0, 30, 30)));
}

// The plain computation: the weighted median of the thin fragments by sorting, then the mean elongation of those of
// about its thickness.
bool isLetterSizedBySorting(int resolution, TOrientation orientation, const CWordFragmentsList& fragments)
{
    const int maxThickness = CPoints(48).ToPositivePixels(resolution);
    std::vector<CWeightedValue<int>> sample;
    // The length is the weight: a long fragment pulls the median more than a short one, and one of
    // no length has no say.
    for (const CWordFragmentListNode& node : fragments) {
        if (node.Rect().Thickness(orientation) <= maxThickness)
            sample.push_back({node.Rect().Thickness(orientation), node.Rect().Length(orientation)});
    }
    if (sample.empty())
        return false;
    const int typical = GetWeightedMedian(sample);
    int count = 0;
    double elongations = 0;
    for (const CWordFragmentListNode& node : fragments) {
        const int thickness = node.Rect().Thickness(orientation);
        // Both comparisons are strict: for a typical thickness of 20, 11 to 39 pass. Fragments too
        // thick for the sample are looked at again here and may count. A thickness of 0 fails the
        // second comparison, which keeps it out of the division below.
        if (thickness < 2 * typical && typical < 2 * thickness) {
            ++count;
            elongations += static_cast<double>(node.Rect().Length(orientation)) / thickness;
        }
    }
    // The mean is compared without dividing, which also makes the answer false when nothing was
    // counted.
    return elongations < 1.2 * count;
}

TEST_F(CWordsBuilderTest, LetterSizedFragmentsAreJudgedByTheLengthWeightedMedianThickness)
{
    // Thicknesses on both sides of the limit of 200 pixels, lengths from none to two and a half thicknesses, and lists
    // from empty to long, so that the median falls on every kind of boundary.
    std::mt19937 random(7);
    int letterSized = 0;
    constexpr int ListCount = 400;
    for (int list = 0; list < ListCount; ++list) {
        CWordFragmentsList fragments;
        const int size = std::uniform_int_distribution(0, 30)(random);
        for (int index = 0; index < size; ++index) {
            // Even lists draw from 1 and odd ones from 150. The seed is fixed, but the C++
            // standard leaves the algorithm of the distributions open, so another library may draw
            // other lists.
            const int thickness = std::uniform_int_distribution(list % 2 == 0 ? 1 : 150, 240)(random);
            const int length = std::uniform_int_distribution(0, 12 * thickness / 5)(random);
            fragments.AddLast(CreateWordFragmentNodeFromRect(CSRect(0, 0, length, thickness), Horizontal, false));
        }
        const bool expected = isLetterSizedBySorting(300, Horizontal, fragments);
        EXPECT_EQ(IsLetterSizedFragments(300, Horizontal, fragments), expected) << "list " << list;
        letterSized += expected ? 1 : 0;
    }
    // More than 40 and fewer than 360 of the 400 lists must be letter-sized; otherwise a function
    // that gave one answer to everything could pass.
    EXPECT_GT(letterSized, ListCount / 10);
    EXPECT_LT(letterSized, ListCount * 9 / 10);
}

} // namespace
} // namespace Pagora::Testing
