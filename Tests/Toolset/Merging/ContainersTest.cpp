/*
 * Checks the neighbour relations that two containers keep while their boxes merge in random order.
 * A plain model, a symmetric map from names to names, is compared with the container before each
 * merge. For the map container the model is carried along from step to step, since neighbours are
 * inherited; for the Delaunay container it is derived afresh from the surviving boxes. Further
 * tests cover margin arithmetic, refused calls, the node table of the vertices and the order in
 * which parts reach the creator.
 */
#include "Tests/Toolset/Merging/Boxes.h"
#include "Toolset/Merging/DelaunayTriangulationMergeableObjectsContainer.h"

#include <gmock/gmock.h>

#include <array>
#include <cstdint>
#include <map>
#include <set>

namespace Pagora {
namespace {

using testing::ElementsAre;
using testing::UnorderedElementsAre;
using testing::UnorderedElementsAreArray;

// The names of each box's neighbours, by its name.
using CRelation = std::map<std::string, std::set<std::string>>;

// Keeps the relation symmetric and free of self-links, so callers may pass a box together with
// itself.
void relate(CRelation& relation, const std::string& first, const std::string& second)
{
    if (first != second) {
        relation[first].insert(second);
        relation[second].insert(first);
    }
}

// The relation is taken by value because looking up a box without neighbours inserts an empty set.
// As names in a set are unique, a container that lists a neighbour twice fails too.
void expectNeighbours(const IMergeableObjectsContainer<CBox>& container, CRelation expected)
{
    for (const CBox* box : container.GetObjects())
        EXPECT_THAT(GetNames(container.GetNeighbours(*box)), UnorderedElementsAreArray(expected[box->Name]))
            << box->Name;
}

// Needs at least two objects, since resizing a shorter list would append null pointers; the
// callers' loops see to that. Shuffling a copy leaves the container's own order alone.
CBoxes pickTwo(std::mt19937& random, const IMergeableObjectsContainer<CBox>& container)
{
    CBoxes boxes = container.GetObjects();
    std::ranges::shuffle(boxes, random);
    boxes.resize(2);
    return boxes;
}

TEST(MergeableNeighbourhoodParams, GrowsEachAxisWithinItsLimits)
{
    const CMergeableNeighbourhoodParams params(
        {.Factor = {1, 2}, .Min = 2, .Max = 10}, {.Factor = 100, .Min = 0, .Max = 40'000});
    // Width 5 times 1/2 is 2.5 and comes out as 3, giving 17 to 28; height 1 times 100 gives -100
    // to 101. Each axis goes by its own side.
    EXPECT_EQ(params.ExpandRect({20, 0, 25, 1}), CSRect(17, -100, 28, 101));
    // Half of width 1 is below the minimum, so 2 is used.
    EXPECT_EQ(params.ExpandRect({20, 0, 21, 1}), CSRect(18, -100, 23, 101));
    // Half of 760 is cut to 10, and 32'770 then stops at the 16-bit limit. Vertically 500 times
    // 100 is cut to 40'000, which overshoots both limits.
    EXPECT_EQ(params.ExpandRect({32'000, 0, 32'760, 500}), CSRect(31'990, INT16_MIN, INT16_MAX, INT16_MAX));

    // A factor of zero, a negative minimum and a minimum above the maximum.
    for (const CNeighbourhoodMargin& bad : {CNeighbourhoodMargin{0, 0, 1}, {1, -1, 1}, {1, 2, 1}})
        EXPECT_THROW(CMergeableNeighbourhoodParams({}, bad), Korv::CInternalError);
}

TEST(MapMergeableObjectsContainer, FindsAndInheritsNeighbours)
{
    const CNeighbourhoodMargin margin{.Factor = {1, 2}, .Min = 0, .Max = 6};
    std::mt19937 random(1);
    for (int round = 0; round < 20; ++round) {
        CBoxMap map(PickRects(random, 24, 60, 10), margin);
        CRelation expected;
        // Relates a box to those that its own expanded rectangle meets. As the relation is
        // symmetric, it is enough that one of two boxes reaches the other.
        const auto lookAround = [&](const CBox& box) {
            for (const CBox* other : map.Container.GetObjects()) {
                if (CMergeableNeighbourhoodParams(margin).ExpandRect(box.Rect()).Intersects(other->Rect()))
                    relate(expected, box.Name, other->Name);
            }
        };
        for (const CBox* box : map.Container.GetObjects())
            lookAround(*box);

        while (map.Names().size() > 1 && !HasFailure()) {
            expectNeighbours(map.Container, expected);
            const CBoxes parts = pickTwo(random, map.Container);
            const CBox& merged = map.Container.MergeObjects(*parts[0], *parts[1]);
            EXPECT_EQ(map.Names().back(), merged.Name);
            for (const CBox* part : parts) {
                // The set is moved out first, because the loop body changes the map. If the parts
                // were neighbours, the first pass links the second part to the merged box; the
                // second pass removes that link again, and relate() ignores the merged box paired
                // with itself.
                for (const std::string& name : std::exchange(expected[part->Name], {})) {
                    expected[name].erase(part->Name);
                    relate(expected, merged.Name, name);
                }
            }
            // Adds what the union reaches by itself. A box that reaches just the space between the
            // parts is not a neighbour unless the union reaches it in turn.
            lookAround(merged);
        }
    }
}

TEST(MapMergeableObjectsContainer, RefusesCallsOutOfOrderAndStrangers)
{
    const CBoxes boxes = MakeBoxes({{0, 0, 1, 1}, {5, 5, 6, 6}});
    CBoxCreator creator;
    CMapMergeableObjectsContainer<CBox> container(creator, {{}, {}});
    container.AddObject(boxes[0]);
    EXPECT_THROW(container.GetNeighbours(*boxes[0]), Korv::CInternalError);
    container.FindAllNeighbours();
    EXPECT_THROW(container.AddObject(boxes[1]), Korv::CInternalError);
    // The second box is still a stranger, since adding it was refused once the neighbours had been
    // found.
    EXPECT_THROW(container.GetNextObject(*boxes[1]), Korv::CInternalError);
    EXPECT_THROW(container.MergeObjects(*boxes[0], *boxes[0]), Korv::CInternalError);
}

struct CByCorners {
    static std::array<CSPoint, 2> GetApproximationPoints(const CBox& box)
    {
        const CSRect rect = box.Rect();
        // Right and bottom are exclusive, hence the - 1. A box of 1 by 1 therefore yields the same
        // point twice.
        return {rect.TopLeft(), CSPoint(rect.Right - 1, rect.Bottom - 1)};
    }
};

// In general position a triangulation does not depend on its history, so a new one tells what to expect.
CRelation triangulateAnew(const CBoxes& boxes)
{
    CDelaunayTriangulation triangulation;
    std::vector<std::pair<const CBox*, const CDelaunayTriangulationVertex*>> corners;
    for (const CBox* box : boxes) {
        for (const CSPoint point : CByCorners::GetApproximationPoints(*box))
            corners.emplace_back(box, &triangulation.AddPoint(point));
    }
    CRelation relation;
    for (const auto& [box, vertex] : corners) {
        for (const auto& [otherBox, other] : corners) {
            // Boxes that share a vertex count as neighbours, as do those whose vertices are joined
            // by an edge. Two corners of one box may match as well, which relate() drops.
            if (vertex == other || std::ranges::count(triangulation.GetNeighbourVertices(*vertex), other) > 0)
                relate(relation, box->Name, otherBox->Name);
        }
    }
    return relation;
}

TEST(DelaunayMergeableObjectsContainer, FollowsThePointsOfTheSurvivingObjects)
{
    std::mt19937 random(1);
    for (int round = 0; round < 10; ++round) {
        // The farthest side is 29'999 + 1 + 1'999 = 31'999, still within 16 bits.
        std::vector<CSRect> rects = PickRects(random, 20, 30'000, 2'000);
        // Two boxes on the same points, and one whose own points coincide.
        rects.insert(rects.end(), {rects[0], CSRect(77, 99, 78, 100)});
        CBoxCreator creator;
        CDelaunayTriangulationMergeableObjectsContainer<CBox, CByCorners> container(MakeBoxes(rects), creator);
        while (container.GetObjects().size() > 1 && !HasFailure()) {
            expectNeighbours(container, triangulateAnew(container.GetObjects()));
            const CBoxes parts = pickTwo(random, container);
            container.MergeObjects(*parts[0], *parts[1]);
        }
    }
}

// The nodes of a vertex come back in the order in which they came, whether one, two or many stand there, one node may
// stand twice, and a vertex may empty and fill again: the neighbour queries list them in this order.
TEST(DelaunayMergeableObjectsContainer, KeepsTheNodesOfAVertexInTheirOrder)
{
    using CVertex = CDelaunayTriangulationVertex;
    std::mt19937 random(3);
    // Only the addresses of these matter; the values are not read.
    std::array<int, 12> nodes{};
    std::array<CVertex, 4> points{CVertex(CDelaunayTriangulationPoint(CSPoint(0, 0))),
        CVertex(CDelaunayTriangulationPoint(CSPoint(1, 0))), CVertex(CDelaunayTriangulationPoint(CSPoint(0, 1))),
        CVertex(CDelaunayTriangulationPoint(CSPoint(300, 200)))};
    // The vertices are made by hand and not by a triangulation, so the test numbers them itself.
    for (std::uint32_t number = 0; number < points.size(); ++number)
        points[number].Number = number;
    DelaunayContainerPrivate::CNodesByVertex<int> table;
    std::map<int, std::vector<int*>> expected;
    for (int step = 0; step < 2'000 && !HasFailure(); ++step) {
        const int point = std::uniform_int_distribution(0, 3)(random);
        std::vector<int*>& atPoint = expected[point];
        // Adding wins more often at the first point, so that it gathers many nodes.
        if (atPoint.empty() || std::uniform_int_distribution(0, 9)(random) < (point == 0 ? 7 : 5)) {
            int* node = &nodes[std::uniform_int_distribution<size_t>(0, nodes.size() - 1)(random)];
            table.Add(points[point], node);
            atPoint.push_back(node);
        } else {
            const auto removed = atPoint.begin() + std::uniform_int_distribution<size_t>(0, atPoint.size() - 1)(random);
            int* const node = *removed;
            table.Remove(points[point], node);
            // Remove() is told the node but not which of its occurrences, and the earliest has to
            // go. From A, B, A with the last A drawn, the model drops the first and keeps B, A.
            // The search always succeeds, as its range ends with the drawn element.
            atPoint.erase(std::find(atPoint.begin(), removed + 1, node));
        }
        for (const auto& [index, atIndex] : expected) {
            if (atIndex.empty())
                continue;
            std::vector<int*> found;
            table.ForEachAt(points[index], [&](int* node) { found.push_back(node); });
            EXPECT_EQ(found, atIndex) << "step " << step << ", point " << index;
        }
    }
}

TEST(DelaunayMergeableObjectsContainer, HandsTheLargerObjectToTheCreatorFirst)
{
    const CBoxes boxes = MakeBoxes({{0, 0, 2, 2}, {10, 0, 12, 2}, {20, 0, 22, 2}, {28, 0, 34, 2}, {40, 0, 42, 2}});
    CBoxCreator creator;
    CDelaunayTriangulationMergeableObjectsContainer<CBox> container(boxes, creator);
    // Boxes of equal size keep the order of the call, hence "(ba)". Next "c" is passed first, but
    // "d" is larger, 6 by 2 against 2 by 2, hence "(dc)".
    container.MergeObjects(*boxes[1], *boxes[0]);
    const CBox& middle = container.MergeObjects(*boxes[2], *boxes[3]);
    EXPECT_THAT(GetNames(container.GetObjects()), ElementsAre("e", "(ba)", "(dc)"));
    EXPECT_THAT(GetNames(container.GetNeighbours(middle)), UnorderedElementsAre("(ba)", "e"));
}

} // namespace
} // namespace Pagora
