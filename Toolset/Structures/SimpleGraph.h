// A directed graph whose nodes and edges are the client's classes:
//
//     struct CCity;
//     struct CRoad : CSimpleGraphEdge<CCity, CRoad> { int Length = 0; };
//     struct CCity : CSimpleGraphNode<CCity, CRoad> { ... };
//     CSimpleGraph<CCity, CRoad> map;
//
// Leave the edge class out where edges carry nothing. Nodes and edges keep the order in which they were added. The
// graph owns them; deleting an edge takes it out of the graph, and deleting a node takes its edges along.
#pragma once

#include "Platform/Korv/List.h"

#include <list>
#include <memory>
#include <unordered_set>
#include <vector>

namespace Pagora {

template<class Node>
class CPlainGraphEdge;
template<class Node, class Edge>
class CSimpleGraphEdge;
template<class Node, class Edge = CPlainGraphEdge<Node>>
class CSimpleGraph;

template<class Node, class Edge = CPlainGraphEdge<Node>>
class CSimpleGraphNode : public Korv::CListNode<Node> {
public:
    const std::list<Edge*>& OutgoingEdges() const { return outgoing; }
    const std::list<Edge*>& IncomingEdges() const { return incoming; }

protected:
    CSimpleGraphNode() = default;
    ~CSimpleGraphNode()
    {
        while (!outgoing.empty())
            delete outgoing.front();
        while (!incoming.empty())
            delete incoming.front();
    }

private:
    friend class CSimpleGraphEdge<Node, Edge>;

    std::list<Edge*> outgoing;
    std::list<Edge*> incoming;
};

template<class Node, class Edge>
class CSimpleGraphEdge : public Korv::CManaged {
public:
    // Known once the edge is in a graph.
    Node& Source() const { return static_cast<Node&>(Korv::NotNull(source)); }
    Node& Target() const { return static_cast<Node&>(Korv::NotNull(target)); }

protected:
    CSimpleGraphEdge() = default;
    CSimpleGraphEdge(const CSimpleGraphEdge&) = delete;
    CSimpleGraphEdge& operator=(const CSimpleGraphEdge&) = delete;
    ~CSimpleGraphEdge()
    {
        if (source != nullptr)
            source->outgoing.erase(placeInSource);
        if (target != nullptr)
            target->incoming.erase(placeInTarget);
    }

private:
    friend class CSimpleGraph<Node, Edge>;
    using CEnd = CSimpleGraphNode<Node, Edge>;

    CEnd* source = nullptr;
    CEnd* target = nullptr;
    typename std::list<Edge*>::iterator placeInSource;
    typename std::list<Edge*>::iterator placeInTarget;

    void link(CEnd& from, CEnd& to)
    {
        placeInSource = from.outgoing.insert(from.outgoing.end(), static_cast<Edge*>(this));
        source = &from;
        placeInTarget = to.incoming.insert(to.incoming.end(), static_cast<Edge*>(this));
        target = &to;
    }
};

template<class Node>
class CPlainGraphEdge final : public CSimpleGraphEdge<Node, CPlainGraphEdge<Node>> {};

enum class TWalkDirection { Outgoing, Incoming, Both };

template<class Node, class Edge>
class CSimpleGraph {
public:
    using CNodeSet = std::unordered_set<const Node*>;

    Korv::CList<Node>& Nodes() { return nodes; }
    const Korv::CList<Node>& Nodes() const { return nodes; }

    // The arguments go to the constructor of the node, and those after the two ends to that of the edge.
    template<class... Args>
    Node& AddNode(Args&&... args)
    {
        return *nodes.AddLast(std::make_unique<Node>(std::forward<Args>(args)...));
    }
    template<class... Args>
    Edge& AddEdge(Node& source, Node& target, Args&&... args)
    {
        auto edge = std::make_unique<Edge>(std::forward<Args>(args)...);
        edge->link(source, target);
        return *edge.release();
    }

    // Walks depth-first, the last edge of a node first, and never enters a visited node. Returns the nodes reached, in
    // that order, and adds them to the visited ones.
    static std::vector<Node*> Traverse(Node& start, TWalkDirection direction, CNodeSet& visited)
    {
        std::vector<Node*> reached;
        std::vector<Node*> pending{&start};
        while (!pending.empty()) {
            Node* node = pending.back();
            pending.pop_back();
            if (!visited.insert(node).second)
                continue;
            reached.push_back(node);
            if (direction != TWalkDirection::Incoming) {
                for (const Edge* edge : node->OutgoingEdges())
                    pending.push_back(&edge->Target());
            }
            if (direction != TWalkDirection::Outgoing) {
                for (const Edge* edge : node->IncomingEdges())
                    pending.push_back(&edge->Source());
            }
        }
        return reached;
    }

private:
    Korv::CList<Node> nodes;
};

} // namespace Pagora
