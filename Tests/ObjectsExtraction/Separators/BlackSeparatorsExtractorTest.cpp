/*
 * Runs the search for black separators on small drawn pages and compares the rectangles and
 * qualities that come out. Most tests go through extract, which takes the page and its transposed
 * copy through the whole search, zones of inverted print included. Others call single steps on
 * lists made by hand: the low-level extraction, the resolving of joints and the lowering of
 * quality by nearby words. Page and expectation are often transposed together, so that one case
 * covers both orientations.
 */
#include "ObjectsExtraction/Src/Separators/BlackSeparatorsExtractor.h"
#include "ObjectsExtraction/Src/Model/ModuleMemory.h"
#include "Platform/Objects/InMemoryXContent.h"
#include "Tests/Support/CallFrameTest.h"
#include "Tests/Support/TestObjects.h"
#include "Tests/Support/TestPage.h"
#include "Toolset/Images/ImageTransforms.h"

#include <gmock/gmock.h>

namespace Pagora::Testing {
namespace {

using namespace testing;
using enum TOrientation;
using CRects = std::vector<CSRect>;
using CParams = CBlackSeparatorsExtractor::CParams;

// The three sets differ by one flag each, so a case that comes out differently under two of them
// shows the effect of that flag.
constexpr CParams Normal{.Script = TTextGraphicsType::Latin};
constexpr CParams Fast{.Script = TTextGraphicsType::Latin, .IsFastMode = true};
constexpr CParams Aggressive{.Script = TTextGraphicsType::Latin, .IsAggressiveMode = true};

// The page is square, so transposed ink still fits on it.
CTestPage pageOf(const CRects& ink)
{
    CTestPage page(1000, 1000);
    for (const CSRect& rect : ink)
        page.Fill(rect);
    return page;
}

CBlackSeparatorsLists extract(const CTestPage& page, const CParams& params = Normal, const CRects& zoneRects = {})
{
    CInvertedZones zones;
    for (const CSRect& rect : zoneRects)
        zones.Add(MakePooled<CInvertedZone>(rect));
    const auto image = page.BWImage();
    return CBlackSeparatorsExtractor(*image, TransposeBWImage(*image), params).Extract(zones);
}

// Takes the rectangles by value, so the caller's own list stays as it was and can be used again.
CRects transposed(CRects rects)
{
    for (CSRect& rect : rects)
        rect = rect.Transposed();
    return rects;
}

CBlackSeparatorsList listOf(const CRects& rects, CQuality quality)
{
    CBlackSeparatorsList list;
    for (const CSRect& rect : rects)
        list.AddLast(CBlackSeparatorListNode::Share(*MakeBlackSeparator(rect)))->Object().SetQuality(quality);
    return list;
}

using BlackSeparatorsExtractor = CCallFrameTest;

TEST_F(BlackSeparatorsExtractor, FindsWhatItsModeAdmitsInEitherOrientation)
{
    // The rule is 600 long and the dash 70, both 3 thick. The dash is long enough to be found, but
    // in normal mode a free one is dropped for want of joints, as the last case shows by turning
    // them off.
    const CSRect rule(200, 300, 800, 303);
    const CSRect dash(200, 300, 270, 303);
    const struct {
        const char* Name;
        CRects Ink;
        CParams Params;
        CRects Expected;
    } cases[] = {
        {"rule", {rule}, Normal, {rule}},
        {"thick bar", {{200, 300, 800, 370}}, Normal, {}},
        {"short dash", {{200, 300, 250, 303}}, Normal, {}},
        {"gap of 13", {{200, 300, 500, 303}, {513, 300, 813, 303}}, Normal, {{200, 300, 813, 303}}},
        {"gap of 14", {{200, 300, 500, 303}, {514, 300, 814, 303}}, Normal,
            {{200, 300, 500, 303}, {514, 300, 814, 303}}},
        {"split lengthwise", {rule, rule.Shifted(1, 5)}, Normal, {{200, 300, 801, 308}}},
        {"double rule", {rule, rule.Shifted(0, 6)}, Normal, {rule, rule.Shifted(0, 6)}},
        {"free dash", {dash}, Normal, {}},
        {"free dash, fast", {dash}, Fast, {dash}},
        {"free dash, fast CJK", {dash}, {.Script = TTextGraphicsType::Chinese, .IsFastMode = true}, {}},
        {"free dash, aggressive", {dash}, Aggressive, {dash}},
        {"free dash, no joints", {dash}, {.Script = TTextGraphicsType::Latin, .AreJointsEnabled = false}, {dash}},
    };
    for (const auto& [name, ink, params, expected] : cases) {
        SCOPED_TRACE(name);
        const CBlackSeparatorsLists found = extract(pageOf(ink), params);
        // Each case is checked as drawn and then with its ink transposed, where the same
        // rectangles, transposed, must come out as vertical separators.
        EXPECT_EQ(RectsOf(found.Horizontal), expected);
        EXPECT_TRUE(found.Vertical.IsEmpty());
        EXPECT_EQ(RectsOf(extract(pageOf(transposed(ink)), params).Vertical), transposed(expected));
    }
    EXPECT_EQ(extract(pageOf({rule})).Horizontal.First()->Object().Quality(), BestQuality);
    EXPECT_EQ(extract(pageOf({dash}), Fast).Horizontal.First()->Object().Quality(), 716);
}

// The text filter of hieroglyph scripts keeps the letters that it builds, with their components, in the process's
// cache; they must outlive the search, whose own records go with it.
TEST_F(BlackSeparatorsExtractor, TheLettersThatTheTextFilterKeepsOutliveTheSearch)
{
    // A rule with a row of 15 blocks below it, each 30 by 30 with gaps of 10, like a line of
    // square characters.
    CRects ink{{200, 300, 800, 303}};
    for (int x = 200; x < 800; x += 40)
        ink.push_back({x, 400, x + 30, 430});
    const CBlackSeparatorsLists found = extract(pageOf(ink), {.Script = TTextGraphicsType::Japanese});
    EXPECT_EQ(RectsOf(found.Horizontal), CRects{ink[0]});
    // The search is over by now, so clearing the cache reaches letters that would already be gone
    // if they had lived among the records of the search.
    DestroyModuleCaches();
}

TEST_F(BlackSeparatorsExtractor, ExtractionNeedsTheTransposedImage)
{
    const auto image = pageOf({{200, 300, 800, 303}}).BWImage();
    // The constructor accepts a null transposed image and only Extract insists on one. The tests
    // of single steps below rely on this.
    EXPECT_THROW(CBlackSeparatorsExtractor(*image, nullptr, Normal).Extract(CInvertedZones()), Korv::CInternalError);
}

TEST_F(BlackSeparatorsExtractor, ATableGivesEachOfItsRulesWhole)
{
    // Four rows and four columns, each 603 long and 3 thick, cross at 16 points. Every rule has to
    // come out as one piece and not be cut at the crossings.
    CRects rows;
    for (int y = 100; y <= 700; y += 200)
        rows.emplace_back(100, y, 703, y + 3);
    CTestPage page = pageOf(rows);
    for (const CSRect& column : transposed(rows))
        page.Fill(column);

    const CBlackSeparatorsLists found = extract(page);
    EXPECT_EQ(RectsOf(found.Horizontal), rows);
    EXPECT_EQ(RectsOf(found.Vertical), transposed(rows));
}

TEST_F(BlackSeparatorsExtractor, ARuleIsWholeWhenSlantedOrTouchedByLetters)
{
    CTestPage page(1400, 600);
    // The first rule falls by 21 pixels over its length of 1200 and is 5 thick; the second is
    // level, with text starting inside its rows.
    page.Rule({100, 100}, {1300, 121}, 5).Fill({100, 400, 1300, 403});
    page.Text({150, 401}, "Signed by the happy judge of the court");
    for (const TOrientation orientation : BothOrientations) {
        const CBlackSeparatorsLists found = extract(page.Transposed(orientation));
        // The upright strokes of the letters must not pass for separators that run across the
        // rules.
        EXPECT_TRUE(found[Across(orientation)].IsEmpty());
        ASSERT_EQ(found[orientation].Count(), 2);
        for (const CBlackSeparatorListNode& separator : found[orientation]) {
            EXPECT_NEAR(separator->Length(), 1200, 2);
            // The fall of 21 pixels must not count as thickness, so the estimate has to follow the
            // slant.
            EXPECT_LE(separator->EstimateThickness(), 6);
        }
        EXPECT_FALSE(found[orientation].First()->Object().IsRectangular());
    }
}

TEST_F(BlackSeparatorsExtractor, OfHatchingOnlyTheOuterLinesRemain)
{
    CTestPage page(1000, 500);
    // Ten lines at a step of 8, so the last one starts at 200 + 9 * 8 = 272. Normal mode keeps the
    // first and the last, and fast mode keeps all ten.
    page.Dots({200, 200, 800, 203}, Vertical, 8, 10);
    EXPECT_THAT(RectsOf(extract(page).Horizontal), ElementsAre(CSRect(200, 200, 800, 203), CSRect(200, 272, 800, 275)));
    EXPECT_EQ(extract(page, Fast).Horizontal.Count(), 10);
}

TEST_F(BlackSeparatorsExtractor, AWhiteRuleIsFoundInsideAnInvertedZone)
{
    const CSRect zone(100, 100, 900, 400), white(200, 250, 800, 253), black(200, 600, 800, 603);
    const CBlackSeparatorsLists found = extract(pageOf({zone, black}).Erase(white), Normal, {zone});
    // The black rule comes first although it lies lower on the page: what is found in the inverted
    // zones is added after the rest. The black zone itself, 300 thick, is not reported.
    ASSERT_THAT(RectsOf(found.Horizontal), ElementsAre(black, white));
    EXPECT_FALSE(found.Horizontal.First()->Object().IsInverted());
    EXPECT_TRUE(found.Horizontal.Last()->Object().IsInverted());
}

TEST_F(BlackSeparatorsExtractor, WhiteRulesOfBothOrientationsAreFoundInAZoneAtThePageCorner)
{
    // The zone covers the page's top left corner, where the inverted page and its transposed copy meet the edges.
    const CSRect zone(0, 0, 700, 900), across(100, 150, 600, 153), down(350, 250, 353, 850);
    const CBlackSeparatorsLists found = extract(pageOf({zone}).Erase(across).Erase(down), Normal, {zone});
    ASSERT_THAT(RectsOf(found.Horizontal), ElementsAre(across));
    ASSERT_THAT(RectsOf(found.Vertical), ElementsAre(down));
    EXPECT_TRUE(found.Horizontal.First()->Object().IsInverted());
    EXPECT_TRUE(found.Vertical.First()->Object().IsInverted());
}

TEST_F(BlackSeparatorsExtractor, ABornDigitalDashNeedsNoJoints)
{
    // The same dash is dropped in normal mode when nothing else speaks for it. Here a born-digital
    // separator with the same rectangle keeps it, and the result carries a link to that
    // information.
    const CSRect dash(200, 300, 270, 303);
    CXBlackSeparators xSeparators;
    xSeparators.Add(Korv::MakeObject<CXBlackSeparator>(dash));
    const auto found = extract(pageOf({dash}), {.Script = TTextGraphicsType::Latin, .XSeparators = &xSeparators});
    ASSERT_EQ(found.Horizontal.Count(), 1);
    EXPECT_NE(found.Horizontal.First()->Object().XInfo(), nullptr);
}

TEST_F(BlackSeparatorsExtractor, AStemInsideAnAttributedBornDigitalWordIsDropped)
{
    // The stem and the bar lie inside the word's rectangle, while the tall line starts at 200,
    // above the word's top at 290.
    const CSRect stem(300, 300, 303, 400), bar(320, 350, 500, 353), tall(550, 200, 553, 400);
    const auto image = pageOf({stem, bar, tall}).BWImage();
    const CBlackSeparatorsLowLevelExtractor extractor(
        *image, *TransposeBWImage(*image), *MakeRegion({{0, 0, 1000, 1000}}));
    CInMemoryXPageContent content;
    CInMemoryXTextRun& run = content.AddTextRun(u"word", {290, 290, 600, 410});
    const auto word = Korv::MakeObject<CXTextWord>(CSRect(290, 290, 600, 410));
    word->Runs.push_back(Korv::MakeObject<CXTextRunObjectInfo>(run, 0, 4));
    CXTextWords words;
    words.Add(word);

    EXPECT_THAT(RectsOf(extractor.Extract({.Orientation = Vertical, .XTextWords = &words})), ElementsAre(stem, tall));
    // The word refers to this run, so the change is seen by the next two calls without building
    // the word again. With the attribute set, the stem is dropped; the tall line stays because it
    // reaches out of the word, and the bar because it is horizontal.
    run.Attributes->StringAttribute = "Serif";
    EXPECT_THAT(RectsOf(extractor.Extract({.Orientation = Vertical, .XTextWords = &words})), ElementsAre(tall));
    EXPECT_THAT(RectsOf(extractor.Extract({.Orientation = Horizontal, .XTextWords = &words})), ElementsAre(bar));
}

TEST_F(BlackSeparatorsExtractor, AWeakSeparatorStaysOnlyWhenBothEndsAreHeld)
{
    // The four sides of a box whose corners touch: the top ends at 300 and 400, exactly where the
    // left and right sides stand.
    const CSRect top(300, 300, 400, 303), bottom(300, 400, 400, 403), left(297, 303, 300, 400),
        right(400, 303, 403, 400);
    // The reach differs between the two ends. On the left a holder may be 20 pixels away but not
    // 21; on the right 19 is near enough and 20 is not. Being dropped spreads: in the open box the
    // sides have nothing to hold them below, and once they go the top has no holder either.
    const struct {
        const char* Name;
        CRects Strong, Weak, Zones, Survivors;
    } cases[] = {
        {"between strong rules", {left, right}, {top}, {}, {top}},
        {"holder just near enough", {left.Shifted(-20, 0), right.Shifted(19, 0)}, {top}, {}, {top}},
        {"left holder too far", {left.Shifted(-21, 0), right}, {top}, {}, {}},
        {"right holder too far", {left, right.Shifted(20, 0)}, {top}, {}, {}},
        {"holder ends too far aside", {left, right.Shifted(0, 20)}, {top}, {}, {}},
        {"from the page edge", {right}, {{10, 300, 400, 303}}, {}, {{10, 300, 400, 303}}},
        {"weak box", {}, {top, bottom, left, right}, {}, {top, bottom, left, right}},
        {"open box falls apart", {}, {top, left, right}, {}, {}},
        {"vertical between zones", {}, {left}, {{200, 200, 400, 303}, {200, 400, 400, 500}}, {left}},
        {"horizontal between zones", {}, {top}, {{200, 200, 300, 400}, {400, 200, 500, 400}}, {}},
    };
    const CBlackSeparatorsExtractor extractor(*pageOf({}).BWImage(), nullptr, Normal);
    for (const auto& [name, strong, weak, zoneRects, survivors] : cases) {
        SCOPED_TRACE(name);
        // All separators are first put into the horizontal list, the weak ones before the strong,
        // and the vertical ones are then moved to their own list, as ResolveJoints works on the
        // two separately.
        CBlackSeparatorsLists separators{listOf(weak, CQuality(767)), {}};
        separators.Horizontal.Append(listOf(strong, SureSeparatorQuality));
        separators.Horizontal.MoveIf(separators.Vertical, [](const auto& node) { return node->IsVertical(); });
        const auto zones = ContainerOf([](const CSRect& rect) { return MakePooled<CInvertedZone>(rect); }, zoneRects);

        extractor.ResolveJoints(separators, zones);
        separators.Horizontal.Append(separators.Vertical);
        // The strong rules only served as holders. They are told apart by their quality and
        // removed, so that just the weak survivors are compared, the horizontal ones before the
        // vertical.
        separators.Horizontal.DeleteIf([](const auto& node) { return node->Quality() == SureSeparatorQuality; });
        EXPECT_EQ(RectsOf(separators.Horizontal), survivors);
    }
}

TEST_F(BlackSeparatorsExtractor, WordsThatASeparatorMayBelongToLowerItsQuality)
{
    using enum TTextGraphicsType;
    // The stem is 4 wide and 100 high, and the bar is the same turned on its side. The first word
    // spans exactly the rows of the stem and starts 16 pixels to its right; moved by 32 it is too
    // far away to matter.
    const CSRect stem(300, 300, 304, 400), bar(300, 300, 400, 304);
    const CSRect asHigh(320, 300, 600, 400), around(280, 294, 420, 310);
    const CRects stack{{320, 300, 600, 340}, {320, 330, 600, 380}};
    // An expected 1024 means that the words left the quality alone. A text quality of 902 is
    // enough to count against the stem and 901 is not. The bar is 4 thick: in a word 16 high it
    // goes unpunished, but in one 8 high it takes up half the height and falls to 682.
    const struct {
        const char* Name;
        CSRect Separator;
        CRects Words;
        int TextQuality;
        CParams Params;
        int Expected;
    } cases[] = {
        {"stem of a word", stem, {asHigh}, 902, Normal, 682},
        {"doubtful word", stem, {asHigh}, 901, Normal, 1024},
        {"distant word", stem, {asHigh.Shifted(32, 0)}, 1024, Normal, 1024},
        {"small words", stem, stack, 1024, Normal, 1024},
        {"Burmese stack", stem, stack, 512, {Burmese}, 819},
        {"bar of a letter", bar, {asHigh}, 1024, Normal, 1024},
        {"bar of a hieroglyph", bar, {asHigh}, 1024, {Japanese}, 682},
        {"thin in its word", bar, {around}, 614, Aggressive, 1024},
        {"half as thick as its word", bar, {{280, 298, 420, 306}}, 614, Aggressive, 682},
        {"Korean overlap", bar, {{280, 280, 340, 320}}, 1024, {Korean}, 759},
        {"Bangla overlap", bar, {{280, 280, 340, 320}}, 1024, {Bangla}, 620},
        {"Arabic base line", bar, {around}, 1024, {Arabic}, 0},
    };
    const auto image = pageOf({}).BWImage();
    for (const auto& [name, rect, wordRects, textQuality, params, expected] : cases) {
        const auto words = MakeWords(wordRects, CQuality(textQuality));
        CBlackSeparatorsList list = listOf({rect}, BestQuality);
        CBlackSeparatorsExtractor(*image, nullptr, params)
            .FilterByWordFragments({&words->Map(), nullptr}, list.First()->Object().Orientation(), list);
        // The filter may remove the separator altogether, so an emptied list is read as the worst
        // quality.
        EXPECT_EQ(list.IsEmpty() ? WorstQuality : list.First()->Object().Quality(), expected) << name;
    }
}

TEST_F(BlackSeparatorsExtractor, InAggressiveModeASeparatorInsideWordsMustBeSolid)
{
    const auto separator = MakeBlackSeparator({300, 300, 400, 304});
    // The separator covers 100 * 4 = 400 pixels, of which 280 are now black, so it is only 70
    // percent solid.
    separator->RasterInfo()->Properties().BlackPixelCount = 280;
    const auto words = MakeWords({{290, 280, 340, 320}});
    CBlackSeparatorsTextPenalty({&words->Map(), nullptr}, TTextGraphicsType::Latin, true).Apply(*separator);
    EXPECT_EQ(separator->Quality(), HalfQuality);
}

TEST_F(BlackSeparatorsExtractor, TheStemsOfLargeLettersAreNoSeparators)
{
    CTestPage page(1600, 500);
    page.Text({100, 250}, "hidden golden hands", {.Points = 30});
    const auto image = page.Fill({100, 400, 1500, 404}).BWImage();
    const CBlackSeparatorsLowLevelExtractor lowLevel(*image, *TransposeBWImage(*image), *MakeRegion({page.Rect()}));
    // Counts the stems that the low-level search takes for vertical separators. There must be
    // some, or the comparison with the full search below would prove nothing.
    CBlackSeparatorsList stems = lowLevel.Extract({.Orientation = Vertical, .MinLength = CPoints{14}});
    DropLowQualitySeparators(stems);
    ASSERT_FALSE(stems.IsEmpty());

    // Joints are turned off so that the stems can't vanish merely for lack of a holder. The drop
    // in their number must then come from the other filters.
    const CBlackSeparatorsLists found = extract(page, {.Script = TTextGraphicsType::Latin, .AreJointsEnabled = false});
    EXPECT_LT(found.Vertical.Count(), stems.Count());
    EXPECT_THAT(RectsOf(found.Horizontal), ElementsAre(CSRect(100, 400, 1500, 404)));
}

} // namespace
} // namespace Pagora::Testing
