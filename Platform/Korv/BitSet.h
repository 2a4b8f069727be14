// Sets of small non-negative numbers or enumeration values, one bit each. They iterate upward, and a test outside the
// stored range gives false.
#pragma once

#include "Platform/Korv/Errors.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <span>
#include <vector>

namespace Korv {

// Entry i is the number of bits set in the byte i.
inline constexpr std::array<uint8_t, 256> BitSetElementsTable = [] {
    std::array<uint8_t, 256> table{};
    // The index is unsigned because std::popcount accepts only unsigned types. Entry 7 is 3 and
    // entry 255 is 8.
    for (unsigned i = 0; i < table.size(); ++i)
        table[i] = static_cast<uint8_t>(std::popcount(i));
    return table;
}();

namespace BitSetPrivate {

constexpr int WordBits = 32;

// All that does not depend on whether the storage grows.
template<class Element, class Storage>
class CBits {
public:
    // Holds just the set and the current member, and searches for the next one on each step.
    // Removing the current member during a loop is therefore harmless, but the set must outlive
    // the iterator.
    class CIterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Element;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = Element;

        constexpr CIterator() = default;
        constexpr CIterator(const CBits& set, int bit) : set(&set), bit(bit) {}

        constexpr Element operator*() const { return static_cast<Element>(bit); }
        constexpr CIterator& operator++()
        {
            bit = set->FindFrom(bit + 1);
            return *this;
        }
        constexpr CIterator operator++(int)
        {
            const CIterator old = *this;
            ++*this;
            return old;
        }
        // Compares positions only, so iterators are comparable only within one set. The end has
        // bit -1, which is also what FindFrom returns when no member is left.
        constexpr bool operator==(const CIterator& other) const { return bit == other.bit; }

    private:
        const CBits* set = nullptr;
        int bit = -1;
    };

    constexpr bool Has(Element element) const
    {
        // A negative element turns into a huge unsigned number here, so it fails the range test
        // like any other that is too large.
        const auto bit = static_cast<size_t>(element);
        return bit / WordBits < words.size() && (words[bit / WordBits] & maskOf(bit)) != 0;
    }
    constexpr void Reset(Element element)
    {
        // The test also guards the index, so removing something outside the storage does nothing.
        if (Has(element))
            words[static_cast<size_t>(element) / WordBits] &= ~maskOf(static_cast<size_t>(element));
    }
    // Zeroes the words but keeps their number, so a growing set stays at its size.
    constexpr void Clear() { std::fill(words.begin(), words.end(), 0u); }

    constexpr bool IsEmpty() const { return FindFrom(0) < 0; }
    constexpr int Count() const
    {
        int count = 0;
        for (const uint32_t word : words)
            count += std::popcount(word);
        return count;
    }

    // The least member that is not below the given number, or -1.
    constexpr int FindFrom(int first) const
    {
        // Hides the members below first in its own word; later words are searched whole. With
        // first = 35 the search starts in word 1 with the lowest 3 bits masked off. The number
        // must not be negative.
        uint32_t mask = ~0u << first % WordBits;
        for (size_t i = first / WordBits; i < words.size(); ++i, mask = ~0u) {
            if ((words[i] & mask) != 0)
                return static_cast<int>(i) * WordBits + std::countr_zero(words[i] & mask);
        }
        return -1;
    }

    constexpr CIterator begin() const { return {*this, FindFrom(0)}; }
    constexpr CIterator end() const { return {}; }
    // Member n is bit n % 32 of word n / 32.
    constexpr std::span<const uint32_t> Words() const { return words; }

protected:
    // The braces zero the array of a fixed set; the vector of a growing one starts empty.
    Storage words{};

    static constexpr uint32_t maskOf(size_t bit) { return 1u << bit % WordBits; }
};

} // namespace BitSetPrivate

// A set of the values below Size. Adding any other is an internal error.
template<int Size, class Element = int>
class CBitSet : public BitSetPrivate::CBits<Element, std::array<uint32_t, (Size + 31) / 32>> {
public:
    constexpr CBitSet() = default;
    constexpr CBitSet(std::initializer_list<Element> elements)
    {
        for (const Element element : elements)
            Set(element);
    }

    // Goes member by member, so the spare bits above Size in the last word stay 0. Count, equality
    // and iteration rely on that: with Size 40, filling whole words would give 64 members.
    static constexpr CBitSet Full()
    {
        CBitSet all;
        for (int bit = 0; bit < Size; ++bit)
            all.Set(static_cast<Element>(bit));
        return all;
    }

    constexpr void Set(Element element, bool isMember = true)
    {
        const auto bit = static_cast<size_t>(element);
        // The conversion to unsigned makes this catch negative values too. It applies to removal
        // as well, unlike Reset, which ignores values out of range.
        Assert(bit < Size);
        if (isMember)
            this->words[bit / BitSetPrivate::WordBits] |= this->maskOf(bit);
        else
            this->Reset(element);
    }

    // True when nothing of the other set remains after taking this one away: {1, 2, 3} includes
    // {1, 3}, and every set includes the empty one.
    constexpr bool Includes(const CBitSet& other) const { return (other - *this).IsEmpty(); }
    constexpr bool Intersects(const CBitSet& other) const { return !(other & *this).IsEmpty(); }

    constexpr CBitSet& operator|=(const CBitSet& other)
    {
        return combine(other, [](uint32_t a, uint32_t b) { return a | b; });
    }
    constexpr CBitSet& operator&=(const CBitSet& other)
    {
        return combine(other, [](uint32_t a, uint32_t b) { return a & b; });
    }
    constexpr CBitSet& operator-=(const CBitSet& other)
    {
        return combine(other, [](uint32_t a, uint32_t b) { return a & ~b; });
    }
    // The left operand is taken by value, so the compound operator changes a copy.
    friend constexpr CBitSet operator|(CBitSet a, const CBitSet& b) { return a |= b; }
    friend constexpr CBitSet operator&(CBitSet a, const CBitSet& b) { return a &= b; }
    friend constexpr CBitSet operator-(CBitSet a, const CBitSet& b) { return a -= b; }
    friend constexpr bool operator==(const CBitSet& a, const CBitSet& b) { return a.words == b.words; }

private:
    // Works on whole words; both sets have the same Size, so one index fits both. The operations
    // used give 0 for two 0 bits, which keeps the spare bits clear.
    template<class Operation>
    constexpr CBitSet& combine(const CBitSet& other, Operation operation)
    {
        for (size_t i = 0; i < this->words.size(); ++i)
            this->words[i] = operation(this->words[i], other.words[i]);
        return *this;
    }
};

// A set that grows to hold whatever is added.
class CDynamicBitSet : public BitSetPrivate::CBits<int, std::vector<uint32_t>> {
public:
    void Set(int element)
    {
        Assert(element >= 0);
        const size_t word = element / BitSetPrivate::WordBits;
        // New words are zero, so growing adds no members. Adding 70 to an empty set makes three
        // words and sets bit 6 of the last. Storage never shrinks, so equal sets may differ in the
        // length of Words.
        if (word >= words.size())
            words.resize(word + 1);
        words[word] |= maskOf(element);
    }
};

} // namespace Korv
