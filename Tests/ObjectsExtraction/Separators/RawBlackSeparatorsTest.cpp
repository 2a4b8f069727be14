/*
 * Checks how BuildRawSeparators finds long thin bands of black on a page, and checks three of its
 * building blocks on their own: PrepareLineImage, the rule for continuing a band, and the merging
 * of strips. The page tests paint rectangles through build and compare the rectangles that rectsOf
 * reads back. The random test instead compares PrepareLineImage with a slow model made from
 * keepLongStretches, which applies the same filters pixel by pixel. Many coordinates sit exactly
 * on a limit or one pixel past it, so a change to Limits or to the 300 dpi of the pages moves the
 * expected results.
 */
#include "ObjectsExtraction/Src/Separators/RawBlackSeparators.h"
#include "ObjectsExtraction/Src/Separators/ExtractionBlackSeparator.h"
#include "ObjectsExtraction/Src/Separators/SeparatorsScanImage.h"
#include "Tests/Support/Printers.h"
#include "Toolset/Images/ImageFunctions.h"
#include "Toolset/Images/ImageTransforms.h"
#include "Toolset/Images/Regions.h"

#include <gmock/gmock.h>

#include <random>

namespace Pagora {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;
using CRects = std::vector<CSRect>;

// At 300 dpi: 14 and 14.5 points.
constexpr CBlackSeparatorLimits Limits{58, 60, 8};

// Rectangles leave out their right and bottom edges, so {100, 50, 700, 53} is 600 by 3 pixels of
// ink. An empty excluded list leaves the whole page to be searched.
CBlackSeparatorsList build(
    const CRects& ink, const CRawSeparatorsParams& params = {Limits}, const CRects& excluded = {})
{
    const auto page =
        PaintRegions(*CreateBWImage(2480, 3508, 300), *CreateRegionFromShortRects(ink), Image::BlackColor);
    return BuildRawSeparators(params, *page, *CreateRegionFromShortRects(excluded));
}

// Keeps the order of the list, so an ElementsAre on the result also checks the order in which
// separators are returned.
CRects rectsOf(const CBlackSeparatorsList& separators)
{
    CRects rects;
    for (const auto& node : separators)
        rects.push_back(node.Rect());
    return rects;
}

using CPixels = std::vector<bool>;

// The black stretches, after gaps of at most `maxGap` have been bridged, that are longer than `maxDroppedLength`.
CPixels keepLongStretches(const CPixels& line, int maxGap, int maxDroppedLength)
{
    std::vector<std::pair<int, int>> stretches;
    for (int x = 0; x < static_cast<int>(line.size()); ++x) {
        if (!line[x])
            continue;
        // The end of a stretch is the pixel after its last black one, so the difference is the
        // number of white pixels between. With pixels 0 to 3 and 6 black and a maxGap of 2, 6 - 4
        // = 2 joins them into [0, 7). A maxGap of 0 joins only neighbours.
        if (!stretches.empty() && x - stretches.back().second <= maxGap)
            stretches.back().second = x + 1;
        else
            stretches.emplace_back(x, x + 1);
    }
    CPixels kept(line.size());
    for (const auto& [start, end] : stretches) {
        // The comparison is strict: a stretch of exactly maxDroppedLength goes. Filling from start
        // to end also blackens the bridged white pixels.
        if (end - start > maxDroppedLength)
            std::fill(kept.begin() + start, kept.begin() + end, true);
    }
    return kept;
}

TEST(RawBlackSeparators, PreparedLinesKeepLongRunsOfLongStructuresPixelByPixel)
{
    // At 300 dpi: specks of 4 pixels in clip mode, bridged gaps of 2, short runs of 6 and short structures of 30.
    constexpr int MaxSpeck = 4, MaxGap = 2, MaxShortRun = 6, MaxShortStructure = 30;
    constexpr int Width = 240, Height = 16;
    std::mt19937 random{5};
    // Both bounds are included. The fixed seed lets a failing round, named by SCOPED_TRACE, come
    // back when the test is run again.
    const auto between = [&](int low, int high) { return low + static_cast<int>(random() % (high - low + 1)); };
    for (int round = 0; round < 150; ++round) {
        SCOPED_TRACE(round);
        // Mostly letters, some of them touching, and now and then a rule.
        const auto page = CreateBWImage(Width, Height, 300);
        for (int y = 0; y < Height; ++y) {
            std::vector<CRleStroke> strokes;
            // The lengths and gaps fall on both sides of each limit: letters of 1 to 8 pixels
            // around 4 and 6, rules of 20 to 80 around 30, gaps of 0 to 4 around 2. A gap of 0
            // gives two strokes that touch. Clamping to Width ends the loop.
            for (int x = between(0, 5); x < Width; x = strokes.back().End + between(0, 4))
                strokes.emplace_back(x, std::min(x + (between(0, 9) == 0 ? between(20, 80) : between(1, 8)), Width));
            GetRleImageWriter(*page).SetLine(y, strokes);
        }
        const auto excluded = CreateRegion();
        for (int count = between(0, 3); count > 0; --count)
            excluded->Unite(Korv::CRect(Korv::CPoint{between(-5, Width), between(-2, Height)},
                Korv::CSize{between(1, Width + 5), between(1, Height + 2)}));
        excluded->Intersect(Image::GetImageRect(*page));
        const auto pixelsOf = [&](int y) {
            CPixels pixels(Width);
            // Lines above and below the image read as white, so the first and last lines need no
            // special case later.
            for (int x = 0; 0 <= y && y < Height && x < Width; ++x)
                pixels[x] = Image::CRleImageReader(*page).Line(y).IsBlack(x);
            return pixels;
        };

        for (const TExclusionMode mode : {TExclusionMode::Plain, TExclusionMode::Clip}) {
            const auto prepared = PrepareLineImage(*page, *excluded, mode);
            for (int y = 0; y < Height; ++y) {
                CPixels line = pixelsOf(y);
                for (int x = 0; x < Width; ++x) {
                    // Plain mode treats excluded pixels as black and clip mode treats them as
                    // white.
                    if (excluded->Contains(Korv::CPoint{x, y}))
                        line[x] = mode == TExclusionMode::Plain;
                }
                // Specks have to go before gaps are bridged; otherwise neighbouring specks would
                // join into a run long enough to stay.
                if (mode == TExclusionMode::Clip)
                    line = keepLongStretches(line, 0, MaxSpeck);
                const CPixels runs = keepLongStretches(line, MaxGap, MaxShortRun);
                CPixels structures = runs;
                const CPixels above = pixelsOf(y - 1);
                const CPixels below = pixelsOf(y + 1);
                // A pixel belongs to a structure if it is black here or on a line next to it, so a
                // slightly slanted rule is not cut at its steps. The neighbours are taken from the
                // page as it is, without exclusion or filtering.
                for (int x = 0; x < Width; ++x)
                    structures[x] = runs[x] || above[x] || below[x];
                structures = keepLongStretches(structures, 0, MaxShortStructure);
                for (int x = 0; x < Width; ++x) {
                    ASSERT_EQ(Image::CRleImageReader(*prepared).Line(y).IsBlack(x), runs[x] && structures[x])
                        << "at " << x << ", " << y << (mode == TExclusionMode::Plain ? " plain" : " clip");
                }
            }
        }
    }
}

TEST(RawBlackSeparators, ARuleComesInPageCoordinatesWithItsStatistics)
{
    const CSRect rule(100, 50, 700, 53);
    const CRasterProperties properties{1800, 0, 3, 600, 1, 3};
    for (const TOrientation orientation : BothOrientations) {
        const bool isVertical = orientation == TOrientation::Vertical;
        // The ink lies flat in both rounds, since the search follows the rows of the image for
        // either orientation. For vertical separators the result is transposed, from (100, 50,
        // 700, 53) to (50, 100, 53, 700).
        const CBlackSeparatorsList found = build({rule}, {Limits, orientation, TExclusionMode::Plain, isVertical});
        ASSERT_THAT(rectsOf(found), ElementsAre(isVertical ? rule.Transposed() : rule));
        const CBlackSeparator& separator = found.First()->Object();
        EXPECT_EQ(separator.Orientation(), orientation);
        EXPECT_EQ(separator.IsInverted(), isVertical);
        EXPECT_EQ(separator.OwnRegion(), nullptr);
        EXPECT_FALSE(separator.Quality().IsDefined());
        EXPECT_EQ(separator.Properties(), isVertical ? properties.Transposed() : properties);
        EXPECT_EQ(separator.Components()[0]->Rect(), separator.Rect());
    }
}

// Each limit is met from its near side. A length of 30 is dropped and 31 is kept; 61 rows are too
// thick; 79 by 40 pixels is one short of twice the thickness; a gap of 2 is bridged and one of 3
// is not.
TEST(RawBlackSeparators, OnlyLongThinBandsCount)
{
    EXPECT_THAT(rectsOf(build({{100, 50, 130, 53}})), IsEmpty());
    EXPECT_THAT(rectsOf(build({{100, 50, 131, 53}})), testing::SizeIs(1));
    EXPECT_THAT(rectsOf(build({{100, 50, 700, 111}})), IsEmpty());
    EXPECT_THAT(rectsOf(build({{100, 50, 179, 90}})), IsEmpty());
    EXPECT_THAT(rectsOf(build({{100, 50, 200, 53}, {202, 50, 300, 53}})), ElementsAre(CSRect(100, 50, 300, 53)));
    EXPECT_THAT(rectsOf(build({{100, 50, 200, 53}, {203, 50, 300, 53}})), testing::SizeIs(2));
}

TEST(RawBlackSeparators, ASlantedRuleIsFollowedUntilItLeavesItsMeanLine)
{
    CRects steps;
    // Each step is 57 pixels long, 4 thick and one pixel lower than the last. The band breaks
    // after three steps, at 100 + 3 * 57 = 271, and a new one starts there.
    for (int i = 0; i < 6; ++i)
        steps.emplace_back(100 + 57 * i, 50 + i, 157 + 57 * i, 54 + i);
    const CBlackSeparatorsList found = build(steps);
    ASSERT_THAT(rectsOf(found), ElementsAre(CSRect(100, 50, 271, 56), CSRect(271, 53, 442, 59)));
    // A strip may be a pixel thicker than the rule, so the first two steps make one.
    const CSRect strips[] = {steps[0] | steps[1], steps[2]};
    EXPECT_TRUE(found.First()->Object().GetRegion()->IsEqual(*CreateRegionFromShortRects(strips)));
}

// A stem 5 pixels wide is passed over, while a joint 40 pixels wide parts the rule into the pieces
// on either side of it.
TEST(RawBlackSeparators, WhatTouchesARuleDoesNotThickenIt)
{
    const CSRect rule(100, 50, 2400, 56);
    EXPECT_THAT(rectsOf(build({rule, {300, 20, 305, 80}})), ElementsAre(rule)) << "a stem";
    EXPECT_THAT(rectsOf(build({rule, {300, 20, 340, 80}})),
        UnorderedElementsAre(CSRect(100, 50, 300, 56), CSRect(340, 50, 2400, 56)))
        << "a joint";
    EXPECT_THAT(
        rectsOf(build({rule, {100, 46, 140, 56}, {2360, 50, 2400, 60}})), ElementsAre(CSRect(164, 50, 2360, 56)))
        << "hooks; the strip of the first lasts until the mean thickness has come down";
}

TEST(RawBlackSeparators, ARuleEndsAtTheExcludedArea)
{
    // So large that the moment of its pixels does not fit 32 bits.
    const CSRect excluded(400, 0, 2480, 3508);
    for (const TExclusionMode mode : {TExclusionMode::Plain, TExclusionMode::Clip}) {
        EXPECT_THAT(rectsOf(build({{100, 50, 700, 53}}, {.Limits = Limits, .ExclusionMode = mode}, {excluded})),
            ElementsAre(CSRect(100, 50, 400, 53)));
    }
}

TEST(RawBlackSeparators, ClipModeDropsSpecksBeforeItBridgesGaps)
{
    CRects dashes;
    // Dashes of 4 pixels with gaps of 2. Plain mode bridges them into one rule that ends with the
    // last dash, at 394 + 4 = 398. In clip mode each dash is itself a speck, so nothing is left to
    // bridge.
    for (int x = 100; x < 400; x += 6)
        dashes.emplace_back(x, 50, x + 4, 53);
    EXPECT_THAT(rectsOf(build(dashes)), ElementsAre(CSRect(100, 50, 398, 53)));
    EXPECT_THAT(rectsOf(build(dashes, {.Limits = Limits, .ExclusionMode = TExclusionMode::Clip})), IsEmpty());
}

TEST(RawBlackSeparators, ABandContinuesWithASimilarStrokeThatKeepsOneEdge)
{
    CConnectedAreasExtractor<CExtractionBlackSeparatorData> scan;
    // A band 12 pixels thick, so long and so far to the right that the x coordinates of its pixels
    // add up to about 10.8 billion, more than 32 bits hold.
    for (int y = 0; y < 30000; ++y)
        scan.AddLine(CRleLineBuffer{{30000, 30012}});
    const auto continues = [&scan](int start, int end) {
        return CBandContinuationRule(2).IsStrokeContinuation(*scan.Areas().First(), {30000 + start, 30000 + end});
    };
    // A stroke may be from half to twice as thick as the band, here 6 to 24 pixels, if one of its
    // edges has moved by less than 2. The pair (-1, 23) passes because its left edge moved by 1,
    // although the right one moved by 11.
    EXPECT_TRUE(continues(1, 7) && continues(-1, 23) && continues(-11, 13) && continues(5, 11));
    EXPECT_FALSE(continues(0, 5) || continues(0, 25)) << "too thin or too thick";
    EXPECT_FALSE(continues(2, 14) || continues(-2, 10)) << "both edges have moved";
}

TEST(RawBlackSeparators, MergedStripsSpanBothListsOnEveryLine)
{
    const auto merge = [](const CRects& a, const CRects& b) {
        return CExtractionBlackSeparatorData::MergeStrips(a, b);
    };
    EXPECT_EQ(merge({{0, 0, 2, 5}}, {{1, 5, 3, 8}}), (CRects{{0, 0, 2, 5}, {1, 5, 3, 8}}));
    EXPECT_EQ(merge({{0, 0, 2, 5}}, {{0, 2, 2, 8}}), (CRects{{0, 0, 2, 8}}));
    // Rows are cut wherever a strip of either list begins or ends. Rows 3 to 5 hold columns 0 to 2
    // and 6 to 8, and the merged strip spans both and the space between them.
    EXPECT_EQ(merge({{6, 3, 8, 9}}, {{0, 0, 2, 5}, {1, 5, 3, 9}}), (CRects{{0, 0, 2, 3}, {0, 3, 8, 5}, {1, 5, 8, 9}}));
    // Rows 2 to 4 are covered by neither list, and a merged region with such a hole is refused.
    EXPECT_THROW(merge({{0, 0, 2, 2}, {0, 4, 2, 6}}, {{0, 5, 2, 8}}), Korv::CInternalError);
}

} // namespace
} // namespace Pagora
