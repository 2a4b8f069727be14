/*
 * Checks two ways of merging neighbouring objects. For the builder, a slow reference rescans the
 * neighbour pairs before each merge, and its final names, which spell out the merge history, must
 * equal those of the builder run on a second map made from the same rectangles. A scripted
 * calculator then pins down how rectangles that became equal are served. The coverage merger is
 * run on a table of small inputs with the expected lists, order included, and on arguments that it
 * must refuse.
 */
#include "Toolset/Merging/BestFoundBuilder.h"

#include "Tests/Toolset/Merging/Boxes.h"
#include "Toolset/Merging/RectsMergerByCoverageRatio.h"

#include <gmock/gmock.h>

#include <optional>

namespace Pagora {
namespace {

using RectsMergerByCoverageRatio::MergeRects;
using testing::ElementsAre;

// Falls in a few coarse steps as the union grows, so that many pairs tie, some of them at the minimum.
struct CCompactness : IMergeQualityCalculator<CBox> {
    std::string MergedNames;

    CQuality CalculateQuality(const CBox& first, const CBox& second, CQuality /*minQuality*/) override
    {
        // Integer division makes the steps: a union 12 long scores 8 - 12 / 5 = 6 of 8, as does
        // one 14 long, and from 40 on the score is 0.
        return CQuality::FromRatio(std::max(0, 8 - (first.Rect() | second.Rect()).LongerSide() / 5), 8);
    }
    void OnObjectMerged(const CBox& box) override { MergedNames += box.Name; }
};

std::array<int, 4> getSides(const CBox& box)
{
    const CSRect rect = box.Rect();
    return {rect.Left, rect.Top, rect.Right, rect.Bottom};
}

// Scores all pairs anew and merges the best. Tells whether there was one.
bool mergeBestPair(IMergeableObjectsContainer<CBox>& container)
{
    // The smallest rank wins. False sorts before true, so equal rectangles come first, then the
    // higher quality through its negated value, then the sides of both boxes, which settle ties by
    // position and also decide which box of a pair is named first.
    const auto getRank = [](const CBox& first, const CBox& second) {
        const int quality = CCompactness().CalculateQuality(first, second, WorstQuality).Value();
        return std::tuple(first.Rect() != second.Rect(), -quality, getSides(first), getSides(second));
    };
    CBoxes best;
    for (CBox* first : container.GetObjects()) {
        for (CBox* second : container.GetNeighbours(*first)) {
            if (CCompactness().CalculateQuality(*first, *second, WorstQuality) >= DefaultMinMergeQuality
                && (best.empty() || getRank(*first, *second) < getRank(*best[0], *best[1])))
                best = {first, second};
        }
    }
    // Merging waits until the scan is over, because it changes the objects and neighbours that the
    // loops walk through.
    if (!best.empty())
        container.MergeObjects(*best[0], *best[1]);
    return !best.empty();
}

TEST(BestFoundBuilder, MergesAsIfAllPairsWereScoredAnewEachTime)
{
    const CNeighbourhoodMargin margin{.Factor = 1, .Min = 2, .Max = 8};
    std::mt19937 random(1);
    for (int round = 0; round < 30; ++round) {
        const std::vector<CSRect> rects = PickRects(random, 25, 60, 9);
        CBoxMap expected(rects, margin);
        while (mergeBestPair(expected.Container)) {
        }

        CBoxMap built(rects, margin);
        CCompactness calculator;
        CBestFoundBuilder<CBox>(calculator).Build(built.Container);
        ASSERT_EQ(built.Names(), expected.Names()) << round;
    }
}

TEST(BestFoundBuilder, ServesEqualRectanglesFirstOnlyWhenAMergeMadeThem)
{
    // "a" and "b" unite into the rectangle of "c"; "d" and "e" are a better pair than that one. "f" equals "g".
    CBoxMap map(
        {{40, 0, 45, 9}, {44, 0, 49, 9}, {40, 0, 49, 9}, {0, 0, 6, 2}, {6, 0, 12, 2}, {90, 0, 92, 2}, {90, 0, 92, 2}},
        {.Factor = 1, .Min = 1, .Max = 1});
    // The pair "ab" must be asked for in this order to win at once. "c" with "(ab)" gets no more
    // than the minimum passed in, yet has to merge before "d" and "e" with their 900, while "f"
    // and "g", equal from the start, stay apart.
    struct CRules : CCompactness {
        CQuality CalculateQuality(const CBox& first, const CBox& second, CQuality minQuality) override
        {
            if (first.Name + second.Name == "ab")
                return BestQuality;
            return second.Name == "e" ? CQuality(900) : minQuality;
        }
    } calculator;
    CBestFoundBuilder<CBox>(calculator).Build(map.Container);
    EXPECT_THAT(map.Names(), ElementsAre("f", "g", "(c(ab))", "(de)"));
    EXPECT_EQ(calculator.MergedNames, "abc(ab)de");
}

TEST(RectsMergerByCoverageRatio, UnitesCloseRectanglesThatCoverTheirUnion)
{
    using CRects = std::vector<Korv::CRect>;
    // The gap is 2 and the cover 200 / 220, about 0.91: a limit of 3 lets them unite but 2 does
    // not, as the gap must be below the limit.
    const CRects apart = {{0, 0, 10, 10}, {12, 0, 22, 10}};
    const CRects touching = {{0, 0, 10, 10}, {10, 0, 20, 10}};
    // The cover is (100 + 100 - 25) / 225, about 0.78. Counting the overlap twice would give 0.89
    // and pass the 0.8 asked for.
    const CRects overlapping = {{0, 0, 10, 10}, {5, 5, 15, 15}};
    // In the case of three, the first union counts as 220 covered, so the next cover is 320 / 350,
    // about 0.91; the bare rectangles would give 300 / 350 and fail.
    const struct {
        const char* Name;
        float Ratio;
        int Gap;
        CRects Rects, Expected;
    } cases[] = {
        {"close and covered", 0.9f, 3, apart, {{0, 0, 22, 10}}},
        {"too far", 0.9f, 2, apart, apart},
        {"too sparse", 0.92f, 3, apart, apart},
        {"touching is a gap of 0", 0, 0, touching, touching},
        {"exactly covered", 1, 1, touching, {{0, 0, 20, 10}}},
        {"an overlap counts once", 0.8f, 0, overlapping, overlapping},
        {"a union counts as covered", 0.9f, 5, {apart[0], apart[1], {25, 0, 35, 10}}, {{0, 0, 35, 10}}},
        {"survivors come first, once", 1, 1, {touching[0], {50, 0, 60, 9}, {5, 5, 5, 9}, touching[1], {50, 0, 60, 9}},
            {{50, 0, 60, 9}, {0, 0, 20, 10}}},
        {"at the coordinate limit", 0.9f, 25, {{0, 0, 32'000, 32'767}, {32'010, 0, 32'767, 32'767}},
            {{0, 0, 32'767, 32'767}}},
        {"nothing to check", 2, -1, {}, {}},
    };
    for (const auto& c : cases) {
        CRects rects = c.Rects;
        MergeRects(c.Ratio, c.Gap, rects);
        EXPECT_EQ(rects, c.Expected) << c.Name;
    }

    // The list must not be empty here: the last case shows that bad arguments pass unnoticed when
    // there is nothing to merge.
    CRects rects = apart;
    EXPECT_THROW(MergeRects(1.5f, 0, rects), Korv::CInternalError);
    EXPECT_THROW(MergeRects(1, -1, rects), Korv::CInternalError);
}

} // namespace
} // namespace Pagora
