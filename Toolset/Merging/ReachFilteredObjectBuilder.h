// The walk of CAbstractObjectBuilder, with the same merges in the same order, that keeps the keys and the extents along
// of the nodes in flat arrays. A scan then passes a node that is out of reach at the cost of a few comparisons, without
// touching the node or asking the builder, which matters where a scan meets the rest of a row or every row of a column.
//
// A builder states its scans through keys across: the forward scan goes on while ForwardKey (next) is below
// ForwardBound (current), the backward scan while BackwardKey (previous) is above BackwardBound (current). The forward
// key depends only on where a node begins across, and grows with it. A builder also gives every node a reach along:
// two nodes whose gap along is wider than both their reaches must never merge, and TryMerge must refuse them without
// changing anything, for these are the pairs that the scans pass by. The walk reads the backward key and the reach of a
// node again only when the node survives a merge, so both may depend on nothing that changes otherwise. PrepareObjects
// must sort the list by where the nodes begin across, and TryMerge must leave the survivor in the current node, either
// where it was or in the place of the node that it absorbed.
#pragma once

#include "Inc/SRect.h"
#include "Toolset/Merging/AbstractObjectBuilder.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace Pagora {

template<class Node, class List = Korv::CList<Node>>
class CReachFilteredObjectBuilder : public CAbstractObjectBuilder<Node, List> {
public:
    explicit CReachFilteredObjectBuilder(TOrientation orientation) : orientation(orientation) {}

    // Changes the list in place, exactly as the plain walk of the base class would.
    void Build(List& list)
    {
        this->PrepareObjects(list);
        createSlots(list);
        for (int slot = 0; slot < std::ssize(slots); ++slot) {
            if (slots[slot] == nullptr || !this->IsMergeCandidate(*slots[slot]))
                continue;
            do {
                while (mergeWithNextNodes(slot)) {
                }
            } while (mergeWithPreviousNodes(slot));
        }
        slots.clear();
    }

protected:
    virtual int64_t ForwardKey(const Node& next) const = 0;
    virtual int64_t ForwardBound(const Node& current) const = 0;
    virtual int64_t BackwardKey(const Node& previous) const = 0;
    virtual int64_t BackwardBound(const Node& current) const = 0;
    // Never negative.
    virtual int MergeReach(const Node& node) const = 0;

    bool IsNextInRange(const Node& current, const Node& next) const final
    {
        return ForwardKey(next) < ForwardBound(current);
    }
    bool IsOverlapPossible(const Node& current, const Node& previous) const final
    {
        return BackwardKey(previous) > BackwardBound(current);
    }

private:
    // Where a node lies along, and how far it reaches.
    struct CPlace {
        CInterval Along;
        int Reach;
    };
    // A place that is out of the reach of every node, for absorbed ones.
    static constexpr CPlace Nowhere{{std::numeric_limits<int>::max() / 4, std::numeric_limits<int>::min() / 4}, -1};

    TOrientation orientation;
    // The list in its order. A node keeps its slot until it is absorbed; a node that moves takes the slot of the one
    // it absorbs. So the order of the slots is the order of the list, and the slots stay sorted across.
    std::vector<Node*> slots;
    std::vector<int> acrossBegins;
    // The forward keys never change, since a slot keeps where its node begins across. No scan visits a freed slot; it
    // is put out of every reach all the same, so that one that did would pass it by.
    std::vector<int64_t> forwardKeys;
    std::vector<int64_t> backwardKeys;
    std::vector<CPlace> places;
    // The slots of the nodes that are still there, linked both ways, so that a scan steps over the absorbed ones. A
    // freed slot keeps its links as they were when it was freed, which is all that a scan that has just freed it needs.
    std::vector<int> nextSlots;
    std::vector<int> previousSlots;

    // Longer than any gap between 16-bit coordinates, and far short of the gap to nowhere.
    static constexpr int UnlimitedReach = 1 << 17;

    CPlace placeOf(const Node& node) const
    {
        return {node.Rect().Along(orientation), std::min(MergeReach(node), UnlimitedReach)};
    }

    static bool isWithinReach(const CPlace& first, const CPlace& second)
    {
        return -SignedOverlap(first.Along, second.Along) <= std::max(first.Reach, second.Reach);
    }

    void createSlots(List& list)
    {
        slots.clear();
        acrossBegins.clear();
        forwardKeys.clear();
        backwardKeys.clear();
        places.clear();
        nextSlots.clear();
        previousSlots.clear();
        const size_t count = list.Count();
        slots.reserve(count);
        acrossBegins.reserve(count);
        forwardKeys.reserve(count);
        backwardKeys.reserve(count);
        places.reserve(count);
        nextSlots.reserve(count);
        previousSlots.reserve(count);
        for (Node& node : list) {
            const int acrossBegin = node.Rect().Across(orientation).Begin;
            Korv::Assert(acrossBegins.empty() || acrossBegins.back() <= acrossBegin);
            slots.push_back(&node);
            acrossBegins.push_back(acrossBegin);
            forwardKeys.push_back(ForwardKey(node));
            backwardKeys.push_back(BackwardKey(node));
            places.push_back(placeOf(node));
            nextSlots.push_back(std::ssize(slots));
            previousSlots.push_back(std::ssize(slots) - 2);
        }
    }

    void freeSlot(int slot)
    {
        slots[slot] = nullptr;
        backwardKeys[slot] = std::numeric_limits<int64_t>::max();
        places[slot] = Nowhere;
        const int next = nextSlots[slot];
        const int previous = previousSlots[slot];
        if (previous >= 0)
            nextSlots[previous] = next;
        if (next < std::ssize(slots))
            previousSlots[next] = previous;
    }

    // Tries a node on the current one. After a merge `current` is the survivor's slot.
    bool tryMerge(int& current, int partner)
    {
        Node* survivor = slots[current];
        Node& other = *slots[partner];
        const Node* otherPrevious = other.Prev();
        if (!this->TryMerge(survivor, other))
            return false;
        Korv::Assert(survivor == slots[current]);
        // Either the survivor stood still, or it moved just before the absorbed node and took its place. One that stood
        // just after the absorbed node takes its slot too, which is as good: no node lies between the two slots, and
        // both begin at the same place across.
        freeSlot(survivor->Prev() == otherPrevious ? std::exchange(current, partner) : partner);
        slots[current] = survivor;
        Korv::Assert(acrossBegins[current] == survivor->Rect().Across(orientation).Begin);
        backwardKeys[current] = BackwardKey(*survivor);
        places[current] = placeOf(*survivor);
        return true;
    }

    bool mergeWithNextNodes(int& current)
    {
        bool hasMerged = false;
        for (std::optional<int> position = current; (position = findNextMerge(current, *position));)
            hasMerged = true;
        return hasMerged;
    }

    bool mergeWithPreviousNodes(int& current)
    {
        bool hasMerged = false;
        for (std::optional<int> position = current; (position = findPreviousMerge(current, *position));)
            hasMerged = true;
        return hasMerged;
    }

    // Scans forward from the position to the first merge, and tells where that was; nothing when the scan ends.
    std::optional<int> findNextMerge(int& current, int position)
    {
        const int64_t bound = ForwardBound(*slots[current]);
        const CPlace place = places[current];
        const int count = static_cast<int>(slots.size());
        for (int slot = position; (slot = nextWithinReach(place, bound, nextSlots[slot], count)) < count;) {
            if (tryMerge(current, slot))
                return slot;
        }
        return std::nullopt;
    }

    std::optional<int> findPreviousMerge(int& current, int position)
    {
        const int64_t bound = BackwardBound(*slots[current]);
        const CPlace place = places[current];
        for (int slot = position; (slot = previousWithinReach(place, bound, previousSlots[slot])) >= 0;) {
            if (tryMerge(current, slot))
                return slot;
        }
        return std::nullopt;
    }

    // The first live slot from this one on that the forward scan reaches and that is within reach of the place; the
    // count when the scan ends before. These tight loops are where a scan spends its time, so they read the arrays
    // alone.
    int nextWithinReach(const CPlace& place, int64_t bound, int slot, int count) const
    {
        const int64_t* const keys = forwardKeys.data();
        const CPlace* const others = places.data();
        const int* const next = nextSlots.data();
        for (; slot < count && keys[slot] < bound; slot = next[slot]) {
            if (isWithinReach(place, others[slot]))
                return slot;
        }
        return count;
    }

    // The same backward from this slot; -1 when the scan ends before.
    int previousWithinReach(const CPlace& place, int64_t bound, int slot) const
    {
        const int64_t* const keys = backwardKeys.data();
        const CPlace* const others = places.data();
        const int* const previous = previousSlots.data();
        for (; slot >= 0 && keys[slot] > bound; slot = previous[slot]) {
            if (isWithinReach(place, others[slot]))
                return slot;
        }
        return -1;
    }
};

} // namespace Pagora
