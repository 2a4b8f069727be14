// A map for the hot lookups of the merging containers, whose keys are small: points and addresses. All entries lie in
// one flat table, so a lookup is a single probe in the usual case, where a chained table follows a pointer or two.
//
// It has no way to walk its entries, so no order ever comes from the hash of an address.
#pragma once

#include "Platform/Korv/Errors.h"

#include <bit>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace Pagora {

// `Hash()(key)` gives a 64-bit number that differs for different keys; the map mixes it itself. The slots are
// open, with linear probing.
template<class Key, class Value, class Hash>
class CFlatHashMap {
public:
    int Count() const { return count; }

    // Null when the key is not there.
    Value* Find(const Key& key)
    {
        CSlot& slot = slots[findSlot(key)];
        return slot ? &slot->second : nullptr;
    }
    const Value* Find(const Key& key) const { return const_cast<CFlatHashMap*>(this)->Find(key); }

    // A new key gets a default value.
    Value& operator[](const Key& key)
    {
        if (2 * (count + 1) > std::ssize(slots))
            grow();
        CSlot& slot = slots[findSlot(key)];
        if (!slot) {
            slot.emplace(key, Value());
            ++count;
        }
        return slot->second;
    }

    // The key must be there.
    void Erase(const Key& key)
    {
        size_t gap = findSlot(key);
        Korv::Assert(slots[gap].has_value());
        // The later slots of the probe chain move back, so that no search stops short at the gap.
        const size_t mask = slots.size() - 1;
        for (size_t index = (gap + 1) & mask; slots[index]; index = (index + 1) & mask) {
            // A slot may fill the gap unless its home lies cyclically after the gap, up to the slot itself.
            if (((index - homeOf(slots[index]->first)) & mask) >= ((index - gap) & mask)) {
                slots[gap] = std::move(slots[index]);
                gap = index;
            }
        }
        slots[gap].reset();
        --count;
    }

private:
    using CSlot = std::optional<std::pair<Key, Value>>;
    static constexpr size_t InitialSlotCount = 16;

    // A power of two, at least twice the number of entries, so that probe chains stay short.
    std::vector<CSlot> slots = std::vector<CSlot>(InitialSlotCount);
    int count = 0;

    size_t homeOf(const Key& key) const
    {
        // Multiplying spreads keys that differ in their low bits, such as neighbouring points, over the whole table;
        // the top bits of the product are the best mixed.
        constexpr std::uint64_t Spreader = 0x9E3779B97F4A7C15;
        return static_cast<size_t>((Hash()(key) * Spreader) >> (64 - std::countr_zero(slots.size())));
    }

    // The slot that holds the key, or the empty one where it would go.
    size_t findSlot(const Key& key) const
    {
        const size_t mask = slots.size() - 1;
        size_t index = homeOf(key);
        while (slots[index] && !(slots[index]->first == key))
            index = (index + 1) & mask;
        return index;
    }

    void grow()
    {
        std::vector<CSlot> old = std::exchange(slots, std::vector<CSlot>(2 * slots.size()));
        for (CSlot& slot : old) {
            if (slot)
                slots[findSlot(slot->first)] = std::move(slot);
        }
    }
};

// For maps keyed by address.
struct CAddressHash {
    std::uint64_t operator()(const void* address) const noexcept { return reinterpret_cast<std::uintptr_t>(address); }
};

} // namespace Pagora
