/*
 * Tests the two stages that lead from obstacles to white paths. FindWhiteRectsBetweenObstacles
 * reports the free gap between each pair of obstacles that face each other, along with the indexes
 * of its left and right neighbours. CWhiteRectsGraph then chains such gaps downwards into paths,
 * as long as they share enough columns and no obstacle stands between them. Results are compared
 * without regard to order.
 */
#include "ObjectsExtraction/Src/Separators/WhiteRectsGraph.h"
#include "Tests/Support/TestObjects.h"

#include <gmock/gmock.h>
#include <random>

namespace Pagora::Testing {
namespace {

using ::testing::UnorderedElementsAreArray;
using CRects = std::vector<CSRect>;

// A gap runs from the right edge of one obstacle to the left edge of another, over the rows they
// share. In the first case these are rows 5 to 10, and the indexes are 1 and 0 because the left
// obstacle comes second in the input. Obstacles without height neither bound nor block a gap. In
// the last case the obstacles reach both ends of the 16-bit range, so a width can exceed what 16
// bits hold.
TEST(WhiteRectsFinder, ReportsTheGapsBetweenFacingObstacles)
{
    const struct {
        const char* Name;
        CRects Obstacles;
        std::vector<CWhiteRect> Gaps;
    } cases[] = {
        {"shared rows only", {{20, 5, 30, 20}, {0, 0, 10, 10}}, {{{10, 5, 20, 10}, 1, 0}}},
        {"touching", {{0, 0, 10, 10}, {10, 0, 20, 10}}, {}},
        {"one ends where the other begins", {{0, 0, 10, 10}, {20, 10, 30, 20}}, {}},
        {"a third enters", {{0, 0, 10, 10}, {20, 0, 30, 10}, {14, 3, 16, 4}},
            {{{10, 3, 14, 4}, 0, 2}, {{16, 3, 20, 4}, 2, 1}}},
        {"level edges", {{0, 0, 10, 8}, {5, 0, 10, 9}, {20, 2, 30, 10}},
            {{{10, 2, 20, 8}, 0, 2}, {{10, 2, 20, 9}, 1, 2}}},
        {"no height", {{0, 0, 10, 10}, {20, 0, 30, 10}, {12, 5, 18, 5}, {12, 7, 18, 3}}, {{{10, 0, 20, 10}, 0, 1}}},
        {"whole coordinate range", {{-32768, -32768, -100, 32767}, {100, -50, 32767, 32767}, {-10, -40, 10, -30}},
            {{{-100, -40, -10, -30}, 0, 2}, {{10, -40, 100, -30}, 2, 1}}},
    };
    for (const auto& test : cases)
        EXPECT_THAT(FindWhiteRectsBetweenObstacles(test.Obstacles), UnorderedElementsAreArray(test.Gaps)) << test.Name;
}

TEST(WhiteRectsFinder, FindsEveryFreeGapOfACrowdedPageAndNoOther)
{
    std::mt19937 random(7);
    const auto below = [&](unsigned limit) { return static_cast<int>(random() % limit); };
    CRects obstacles;
    // Draws until 150 rectangles are free of overlap; they may still touch.
    while (obstacles.size() < 150) {
        const CSRect rect = CSRect(0, 0, 1 + below(25), 1 + below(12)).Shifted(below(300), below(200));
        if (std::none_of(obstacles.begin(), obstacles.end(), [&](CSRect other) { return other.Intersects(rect); }))
            obstacles.push_back(rect);
    }

    std::vector<CWhiteRect> expected;
    for (int left = 0; left < std::ssize(obstacles); ++left) {
        // Tries every ordered pair, which is slow but plain enough to serve as the reference. An
        // obstacle paired with itself needs no check, as its gap would begin at its right edge and
        // end at its left, and so is empty.
        for (int right = 0; right < std::ssize(obstacles); ++right) {
            const CSRect &a = obstacles[left], &b = obstacles[right];
            const CSRect gap(a.Right, std::max(a.Top, b.Top), b.Left, std::min(a.Bottom, b.Bottom));
            const auto enters = [&](CSRect other) { return other.Intersects(gap); };
            if (!gap.IsEmpty() && std::none_of(obstacles.begin(), obstacles.end(), enters))
                expected.push_back({gap, left, right});
        }
    }
    // Keeps the comparison from passing on a page with hardly any gaps.
    ASSERT_GT(expected.size(), 100u);
    EXPECT_THAT(FindWhiteRectsBetweenObstacles(obstacles), UnorderedElementsAreArray(expected));
}

CRects pathsOf(const CRects& rects, const CRects& obstacles, int minWidth)
{
    std::vector<CWhiteRect> whiteRects;
    for (const CSRect& rect : rects)
        whiteRects.push_back({rect});
    const std::vector<CRectangularArea> areas(obstacles.begin(), obstacles.end());
    // Pointers are taken only once areas is complete, because a growing vector would move its
    // elements. The areas have to live until the paths are built.
    std::vector<const CRectangularArea*> pointers;
    for (const CRectangularArea& area : areas)
        pointers.push_back(&area);
    CWhiteRectsGraph graph(pointers, whiteRects);
    return RectsOf(graph.BuildPaths(minWidth));
}

// The null is found in the constructor, even with no white rectangles to connect.
TEST(WhiteRectsGraph, ANullObstacleIsAnInternalError)
{
    const std::vector<const CRectangularArea*> obstacles{nullptr};
    EXPECT_THROW(CWhiteRectsGraph(obstacles, std::vector<CWhiteRect>()), Korv::CInternalError);
}

// A path keeps only the columns its parts share: 10 to 20 and 12 to 30 give 12 to 20, which is 8
// wide and passes a least width of 4 but not one of 10. Parts are dropped once a path holds them,
// except where one is much wider than the path, such as the part of 18 columns in "a wide path
// stays".
TEST(WhiteRectsGraph, ChainsRectanglesThatShareEnoughColumns)
{
    const struct {
        const char* Name;
        CRects WhiteRects;
        CRects Obstacles;
        int MinWidth;
        CRects Paths;
    } cases[] = {
        {"a chain absorbs its parts", {{10, 0, 20, 10}, {10, 30, 20, 40}, {10, 50, 20, 60}}, {}, 4, {{10, 0, 20, 60}}},
        {"an obstacle between", {{10, 0, 20, 10}, {10, 30, 20, 40}}, {{12, 15, 18, 16}}, 4,
            {{10, 0, 20, 10}, {10, 30, 20, 40}}},
        {"adjacent top rows", {{10, 5, 20, 6}, {12, 6, 20, 9}}, {}, 4, {{12, 5, 20, 9}}},
        {"adjacent, no shared column", {{10, 5, 20, 6}, {20, 6, 30, 9}}, {}, 1, {{10, 5, 20, 6}, {20, 6, 30, 9}}},
        {"a wide path stays", {{10, 0, 20, 10}, {12, 10, 30, 50}}, {}, 4, {{12, 0, 20, 50}, {12, 10, 30, 50}}},
        {"too narrow", {{10, 0, 20, 10}, {12, 10, 30, 50}}, {}, 10, {{10, 0, 20, 10}, {12, 10, 30, 50}}},
    };
    for (const auto& test : cases) {
        EXPECT_THAT(pathsOf(test.WhiteRects, test.Obstacles, test.MinWidth), UnorderedElementsAreArray(test.Paths))
            << test.Name;
    }
}

} // namespace
} // namespace Pagora::Testing
