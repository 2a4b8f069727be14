#pragma once

#include "Toolset/Structures/SimpleGraph.h"

#include <vector>

namespace Pagora {

// Splits a graph into the sets of nodes that a walk in the given direction reaches.
template<class Node, class Edge>
class CGraphConnectedComponentsFinder {
public:
    explicit CGraphConnectedComponentsFinder(
        CSimpleGraph<Node, Edge>& graph, TWalkDirection direction = TWalkDirection::Both) :
        graph(graph),
        direction(direction)
    {}

    // The components come in the order of their first nodes in the graph, and their nodes in the order of the walk.
    std::vector<std::vector<Node*>> FindComponents() const
    {
        std::vector<std::vector<Node*>> components;
        typename CSimpleGraph<Node, Edge>::CNodeSet visited;
        for (Node& node : graph.Nodes()) {
            if (!visited.contains(&node))
                components.push_back(graph.Traverse(node, direction, visited));
        }
        return components;
    }

private:
    CSimpleGraph<Node, Edge>& graph;
    const TWalkDirection direction;
};

} // namespace Pagora
