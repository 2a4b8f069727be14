// A splay tree of intervals, ordered by their starts, that can tell whether a range is free.
#pragma once

#include "Inc/Interval.h"
#include "Toolset/Structures/SplayTree.h"

#include <algorithm>

namespace Pagora {

template<class Node>
class CIntervalTreeNode : public CSplayTreeNode<Node> {
public:
    explicit CIntervalTreeNode(CInterval interval) : interval(interval), largestEnd(interval.End) {}

    CInterval Interval() const { return interval; }
    int GetKey() const { return interval.Begin; }
    // Over the node's whole subtree.
    int LargestEnd() const { return largestEnd; }

    // Every rotation of a splay calls this, so the end is kept in a local and stored once.
    void Update()
    {
        int end = interval.End;
        for (const CIntervalTreeNode* child : {this->Left(), this->Right()}) {
            if (child != nullptr)
                end = std::max(end, child->largestEnd);
        }
        largestEnd = end;
    }

private:
    CInterval interval;
    int largestEnd;
};

template<class Node>
class CIntervalTree : public CSplayTree<Node> {
public:
    // Some interval that shares more than an end point with the range, or null. The last node looked at becomes the
    // root.
    Node* FindIntersecting(int low, int high)
    {
        Node* node = this->Root();
        if (node == nullptr)
            return nullptr;
        const auto overlaps = [=](const Node& other) { return Overlap(other.Interval(), {low, high}) > 0; };
        while (!overlaps(*node)) {
            if (node->Left() != nullptr && low < node->Left()->LargestEnd())
                node = node->Left();
            else if (node->Right() != nullptr && node->GetKey() < high)
                node = node->Right();
            else
                break;
        }
        this->Splay(*node);
        return overlaps(*node) ? node : nullptr;
    }
};

} // namespace Pagora
