/*
 * Checks the splay tree through an interval tree, whose nodes also keep the largest interval end
 * of their subtree. Random insertions and removals are followed by linear scans that verify order,
 * links, searches and largest ends. A separate model of the tree's shape checks splaying link by
 * link. Inserting a node and finding one both bring it to the root, so the tests follow the root
 * as well as the results.
 */
#include "Toolset/Structures/IntervalTree.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <random>

namespace Pagora {
namespace {

struct CNode : CIntervalTreeNode<CNode> {
    CNode(int begin, int end) : CIntervalTreeNode({begin, end}) {}
};

using CTree = CIntervalTree<CNode>;

// Lists the nodes from First by Next, checking Prev, Last and Count on the way; it does not change
// the tree's shape.
std::vector<CNode*> inOrder(const CTree& tree)
{
    std::vector<CNode*> nodes;
    for (CNode* node = tree.First(); node != nullptr; node = node->Next()) {
        EXPECT_EQ(node->Prev(), nodes.empty() ? nullptr : nodes.back());
        nodes.push_back(node);
    }
    EXPECT_EQ(tree.Last(), nodes.empty() ? nullptr : nodes.back());
    EXPECT_EQ(tree.Count(), std::ssize(nodes));
    return nodes;
}

// Recomputes each largest end from the leaves up. An empty subtree counts as 0, which is right
// only while no interval ends below 0. The recursion is as deep as the tree, so it suits small
// trees only.
int checkLargestEnds(const CNode* node)
{
    if (node == nullptr)
        return 0;
    const int end = std::max({node->Interval().End, checkLargestEnds(node->Left()), checkLargestEnds(node->Right())});
    EXPECT_EQ(node->LargestEnd(), end);
    return end;
}

void checkSearches(CTree& tree, int key, int high)
{
    const std::vector<CNode*> nodes = inOrder(tree);
    ASSERT_TRUE(std::is_sorted(nodes.begin(), nodes.end(), [](auto a, auto b) { return a->GetKey() < b->GetKey(); }));
    CNode* less = nullptr;
    CNode* equal = nullptr;
    CNode* greater = nullptr;
    bool isCovered = false;
    // The scan goes in key order, so less is overwritten up to the last smaller node, while equal
    // and greater keep the first one found. Among equal keys FindEqual must therefore return the
    // first in order.
    for (CNode* node : nodes) {
        if (node->GetKey() < key)
            less = node;
        else if (CNode*& first = node->GetKey() == key ? equal : greater; first == nullptr)
            first = node;
        // An empty interval, or an empty query with key equal to high, overlaps nothing.
        isCovered |= Overlap(node->Interval(), {key, high}) > 0;
    }

    for (const auto& [search, expected] :
        {std::pair(&CTree::FindGreatestLess, less), {&CTree::FindEqual, equal}, {&CTree::FindLeastGreater, greater}}) {
        // Read anew for each search, since a successful one moves its result to the root. A search
        // that finds nothing must leave the root alone.
        const CNode* oldRoot = tree.Root();
        EXPECT_EQ((tree.*search)(key), expected);
        EXPECT_EQ(tree.Root(), expected != nullptr ? expected : oldRoot);
    }
    // Several nodes may intersect and any of them will do, so only whether one is found is
    // compared.
    EXPECT_EQ(tree.FindIntersecting(key, high) != nullptr, isCovered);
    EXPECT_EQ(inOrder(tree), nodes);
}

TEST(SplayTree, AgreesWithLinearScansUnderRandomChanges)
{
    std::mt19937 random(1);
    const Korv::CBlockPool<CNode> pool;
    CTree tree;
    std::vector<CNode*> alive;
    for (int round = 0; round < 3000 && !HasFailure(); ++round) {
        // The chance of a removal is the size out of 16, which keeps the tree at 16 nodes or
        // fewer. In the last 29 rounds of each hundred a tree that is not empty always loses a
        // node, so it runs empty time and again.
        if (random() % 16 < alive.size() || (!alive.empty() && round % 100 > 70)) {
            const auto victim = alive.begin() + random() % alive.size();
            tree.Remove(**victim);
            alive.erase(victim);
        } else {
            // Few begins and lengths from 0 to 3 make equal keys and empty intervals common.
            const int begin = random() % 12;
            alive.push_back(&tree.Emplace(begin, begin + random() % 4));
            EXPECT_EQ(tree.Root(), alive.back());
        }
        const std::vector<CNode*> nodes = inOrder(tree);
        EXPECT_TRUE(std::is_permutation(alive.begin(), alive.end(), nodes.begin(), nodes.end()));
        checkLargestEnds(tree.Root());
        const int key = random() % 14;
        checkSearches(tree, key, key + random() % 3);
    }
}

// The children of each node, and the root, by which the shape of two trees can be compared.
struct CShape {
    // Index 0 is the left child and 1 the right, null where there is none.
    std::map<const CNode*, std::array<const CNode*, 2>> Children;
    const CNode* Root = nullptr;

    explicit CShape(const CTree& tree) : Root(tree.Root())
    {
        std::vector<const CNode*> pending{Root};
        while (!pending.empty()) {
            const CNode* node = pending.back();
            pending.pop_back();
            if (node != nullptr) {
                Children[node] = {node->Left(), node->Right()};
                pending.insert(pending.end(), {node->Left(), node->Right()});
            }
        }
    }

    bool operator==(const CShape&) const = default;

    // Brings the node to the root the plain way: one rotation with its parent after another.
    void RotateToRoot(const CNode* node)
    {
        while (node != Root) {
            const CNode* parent = parentOf(node);
            // Found before any link changes: once the parent hangs below the node, this search
            // would return the node itself.
            const CNode* grandparent = parentOf(parent);
            const int side = Children[parent][0] == node ? 0 : 1;
            // The node's inner subtree changes hands first, as the next line overwrites that link.
            // If 5 has the left child 3, whose right child is 4, then 4 becomes the left child of
            // 5, and 5 the right child of 3.
            Children[parent][side] = Children[node][1 - side];
            Children[node][1 - side] = parent;
            if (grandparent == nullptr)
                Root = node;
            else
                Children[grandparent][Children[grandparent][0] == parent ? 0 : 1] = node;
        }
    }

private:
    // Returns null for the root. The node given must not be null, or it would match the first
    // missing child.
    const CNode* parentOf(const CNode* node) const
    {
        for (const auto& [parent, children] : Children) {
            if (children[0] == node || children[1] == node)
                return parent;
        }
        return nullptr;
    }
};

TEST(SplayTree, SplaysToTheShapeThatRotationsGive)
{
    // Removals, which splay twice, give shapes that insertions alone do not.
    std::mt19937 random(2);
    const Korv::CBlockPool<CNode> pool;
    CTree tree;
    std::vector<CNode*> nodes;
    while (nodes.size() < 300 && !HasFailure()) {
        const int begin = random() % 40;
        nodes.push_back(&tree.Emplace(begin, begin + 1));
        if (random() % 3 == 0) {
            // Swapping a random node to the back lets it be dropped without shifting the others.
            std::swap(nodes[random() % nodes.size()], nodes.back());
            tree.Remove(*nodes.back());
            nodes.pop_back();
        }
        // The only node may just have been removed, and the remainder by a size of 0 below would
        // be undefined.
        if (nodes.empty())
            continue;
        CNode& target = *nodes[random() % nodes.size()];
        CShape expected(tree);
        expected.RotateToRoot(&target);
        // The shape wanted is that of single rotations. Bringing 1 up a left chain 3, 2, 1 must
        // leave 3 as its right child with 2 on the left of 3; the textbook double step would leave
        // 2 with 3 on its right.
        tree.Splay(target);
        EXPECT_TRUE(CShape(tree) == expected) << nodes.size();
        checkLargestEnds(tree.Root());
    }
}

TEST(SplayTree, EqualKeyLandsAfterTheOneNearestTheRoot)
{
    CTree tree;
    CNode& first = tree.Emplace(5, 6);
    CNode& second = tree.Emplace(5, 6);
    // With first at the root and second to its right, the new equal key goes right after the root
    // and so before second.
    tree.Splay(first);
    CNode& third = tree.Emplace(5, 6);
    EXPECT_EQ(inOrder(tree), (std::vector{&first, &third, &second}));
}

TEST(SplayTree, SurvivesBecomingALongChain)
{
    CTree tree;
    // Each new largest key becomes the root above the former one, so key 0 ends 499,999 links
    // down. Recursion along the chain, in the search or in the destructor, could exhaust the
    // stack.
    for (int key = 0; key < 500'000; ++key)
        tree.Emplace(key, key + 1);
    EXPECT_EQ(tree.FindEqual(0), tree.First());
}

} // namespace
} // namespace Pagora
