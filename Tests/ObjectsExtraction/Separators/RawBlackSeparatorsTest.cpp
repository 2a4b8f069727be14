#include "ObjectsExtraction/Src/Separators/RawBlackSeparators.h"
#include "ObjectsExtraction/Src/Separators/ExtractionBlackSeparator.h"
#include "Tests/Support/Printers.h"
#include "Toolset/Images/ImageFunctions.h"
#include "Toolset/Images/ImageTransforms.h"
#include "Toolset/Images/Regions.h"

#include <gmock/gmock.h>

namespace Pagora {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;
using CRects = std::vector<CSRect>;

// At 300 dpi: 14 and 14.5 points.
constexpr CBlackSeparatorLimits Limits{58, 60, 8};

CBlackSeparatorsList build(
    const CRects& ink, const CRawSeparatorsParams& params = {Limits}, const CRects& excluded = {})
{
    const auto page =
        PaintRegions(*CreateBWImage(2480, 3508, 300), *CreateRegionFromShortRects(ink), Image::BlackColor);
    return BuildRawSeparators(params, *page, *CreateRegionFromShortRects(excluded));
}

CRects rectsOf(const CBlackSeparatorsList& separators)
{
    CRects rects;
    for (const auto& node : separators)
        rects.push_back(node.Rect());
    return rects;
}

TEST(RawBlackSeparators, ARuleComesInPageCoordinatesWithItsStatistics)
{
    const CSRect rule(100, 50, 700, 53);
    const CRasterProperties properties{1800, 0, 3, 600, 1, 3};
    for (const TOrientation orientation : BothOrientations) {
        const bool isVertical = orientation == TOrientation::Vertical;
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
    for (int i = 0; i < 6; ++i)
        steps.emplace_back(100 + 57 * i, 50 + i, 157 + 57 * i, 54 + i);
    const CBlackSeparatorsList found = build(steps);
    ASSERT_THAT(rectsOf(found), ElementsAre(CSRect(100, 50, 271, 56), CSRect(271, 53, 442, 59)));
    // A strip may be a pixel thicker than the rule, so the first two steps make one.
    const CSRect strips[] = {steps[0] | steps[1], steps[2]};
    EXPECT_TRUE(found.First()->Object().GetRegion()->IsEqual(*CreateRegionFromShortRects(strips)));
}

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
    for (int x = 100; x < 400; x += 6)
        dashes.emplace_back(x, 50, x + 4, 53);
    EXPECT_THAT(rectsOf(build(dashes)), ElementsAre(CSRect(100, 50, 398, 53)));
    EXPECT_THAT(rectsOf(build(dashes, {.Limits = Limits, .ExclusionMode = TExclusionMode::Clip})), IsEmpty());
}

TEST(RawBlackSeparators, ABandContinuesWithASimilarStrokeThatKeepsOneEdge)
{
    CConnectedAreasExtractor<CExtractionBlackSeparatorData> scan;
    for (int y = 0; y < 30000; ++y)
        scan.AddLine(CRleLineBuffer{{30000, 30012}});
    const auto continues = [&scan](int start, int end) {
        return CBandContinuationRule(2).IsStrokeContinuation(*scan.Areas().First(), {30000 + start, 30000 + end});
    };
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
    EXPECT_EQ(merge({{6, 3, 8, 9}}, {{0, 0, 2, 5}, {1, 5, 3, 9}}), (CRects{{0, 0, 2, 3}, {0, 3, 8, 5}, {1, 5, 8, 9}}));
    EXPECT_THROW(merge({{0, 0, 2, 2}, {0, 4, 2, 6}}, {{0, 5, 2, 8}}), Korv::CInternalError);
}

} // namespace
} // namespace Pagora
