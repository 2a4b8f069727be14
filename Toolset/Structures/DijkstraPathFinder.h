// Shortest paths from one node of a directed graph. The search goes one node at a time, so that the caller can stop as
// soon as the node it needs is settled:
//
//     CDijkstraPathFinder<CCity, CRoad, CLengthInfoByMethod<&CRoad::GetLength>> finder(start);
//     while (!finder.IsReached(goal) && finder.QueueSize() > 0)
//         finder.ProcessNextNode();
#pragma once

#include "Toolset/Structures/SimpleGraph.h"
#include "Zintrax/PriorityQueue.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Pagora {

// The length of an edge that cannot be used. Any other negative length is an internal error.
inline constexpr int ImpassableEdgeLength = -1;

// Takes the length of an edge from one of its own constant methods.
template<auto Method>
struct CLengthInfoByMethod {
    static int GetLength(const auto& edge) { return (edge.*Method)(); }
};

// Of paths of equal length to a node, the one found first stays. The graph must not change during the search.
template<class Node, class Edge, class LengthInfo>
class CDijkstraPathFinder {
public:
    struct CPath {
        // From the start on.
        std::vector<const Edge*> Edges;
        int Length = 0;
    };

    explicit CDijkstraPathFinder(const Node& start) { addRecord(start, nullptr, 0); }

    // The nodes that have been seen but not settled. When there are none, nothing more can be reached.
    int QueueSize() const { return queue.Size(); }

    // Settles the nearest node of the queue, which must not be empty.
    void ProcessNextNode()
    {
        CNodeInfo& record = *finished.emplace_back(queue.Pop());
        Korv::Assert(!record.IsFinished);
        record.IsFinished = true;
        for (const Edge* edge : record.Subject->OutgoingEdges())
            relax(record, *edge);
    }

    // Whether the node's shortest path is known.
    bool IsReached(const Node& node) const
    {
        const CNodeInfo* record = findRecord(node);
        return record != nullptr && record->IsFinished;
    }

    // The best path so far to a node that has been seen; the shortest one once it is reached.
    CPath GetPath(const Node& target) const
    {
        const CNodeInfo* record = &Korv::NotNull(findRecord(target));
        CPath path{.Edges = {}, .Length = record->Distance};
        while (const Edge* edge = record->Predecessor) {
            Korv::Assert(&edge->Target() == record->Subject);
            const CNodeInfo* previous = &Korv::NotNull(findRecord(edge->Source()));
            Korv::Assert(previous->IsFinished && LengthInfo::GetLength(*edge) == record->Distance - previous->Distance);
            path.Edges.push_back(edge);
            record = previous;
        }
        std::reverse(path.Edges.begin(), path.Edges.end());
        return path;
    }

private:
    struct CNodeInfo {
        const Node* Subject;
        // The last edge of the best path so far; null for the start.
        const Edge* Predecessor;
        int Distance;
        bool IsFinished = false;
    };

    struct CNearestFirst {
        static bool Predicate(const CNodeInfo& a, const CNodeInfo& b) { return a.Distance < b.Distance; }
    };

    // Each record is owned by one of these two.
    Zintrax::CDeletionPriorityQueue<CNodeInfo, CNearestFirst> queue;
    std::vector<std::unique_ptr<CNodeInfo>> finished;
    std::unordered_map<const Node*, CNodeInfo*> records;

    CNodeInfo* findRecord(const Node& node) const
    {
        const auto found = records.find(&node);
        return found != records.end() ? found->second : nullptr;
    }

    void addRecord(const Node& node, const Edge* predecessor, int distance)
    {
        auto record = std::make_unique<CNodeInfo>(&node, predecessor, distance);
        records.emplace(&node, record.get());
        queue.Push(std::move(record));
    }

    void relax(const CNodeInfo& source, const Edge& edge)
    {
        Korv::Assert(&edge.Source() == source.Subject);
        const int length = LengthInfo::GetLength(edge);
        if (length == ImpassableEdgeLength)
            return;
        Korv::Assert(length >= 0 && std::in_range<int>(int64_t{source.Distance} + length));
        const int distance = source.Distance + length;

        CNodeInfo* const target = findRecord(edge.Target());
        if (target == nullptr) {
            addRecord(edge.Target(), &edge, distance);
        } else if (distance < target->Distance) {
            Korv::Assert(!target->IsFinished);
            target->Distance = distance;
            target->Predecessor = &edge;
            if (queue.Peek() != target)
                queue.Push(queue.Delete(*target));
        }
    }
};

} // namespace Pagora
