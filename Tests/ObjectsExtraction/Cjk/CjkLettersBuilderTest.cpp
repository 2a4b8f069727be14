/*
 * Draws parts of characters, traces them into fragments and checks which of them the builder
 * joins. Most tests count the fragments left after a run, so a lower count means a join. Gaps,
 * text qualities and options are varied one step at a time around the limits, with merging and
 * post-merging switched on separately. One test asks the letter rules directly, without the
 * builder.
 */
#include "ObjectsExtraction/Src/Cjk/CjkLettersBuilder.h"

#include "ObjectsExtraction/Src/Cjk/CjkLetterRules.h"
#include "Tests/ObjectsExtraction/Cjk/CjkTest.h"

namespace Pagora::Testing {
namespace {

using ::testing::ElementsAre;
using CjkLettersBuilderTest = CCallFrameTest;

constexpr CCjkLettersBuilder::COptions MergeOnly{.Merge = true};
constexpr CCjkLettersBuilder::COptions PostMergeOnly{.PostMerge = true};

// The qualities go to the fragments in the order in which they start.
int countLetters(
    const CTestPage& page, CCjkLettersBuilder::COptions options, const std::vector<int>& textQualities = {})
{
    CWordFragmentsList fragments = CTracedPage(page).Fragments();
    // Sorting by the left edge fixes which fragment gets which quality, independently of the order
    // of tracing.
    fragments.Sort([](const auto& a, const auto& b) { return a.Rect().Left < b.Rect().Left; });
    CWordFragmentListNode* node = fragments.First();
    // There must be no more qualities than fragments. With an empty list the fragments stay
    // unrated, which is not the same as a quality of 0.
    for (const int quality : textQualities)
        std::exchange(node, node->Next())->Object().SetTextQuality(CQuality(quality));
    CCjkLettersBuilder(300, options).Run(fragments);
    return fragments.Count();
}

CTestPage drawHalves(int gap)
{
    // Two hollow boxes of 18 by 40. With a gap of 3 they span 39 by 40, almost a square.
    return DrawBoxes({{100, 100, 118, 140}, {118 + gap, 100, 136 + gap, 140}});
}

TEST_F(CjkLettersBuilderTest, RulesTellLettersFromOtherShapes)
{
    const auto isLetter = [](const CTestPage& page) {
        return Pg7CjkObjectClassifier::IsCjkLetter(*CTracedPage(page).Word(), 300);
    };
    const auto blank = [] { return CTestPage(800, 800); };
    EXPECT_TRUE(isLetter(DrawBoxes({{10, 10, 50, 50}})));
    EXPECT_TRUE(isLetter(blank().Fill({10, 10, 50, 14}).Fill({28, 10, 32, 50}))) << "one run in each row";
    EXPECT_FALSE(isLetter(blank().Fill({10, 10, 50, 50}))) << "solid";
    EXPECT_FALSE(isLetter(DrawBoxes({{10, 10, 310, 310}}))) << "too thin for its size";
    EXPECT_FALSE(isLetter(blank().Fill({10, 10, 110, 110}).Ink(CTestPage::White).Screen({14, 14, 106, 106}, 4, 8)))
        << "a mesh";

    // An L of two thin strokes, sized just inside and just outside the limits: sides from 5 to 550
    // pixels pass at 300 dpi.
    for (const auto& [size, expected] : {std::pair{4, false}, {5, true}, {550, true}, {551, false}})
        EXPECT_EQ(isLetter(blank().Fill({10, 10, 10 + size, 12}).Fill({10, 10, 12, 10 + size})), expected) << size;

    // Without raster information the rules throw instead of answering false, so it must be set
    // before the call.
    EXPECT_THROW(Pg7CjkObjectClassifier::IsCjkLetter(CWordFragment({0, 0, 40, 40}), 300), Korv::CInternalError);
}

TEST_F(CjkLettersBuilderTest, JoinsClosePartsThatMakeASquare)
{
    EXPECT_EQ(countLetters(drawHalves(3), MergeOnly), 1);
    // Transposed, the halves lie one above the other, so the rule holds in both directions.
    EXPECT_EQ(countLetters(drawHalves(3).Transposed(), MergeOnly), 1);
    EXPECT_EQ(countLetters(drawHalves(8), MergeOnly), 2);
    // With no option set the builder leaves the fragments alone.
    EXPECT_EQ(countLetters(drawHalves(3), {}), 2);
    EXPECT_EQ(countLetters(DrawBoxes(RowOfSquares({2})), MergeOnly), 2) << "two whole characters";
    EXPECT_EQ(countLetters(DrawBoxes({{100, 100, 118, 140}, {119, 134, 137, 174}}), MergeOnly), 2) << "out of line";
    // Three parts have to be joined, so one join of a pair is not enough.
    EXPECT_EQ(
        countLetters(DrawBoxes({{100, 100, 119, 119}, {121, 100, 140, 119}, {100, 121, 140, 140}}), MergeOnly), 1);
}

TEST_F(CjkLettersBuilderTest, PartsThatAreTextAlreadyAreJoinedReluctantly)
{
    constexpr CCjkLettersBuilder::COptions SideBySide{.Merge = true, .AllowSideBySide = true};
    // The closer the parts, the better they may already be as text: the limit is 204 at a gap of 3
    // and 512 at a gap of 1, and one point more keeps them apart.
    EXPECT_EQ(countLetters(drawHalves(3), MergeOnly, {204, 204}), 1);
    EXPECT_EQ(countLetters(drawHalves(3), MergeOnly, {205, 204}), 2);
    EXPECT_EQ(countLetters(drawHalves(1), MergeOnly, {512, 512}), 1);
    EXPECT_EQ(countLetters(drawHalves(1), MergeOnly, {513, 512}), 2);
    // With side by side allowed, a part of 768 can still be joined, provided that the weaker one
    // has at least 341.
    EXPECT_EQ(countLetters(drawHalves(1), SideBySide, {768, 341}), 1);
    EXPECT_EQ(countLetters(drawHalves(1), SideBySide, {768, 340}), 2);
    // A quality of 0 is a verdict and prevents the join, while unrated halves are joined even at a
    // gap of 3.
    EXPECT_EQ(countLetters(drawHalves(1), MergeOnly, {0, 0}), 2);
}

TEST_F(CjkLettersBuilderTest, PostMergeJoinsRingsBarsAndHalves)
{
    // Adds a stem with a small tip to the right of the ring. The ring at 102 and the stem span 37
    // by 40; with the ring at 90 the width grows to 49.
    const auto stemWith = [](CTestPage page) { return page.Fill({134, 100, 139, 140}).Fill({132, 100, 134, 103}); };
    EXPECT_EQ(countLetters(stemWith(DrawBoxes({{102, 108, 122, 130}})), PostMergeOnly), 1);
    // The erased piece opens the top side of the box, so it no longer encloses a hole.
    EXPECT_EQ(countLetters(stemWith(DrawBoxes({{102, 108, 122, 130}}).Erase({108, 108, 114, 112})), PostMergeOnly), 2)
        << "no ring";
    EXPECT_EQ(countLetters(stemWith(DrawBoxes({{90, 108, 110, 130}})), PostMergeOnly), 2) << "outside the square";

    const CSRect bar(100, 122, 140, 142);
    EXPECT_EQ(countLetters(DrawBoxes({{104, 105, 136, 115}, bar}), PostMergeOnly), 1);
    EXPECT_EQ(countLetters(DrawBoxes({{104, 98, 136, 108}, bar}), PostMergeOnly), 2) << "too far above";

    constexpr CCjkLettersBuilder::COptions SideBySide{.PostMerge = true, .AllowSideBySide = true};
    // A gap of 9 makes the pair 45 wide and 40 high, the widest that is joined here.
    EXPECT_EQ(countLetters(drawHalves(9), SideBySide), 1);
    EXPECT_EQ(countLetters(drawHalves(10), SideBySide), 2);
    EXPECT_EQ(countLetters(drawHalves(9), PostMergeOnly), 2);
}

TEST_F(CjkLettersBuilderTest, ALetterIsTextOnlyWhenAllItsPartsAreJudged)
{
    // Qualities of 100 and 200 give the letter 200, the better of the two. If one part is unrated,
    // the letter is unrated too.
    for (const auto& [second, expected] :
        {std::pair{CQuality(200), CQuality(200)}, {UndefinedQuality, UndefinedQuality}}) {
        CWordFragmentsList fragments = CTracedPage(drawHalves(3)).Fragments();
        fragments.First()->Object().SetTextQuality(CQuality(100));
        fragments.Last()->Object().SetTextQuality(second);
        CCjkLettersBuilder(300, MergeOnly).Run(fragments);
        ASSERT_EQ(fragments.Count(), 1);
        EXPECT_EQ(fragments.First()->Object().TextQuality(), expected);
    }
}

TEST_F(CjkLettersBuilderTest, LettersGoBehindTheOtherFragments)
{
    CWordFragmentsList fragments = CTracedPage(drawHalves(3).Fill({300, 300, 340, 340})).Fragments();
    CCjkLettersBuilder(300, MergeOnly).Run(fragments);
    EXPECT_THAT(RectsOf(fragments), ElementsAre(CSRect(300, 300, 340, 340), CSRect(100, 100, 139, 140)));
    // Each half is a hollow box with one loop, and the joined letter counts both.
    EXPECT_EQ(fragments.Last()->Object().Properties().LoopCount, 2);
}

} // namespace
} // namespace Pagora::Testing
