/*
 * Checks the order in which a graph is walked, how deletion unlinks nodes and edges, and that a
 * very long chain can be walked and freed. The walk helper turns a traversal into a string of node
 * names, so a test states an order as text. Most tests share a diamond of four nodes, rebuilt for
 * each.
 */
#include "Toolset/Structures/SimpleGraph.h"

#include <gtest/gtest.h>

namespace Pagora {
namespace {

struct CNode : CSimpleGraphNode<CNode> {
    char Name;
    explicit CNode(char name) : Name(name) {}
};

using CGraph = CSimpleGraph<CNode>;

// Nodes in visited are not entered, which also cuts off whatever lies behind them.
std::string walk(CNode& start, TWalkDirection direction, CGraph::CNodeSet visited = {})
{
    std::string names;
    for (const CNode* node : CGraph::Traverse(start, direction, visited))
        names += node->Name;
    return names;
}

// Two ways lead from a to d, through b and through c.
struct SimpleGraph : testing::Test {
    // Must stay ahead of the node references, as members are initialized in order of declaration
    // and those call AddNode on it.
    CGraph Graph;
    CNode& A = Graph.AddNode('a');
    CNode& B = Graph.AddNode('b');
    CNode& C = Graph.AddNode('c');
    CNode& D = Graph.AddNode('d');

    SimpleGraph()
    {
        Graph.AddEdge(A, B);
        Graph.AddEdge(A, C);
        Graph.AddEdge(B, D);
        Graph.AddEdge(C, D);
    }
};

TEST_F(SimpleGraph, WalksDepthFirstFromTheLastEdge)
{
    // The edge from a to c was added last and is followed first; d is reached through c, so b
    // finds it already visited.
    EXPECT_EQ(walk(A, TWalkDirection::Outgoing), "acdb");
    EXPECT_EQ(walk(B, TWalkDirection::Outgoing), "bd");
    EXPECT_EQ(walk(B, TWalkDirection::Incoming), "ba");
    EXPECT_EQ(walk(B, TWalkDirection::Both), "bacd");
    EXPECT_EQ(walk(B, TWalkDirection::Both, {&A, &D}), "b");
}

TEST_F(SimpleGraph, DeletingANodeOrAnEdgeUnlinksIt)
{
    // A loop stands among both the outgoing and the incoming edges of one node, so deleting the
    // node meets it twice.
    Graph.AddEdge(C, C);
    delete &C;
    EXPECT_EQ(Graph.Nodes().Count(), 3);
    EXPECT_EQ(walk(D, TWalkDirection::Both), "dba");
    delete A.OutgoingEdges().front();
    EXPECT_EQ(walk(D, TWalkDirection::Both), "db");
}

TEST(SimpleGraphMemory, LongChainIsWalkedAndFreed)
{
    // Deep enough that recursion with one call per node could exhaust the stack, in the walk or in
    // the destructor.
    constexpr size_t Length = 200'000;
    Korv::CHeapManager heap;
    heap.Create();
    {
        const Korv::CMemoryManagerSwitcher switcher(heap);
        // Declared after the switcher, the graph is destroyed before it; the blocks are counted
        // once both are gone.
        CGraph graph;
        for (CNode* last = &graph.AddNode('x'); graph.Nodes().Count() < int{Length};)
            last = &graph.AddEdge(*last, graph.AddNode('x')).Target();
        EXPECT_EQ(walk(*graph.Nodes().First(), TWalkDirection::Outgoing).size(), Length);
    }
    EXPECT_EQ(heap.LiveBlockCount(), 0u);
}

} // namespace
} // namespace Pagora
