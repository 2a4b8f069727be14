/*
 * Checks how components are gathered into CJK words, how built letters are cached, and how
 * components are looked up inside a window. The word tests trace boxes, run the builder on the
 * list of fragments in place and compare the rectangles that remain. The shared helper also counts
 * components, so a lost or doubled part fails any of these tests. The cache and the spatial index
 * are tested directly, the index against a plain scan of its components.
 */
#include "ObjectsExtraction/Src/Cjk/CjkWordFragmentsBuilder.h"

#include "ObjectsExtraction/Src/Cjk/CjkLettersCache.h"
#include "ObjectsExtraction/Src/Cjk/StaggeredCellsIndex.h"
#include "Tests/ObjectsExtraction/Cjk/CjkTest.h"

#include <random>

namespace Pagora::Testing {
namespace {

using ::testing::UnorderedElementsAre;
using CjkWordFragmentsBuilderTest = CCjkTest;

CRects buildWords(const CTracedPage& page, const CWordsBuilderingParams& params)
{
    CWordFragmentsList fragments = page.Fragments(params.Orientation);
    // Counted before the build, which replaces the fragments in this list with words.
    const int componentCount = fragments.Count();
    CCjkWordFragmentsBuilder(params).Build(fragments);

    int keptCount = 0;
    for (const CWordFragmentListNode& word : fragments) {
        EXPECT_EQ(word->Orientation(), params.Orientation);
        // After merging a word holds the components of its parts, so the sum over the words must
        // equal the number at the start.
        keptCount += word->RasterInfo()->ComponentCount();
    }
    EXPECT_EQ(keptCount, componentCount);
    return RectsOf(fragments);
}

// Takes and returns boxes as for horizontal text, whatever the orientation. The boxes are drawn
// with strokes of 3 pixels; a test that needs other strokes traces its own page and calls the
// overload above.
CRects buildWords(const CRects& boxes, TOrientation orientation = TOrientation::Horizontal)
{
    const CTracedPage page(Turned(boxes, orientation));
    return Turned(buildWords(page, page.Params(orientation)), orientation);
}

TEST_F(CjkWordFragmentsBuilderTest, AWordIsARunOfCharactersWhateverTheSeedsModelSays)
{
    for (const TOrientation orientation : BothOrientations) {
        // The worst and the best seed quality must lead to the same words.
        for (const CQuality seed : {WorstQuality, BestQuality}) {
            classifiers.Script(Models::CjkSeeds, seed);
            EXPECT_THAT(
                buildWords(RowOfSquares({6, 6, 6, 6}), orientation), UnorderedElementsAre(CSRect(100, 100, 324, 140)));
            // The first two squares end at 186, and the gap of 30 starts the next word at 216.
            // Three squares and two gaps of 6 end it at 348.
            EXPECT_THAT(buildWords(RowOfSquares({6, 30, 6, 6}), orientation),
                UnorderedElementsAre(CSRect(100, 100, 186, 140), CSRect(216, 100, 348, 140)));
        }
    }
    EXPECT_TRUE(buildWords({}).empty());
}

TEST_F(CjkWordFragmentsBuilderTest, TheNextPartMustFitTheWord)
{
    // The word starts from the square.
    classifiers.Script(
        Models::CjkSeeds, [](const CSeenShape& shape) { return shape.Height == 40 ? BestQuality : WorstQuality; });
    const CSRect square(100, 100, 140, 140);
    // The square ends at column 140 and has its middle at row 120. A gap of 15 still joins and one
    // of 16 does not. A part of 20 rows joins with its middle at row 130 and its bottom level with
    // the square, but not one row lower. A part may also stand before the square.
    const struct {
        const char* Name;
        CSRect Part;
        bool IsJoined;
    } cases[] = {
        {"in front", {56, 101, 94, 139}, true},
        {"at the widest gap", {155, 101, 193, 139}, true},
        {"beyond it", {156, 101, 194, 139}, false},
        {"at the edge of the line", {146, 120, 176, 140}, true},
        {"off its middle", {146, 121, 176, 141}, false},
        {"too small", {146, 113, 155, 127}, false},
        {"too long", {146, 101, 206, 139}, false},
    };
    for (const auto& test : cases)
        EXPECT_EQ(buildWords({square, test.Part}).size(), test.IsJoined ? 1u : 2u) << test.Name;

    // This mark is 12 x 12 with a stroke of one pixel. It joins, although the 9 x 14 box above
    // stays out.
    const CTracedPage fullStop(DrawBoxes({square}).Frame({146, 114, 158, 126}, 1));
    EXPECT_EQ(buildWords(fullStop, fullStop.Params()).size(), 1u);
}

TEST_F(CjkWordFragmentsBuilderTest, KoreanToleratesWiderGaps)
{
    const CTracedPage page(RowOfSquares({20}));
    // Both runs share the page and differ just in the script. The gap of 20 is beyond the 15 that
    // the Chinese setting of the test above allows.
    CWordsBuilderingParams params = page.Params();
    EXPECT_EQ(buildWords(page, params).size(), 2u);
    params.TextGraphicsType = TTextGraphicsType::Korean;
    EXPECT_EQ(buildWords(page, params).size(), 1u);
}

TEST_F(CjkWordFragmentsBuilderTest, ASeparatorAcrossMostOfTheLineEndsTheWord)
{
    const CTracedPage page(RowOfSquares({6}));
    // The separator stands in the gap between the squares. Down to row 120 it covers 20 of the 40
    // rows, exactly half, and the word survives; one more row ends it.
    for (const auto& [bottom, wordCount] : {std::pair{120, 1u}, {121, 2u}}) {
        const auto separators = ContainerOf(MakeBlackSeparator, {{142, 50, 144, bottom}});
        CWordsBuilderingParams params = page.Params();
        params.VertBlackSeparators = separators;
        EXPECT_EQ(buildWords(page, params).size(), wordCount) << bottom;
    }
}

TEST_F(CjkWordFragmentsBuilderTest, ALetterThatSpansTwoLinesIsTakenApart)
{
    // Characters of two lines, each in two parts, so close that they pass for one character.
    CRects boxes{{100, 100, 112, 118}, {113, 100, 125, 118}, {100, 120, 112, 138}, {113, 120, 125, 138}};
    EXPECT_THAT(buildWords(boxes), UnorderedElementsAre(CSRect(100, 100, 125, 138)));

    // More text shows how large a character is.
    classifiers.Script(Models::CjkSeeds, BestQuality);
    // Three squares of 18 pixels, 4 apart, are added below. They form a word of their own from 100
    // to 162, and beside them 25 x 38 is too tall for one character, so the block falls into its
    // two lines.
    for (const int left : {100, 122, 144})
        boxes.emplace_back(left, 300, left + 18, 318);
    EXPECT_THAT(buildWords(boxes),
        UnorderedElementsAre(CSRect(100, 100, 125, 118), CSRect(100, 120, 125, 138), CSRect(100, 300, 162, 318)));
}

TEST_F(CjkWordFragmentsBuilderTest, LettersAreBuiltOnceForTheSameComponents)
{
    const CTracedPage page(CRects{{100, 100, 118, 140}, {121, 100, 139, 140}});
    const auto word = page.Word();
    const std::vector<const CRasterComponent*> components(word->Components().begin(), word->Components().end());
    // Each request runs in a call frame of its own, so a repeated result must come from a cache
    // that outlives the frame. The letters are returned by pointer because the test compares
    // identity and not content.
    const auto getLetters = [](const std::vector<const CRasterComponent*>& components, int resolution) {
        const CApiCallFrame call;
        return Korv::CPtr<const CWordFragments>(&CCjkLettersCache::GetInstance().GetLetters(components, resolution));
    };

    // Held to the end of the test, so that its address cannot be given to letters built later and
    // make them look like the same object.
    const auto letters = getLetters(components, 300);
    EXPECT_EQ(RectsOf(*letters), CRects{word->Rect()});
    EXPECT_EQ(getLetters(components, 300), letters);
    EXPECT_NE(getLetters(components, 200), letters);
    // The order of the components is part of the key, as the resolution is.
    EXPECT_NE(getLetters({components[1], components[0]}, 300), letters);
    DestroyModuleCaches();
    EXPECT_NE(getLetters(components, 300), letters);
}

// A plain scan of the components gives the expected answer for each window. The seed is fixed, so
// a failure can be repeated.
TEST_F(CjkWordFragmentsBuilderTest, TheIndexFindsExactlyWhatIsInsideAWindow)
{
    std::mt19937 random(1);
    for (const int extent : {40, 80, 700, 5000, 30000}) {
        const auto randomRect = [&](int margin) {
            // Shifting the extent by 0 to 7 bits mixes small rectangles with ones as large as the
            // page. The added ones keep the divisor from reaching zero (40 >> 7 is 0) and the size
            // at one pixel or more.
            const auto size = [&] { return 1 + static_cast<int>(random() % (1 + (extent >> random() % 8))); };
            const int left = random() % extent - margin;
            const int top = random() % extent - margin;
            // The margin pushes the window out on both sides: with 5 it can start at -5 and end at
            // extent + 5, beyond any component.
            return CSRect(left, top, std::min(left + size(), extent) + margin, std::min(top + size(), extent) + margin);
        };
        CRects rects(300);
        std::ranges::generate(rects, [&] { return randomRect(0); });
        const auto components = ContainerOf(MakeComponent, rects);

        for (const TOrientation orientation : BothOrientations) {
            const CStaggeredCellsIndex index(components->GetObjects(), orientation);
            for (const CSRect& rect : rects) {
                // A rectangle used as its own window checks that touching the edges counts as
                // inside.
                for (const CSRect& window : {rect, randomRect(5)}) {
                    auto expected = components->GetObjects();
                    std::erase_if(expected, [&](const CRasterComponent* c) { return !window.Contains(c->Rect()); });
                    auto found = index.FindInside(window);
                    // The index promises no order here, so both lists are sorted by address. A
                    // component found twice would still show as a difference.
                    std::ranges::sort(found);
                    std::ranges::sort(expected);
                    ASSERT_EQ(found, expected) << extent;
                }
            }
        }
    }
}

} // namespace
} // namespace Pagora::Testing
