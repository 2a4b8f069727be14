/*
 * Checks the path finder on random directed graphs against a plain Bellman-Ford search, and on a
 * tiny graph for ties and negative lengths. The finder is advanced one node at a time by
 * ProcessNextNode, and a path may be asked for once its goal is reached. Both searches must start
 * from the same town.
 */
#include "Toolset/Structures/DijkstraPathFinder.h"

#include <gmock/gmock.h>

#include <map>
#include <random>

namespace Pagora {
namespace {

struct CTown;

struct CLane : CSimpleGraphEdge<CTown, CLane> {
    int Length;

    explicit CLane(int length) : Length(length) {}
    int GetLength() const { return Length; }
};

struct CTown : CSimpleGraphNode<CTown, CLane> {};

using CCountry = CSimpleGraph<CTown, CLane>;
using CFinder = CDijkstraPathFinder<CTown, CLane, CLengthInfoByMethod<&CLane::GetLength>>;

// Distances from the country's first node; a town that cannot be reached has no entry. Each pass
// extends the known paths by at least one lane, so as many passes as there are nodes suffice for
// lengths that are not negative.
std::map<const CTown*, int> runBellmanFord(const CCountry& country)
{
    std::map<const CTown*, int> distances{{country.Nodes().First(), 0}};
    for (int pass = 0; pass < country.Nodes().Count(); ++pass) {
        // The loop runs over a copy, because new towns are inserted into distances meanwhile.
        for (const auto& [town, distance] : std::map(distances)) {
            for (const CLane* lane : town->OutgoingEdges()) {
                if (lane->Length == ImpassableEdgeLength)
                    continue;
                // A town seen for the first time starts at INT32_MAX, which the min on the next
                // line replaces at once.
                int& best = distances.try_emplace(&lane->Target(), INT32_MAX).first->second;
                best = std::min(best, distance + lane->Length);
            }
        }
    }
    return distances;
}

// Follows the lanes from start to goal, subtracting each from length, so the path must be
// connected and its lanes must add up exactly: the remainder ends at 0.
void expectPath(const CFinder::CPath& path, const CTown& start, const CTown& goal, int length)
{
    EXPECT_EQ(path.Length, length);
    const CTown* town = &start;
    for (const CLane* lane : path.Edges) {
        EXPECT_EQ(&lane->Source(), town);
        EXPECT_NE(lane->Length, ImpassableEdgeLength);
        town = &lane->Target();
        length -= lane->Length;
    }
    EXPECT_EQ(town, &goal);
    EXPECT_EQ(length, 0);
}

TEST(DijkstraPathFinder, AgreesWithBellmanFord)
{
    std::mt19937 random(1);
    for (int round = 0; round < 200 && !HasFailure(); ++round) {
        CCountry country;
        std::vector<CTown*> towns(15);
        for (CTown*& town : towns)
            town = &country.AddNode();
        // From no lanes up to 99 among 15 towns: early rounds leave many towns unreachable, late
        // ones bring loops and parallel lanes.
        for (int lane = 0; lane < round / 2; ++lane) {
            CTown& source = *towns[random() % towns.size()];
            CTown& target = *towns[random() % towns.size()];
            country.AddEdge(source, target, static_cast<int>(random() % 10) - 1);
        }

        const std::map<const CTown*, int> distances = runBellmanFord(country);
        CFinder finder(*towns.front());
        for (const CTown* goal : towns) {
            // One finder serves all goals and resumes where the previous goal stopped it. Each
            // path is compared as soon as its goal counts as reached, so that must not happen
            // before its length is final.
            while (!finder.IsReached(*goal) && finder.QueueSize() > 0)
                finder.ProcessNextNode();
            ASSERT_EQ(finder.IsReached(*goal), distances.contains(goal));
            if (finder.IsReached(*goal))
                expectPath(finder.GetPath(*goal), *towns.front(), *goal, distances.at(goal));
        }
    }
}

TEST(DijkstraPathFinder, KeepsTheFirstOfEqualPathsAndRefusesNegativeLengths)
{
    CCountry country;
    CTown& start = country.AddNode();
    CTown& goal = country.AddNode();
    const CLane& first = country.AddEdge(start, goal, 3);
    country.AddEdge(start, goal, 3);
    country.AddEdge(goal, start, -2);

    CFinder finder(start);
    EXPECT_THROW(finder.GetPath(goal), Korv::CInternalError);
    finder.ProcessNextNode();
    EXPECT_THAT(finder.GetPath(goal).Edges, testing::ElementsAre(&first));
    // The next step comes to the goal, whose lane of length -2 is refused.
    EXPECT_THROW(finder.ProcessNextNode(), Korv::CInternalError);
}

} // namespace
} // namespace Pagora
