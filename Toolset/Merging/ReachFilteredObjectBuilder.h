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
// where it was or in the place of the node that it absorbed. A TryMerge that refuses must change nothing that it reads,
// but for caches of what it would compute anyway, so that it refuses the same two nodes again as long as nothing has
// merged: the walk does not ask again what it already knows.
#pragma once

#include "Inc/SRect.h"
#include "Toolset/Merging/AbstractObjectBuilder.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <vector>

namespace Pagora {

// The slots of a walk by where their nodes lie along, so that a scan meets only the few nodes near enough to be within
// reach, and not every node of the rows or columns that it passes. A slot is marked in each bucket that its extent
// touches: its place along, widened by its reach on both sides. Two nodes within reach of each other have extents that
// overlap, and so share a bucket. A slot whose extent outgrows the buckets it is marked in is marked again where it
// now reaches; where it no longer reaches, the mark stays, and the exact test of the scan passes it by. A slot whose
// extent spans too many buckets is marked in a set that every scan reads, and a scan whose own extent spans too many
// reads the slots plainly. The buckets are sets of bits, one a slot, so that a scan reads the slots of its range a
// word of 64 at a time.
class CAlongSlotIndex {
public:
    // An extent along, both ends included.
    struct CExtent {
        int First;
        int Last;
    };

    // Buckets about as wide as most extents, which a few that reach very far must not widen, and few enough for their
    // bits to stay small beside the nodes.
    void Reset(std::span<const CExtent> extents)
    {
        buckets.clear();
        wordCount = (extents.size() + WordBits - 1) / WordBits;
        wide.assign(wordCount, 0);
        if (extents.empty())
            return;
        std::vector<int64_t> widths;
        widths.reserve(extents.size());
        origin = extents.front().First;
        int last = extents.front().Last;
        for (const CExtent& extent : extents) {
            widths.push_back(int64_t{extent.Last} - extent.First + 1);
            origin = std::min(origin, extent.First);
            last = std::max(last, extent.Last);
        }
        const auto middle = widths.begin() + std::ssize(widths) / 2;
        std::nth_element(widths.begin(), middle, widths.end());
        const int64_t span = int64_t{last} - origin;
        for (shift = MinShift;
             shift < MaxShift && ((int64_t{1} << shift) < *middle || (span >> shift) >= MaxBucketCount);)
            ++shift;
        buckets.assign(static_cast<size_t>(span >> shift) + 1, std::vector<uint64_t>(wordCount, 0));
        for (int slot = 0; slot < std::ssize(extents); ++slot)
            Add(slot, extents[slot]);
    }

    // Whether a scan from this extent reads the index; one that spans many buckets is better served by a plain scan.
    bool Serves(const CExtent& extent) const
    {
        return !buckets.empty() && bucketOf(extent.Last) - bucketOf(extent.First) < MaxScannedBuckets;
    }

    void Add(int slot, const CExtent& extent)
    {
        const int first = bucketOf(extent.First);
        const int last = bucketOf(extent.Last);
        if (last - first >= MaxListedBuckets) {
            mark(wide, slot);
            return;
        }
        for (int bucket = first; bucket <= last; ++bucket)
            mark(buckets[bucket], slot);
    }

    // Calls `visit(slot)` for the slots marked where the extent reaches, among those from `begin` up to `end` (or down
    // from `end` to `begin`), both ends included, in order, until it returns true. Tells the slot where it did, or -1.
    template<bool IsUpward, class Visit>
    int Find(const CExtent& extent, int begin, int end, Visit&& visit) const
    {
        if (begin > end)
            return -1;
        const int firstBucket = bucketOf(extent.First);
        const int lastBucket = bucketOf(extent.Last);
        const auto marksIn = [&](int word) {
            uint64_t marks = wide[word];
            for (int bucket = firstBucket; bucket <= lastBucket; ++bucket)
                marks |= buckets[bucket][word];
            // Only the slots of the range.
            if (word == begin / WordBits)
                marks &= ~uint64_t{0} << (begin % WordBits);
            if (word == end / WordBits)
                marks &= ~uint64_t{0} >> (WordBits - 1 - end % WordBits);
            return marks;
        };
        const int firstWord = begin / WordBits;
        const int lastWord = end / WordBits;
        for (int step = 0; step <= lastWord - firstWord; ++step) {
            const int word = IsUpward ? firstWord + step : lastWord - step;
            for (uint64_t marks = marksIn(word); marks != 0;) {
                const int bit = IsUpward ? std::countr_zero(marks) : WordBits - 1 - std::countl_zero(marks);
                marks &= ~(uint64_t{1} << bit);
                const int slot = word * WordBits + bit;
                if (visit(slot))
                    return slot;
            }
        }
        return -1;
    }

private:
    static constexpr int WordBits = 64;
    // Buckets of 8 pixels to 32 thousand, and at most 64 of them, since each holds a bit for every slot.
    static constexpr int MinShift = 3, MaxShift = 15;
    static constexpr int64_t MaxBucketCount = 64;
    // Beyond these, marking a slot in every bucket, or reading every bucket, costs more than a set of its own, or a
    // plain scan.
    static constexpr int MaxListedBuckets = 8, MaxScannedBuckets = 8;

    int bucketOf(int position) const
    {
        const int64_t bucket = (int64_t{position} - origin) >> shift;
        return static_cast<int>(std::clamp<int64_t>(bucket, 0, std::ssize(buckets) - 1));
    }

    size_t wordCount = 0;
    int origin = 0;
    int shift = MinShift;
    std::vector<std::vector<uint64_t>> buckets;
    std::vector<uint64_t> wide;

    static void mark(std::vector<uint64_t>& bits, int slot)
    {
        bits[slot / WordBits] |= uint64_t{1} << (slot % WordBits);
    }
};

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
            CScanLimits limits = unlimited();
            do {
                while (mergeWithNextNodes(slot, limits)) {
                }
            } while (mergeWithPreviousNodes(slot, limits));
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
    CAlongSlotIndex index;

    // Where the next scans of the current node may end. A scan that merges goes on past its last merge with the node
    // as it has become, and is refused all the way. Until something merges again, the next scan in that direction
    // would be refused there again, so it ends at that merge; a merge lets both scans go the whole way again.
    struct CScanLimits {
        // A forward scan ends before this slot, a backward one after that.
        int Forward;
        int Backward;
    };

    CScanLimits unlimited() const { return {.Forward = static_cast<int>(slots.size()), .Backward = -1}; }

    // Longer than any gap between 16-bit coordinates, and far short of the gap to nowhere.
    static constexpr int UnlimitedReach = 1 << 17;

    CPlace placeOf(const Node& node) const
    {
        return {node.Rect().Along(orientation), std::min(MergeReach(node), UnlimitedReach)};
    }

    static CAlongSlotIndex::CExtent extentOf(const CPlace& place)
    {
        return {place.Along.Begin - place.Reach, place.Along.End + place.Reach};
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
        std::vector<CAlongSlotIndex::CExtent> extents;
        extents.reserve(count);
        for (const CPlace& place : places)
            extents.push_back(extentOf(place));
        index.Reset(extents);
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
        index.Add(current, extentOf(places[current]));
        return true;
    }

    bool mergeWithNextNodes(int& current, CScanLimits& limits)
    {
        std::optional<int> lastMerge;
        for (std::optional<int> position = current; (position = findNextMerge(current, *position, limits.Forward));) {
            lastMerge = position;
            limits = unlimited();
        }
        if (lastMerge.has_value())
            limits.Forward = *lastMerge;
        return lastMerge.has_value();
    }

    bool mergeWithPreviousNodes(int& current, CScanLimits& limits)
    {
        std::optional<int> lastMerge;
        for (std::optional<int> position = current;
             (position = findPreviousMerge(current, *position, limits.Backward));) {
            lastMerge = position;
            limits = unlimited();
        }
        if (lastMerge.has_value())
            limits.Backward = *lastMerge;
        return lastMerge.has_value();
    }

    // Scans forward from the position to the first merge before the limit, and tells where that was; nothing when the
    // scan ends.
    std::optional<int> findNextMerge(int& current, int position, int limit)
    {
        const int64_t bound = ForwardBound(*slots[current]);
        const CPlace place = places[current];
        if (const CAlongSlotIndex::CExtent extent = extentOf(place); index.Serves(extent)) {
            // The keys grow with the slots, freed ones too, so the scan ends before the first slot out of range.
            const int begin = nextSlots[position];
            const auto keys = forwardKeys.begin();
            const int end = static_cast<int>(std::partition_point(keys + begin, keys + std::max(begin, limit),
                                                 [bound](int64_t key) { return key < bound; })
                - keys);
            const int found = index.Find<true>(extent, begin, end - 1, [&](int slot) {
                return slots[slot] != nullptr && isWithinReach(place, places[slot]) && tryMerge(current, slot);
            });
            return found >= 0 ? std::optional<int>(found) : std::nullopt;
        }
        for (int slot = position; (slot = nextWithinReach(place, bound, nextSlots[slot], limit)) < limit;) {
            if (tryMerge(current, slot))
                return slot;
        }
        return std::nullopt;
    }

    // The same backward, to the first merge after the limit.
    std::optional<int> findPreviousMerge(int& current, int position, int limit)
    {
        const int64_t bound = BackwardBound(*slots[current]);
        const CPlace place = places[current];
        if (const CAlongSlotIndex::CExtent extent = extentOf(place); index.Serves(extent)) {
            // The backward keys do not follow the slots: the keys alone tell where the scan ends.
            const int end = previousSlots[position];
            int begin = end;
            while (begin > limit && backwardKeys[begin] > bound)
                begin = previousSlots[begin];
            const int found = index.Find<false>(extent, std::max(begin, limit) + 1, end, [&](int slot) {
                return slots[slot] != nullptr && isWithinReach(place, places[slot]) && tryMerge(current, slot);
            });
            return found >= 0 ? std::optional<int>(found) : std::nullopt;
        }
        for (int slot = position; (slot = previousWithinReach(place, bound, previousSlots[slot], limit)) > limit;) {
            if (tryMerge(current, slot))
                return slot;
        }
        return std::nullopt;
    }

    // The first live slot from this one on, before the limit, that the forward scan reaches and that is within reach
    // of the place; the limit when the scan ends before. These tight loops are where a scan spends its time, so they
    // read the arrays alone.
    int nextWithinReach(const CPlace& place, int64_t bound, int slot, int limit) const
    {
        const int64_t* const keys = forwardKeys.data();
        const CPlace* const others = places.data();
        const int* const next = nextSlots.data();
        for (; slot < limit && keys[slot] < bound; slot = next[slot]) {
            if (isWithinReach(place, others[slot]))
                return slot;
        }
        return limit;
    }

    // The same backward from this slot, down to the limit.
    int previousWithinReach(const CPlace& place, int64_t bound, int slot, int limit) const
    {
        const int64_t* const keys = backwardKeys.data();
        const CPlace* const others = places.data();
        const int* const previous = previousSlots.data();
        for (; slot > limit && keys[slot] > bound; slot = previous[slot]) {
            if (isWithinReach(place, others[slot]))
                return slot;
        }
        return limit;
    }
};

} // namespace Pagora
