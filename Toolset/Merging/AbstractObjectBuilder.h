// Grows the objects of a sorted list by merging each with its neighbours in the list, until none of them fits any more.
#pragma once

#include "Platform/Korv/List.h"

#include <utility>

namespace Pagora {

template<class Node, class List = Korv::CList<Node>>
class CAbstractObjectBuilder {
public:
    virtual ~CAbstractObjectBuilder() = default;

    // Changes the list in place.
    void Build(List& list)
    {
        PrepareObjects(list);
        for (Node* current = list.First(); current != nullptr; current = current->Next()) {
            if (!IsMergeCandidate(*current))
                continue;
            do {
                while (MergeWithNextNodes(current)) {
                }
            } while (MergeWithPreviousNodes(current));
        }
    }

protected:
    // Sorts the list, so that the two range tests can end the scans early.
    virtual void PrepareObjects(List& list) = 0;
    // Whether the node starts merges. One that does not may still be absorbed.
    virtual bool IsMergeCandidate(const Node& node) const = 0;
    // If the two belong together, merges them, deletes the absorbed node and leaves `current` at the survivor, which
    // may have been moved next to the other. No third node may be deleted.
    virtual bool TryMerge(Node*& current, Node& other) = 0;
    // The forward scan stops at the first node for which this is false.
    virtual bool IsNextInRange(const Node& current, const Node& next) const = 0;
    // The backward scan stops at the first node for which this is false.
    virtual bool IsOverlapPossible(const Node& current, const Node& previous) const = 0;

    // One scan each. They tell whether anything was merged.
    bool MergeWithNextNodes(Node*& current)
    {
        bool hasMerged = false;
        for (Node* next = current->Next(); next != nullptr && IsNextInRange(*current, *next);) {
            Node* scanned = std::exchange(next, next->Next());
            hasMerged |= scanned != current && TryMerge(current, *scanned);
        }
        return hasMerged;
    }

    bool MergeWithPreviousNodes(Node*& current)
    {
        bool hasMerged = false;
        for (Node* previous = current->Prev(); previous != nullptr && IsOverlapPossible(*current, *previous);) {
            Node* scanned = std::exchange(previous, previous->Prev());
            hasMerged |= scanned != current && TryMerge(current, *scanned);
        }
        return hasMerged;
    }
};

} // namespace Pagora
