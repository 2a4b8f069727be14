// A set of non-negative indices, as the spatial index hands out the objects near a rectangle. Indices are kept in
// pages of consecutive numbers, and only a page that holds one exists, so a few indices spread over a long list cost a
// few pages. A walk in ascending order through `First` and `Next` costs one step per page and member: the set
// remembers where it found the last one.
//
//     for (int index = set.First(); index != -1; index = set.Next(index)) ...
//     for (const int index : set) ...
#pragma once

#include "Platform/Korv/BitSet.h"
#include "Platform/Korv/Errors.h"
#include "Platform/Korv/List.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <utility>

namespace Pagora {

namespace PagedBitSetPrivate {

// Entry i is the position of the lowest bit set in the byte i; 0 has none, and gets 8.
inline constexpr std::array<uint8_t, 256> LowestSetBitTable = [] {
    std::array<uint8_t, 256> table{};
    table[0] = 8;
    for (int i = 1; i < 256; ++i)
        table[i] = static_cast<uint8_t>(std::countr_zero(static_cast<unsigned>(i)));
    return table;
}();

} // namespace PagedBitSetPrivate

// Where the pages of the spatial index's sets come from. A query makes a set and drops it at once, so each thread keeps
// the pages that it has freed for its next sets, which saves a trip to the heap for each page.
class CObjectsSetPageAllocator {
public:
    // Pages up to this size.
    static constexpr size_t MaxPageSize = 64;

    static void* Alloc(size_t size);
    static void Free(void* page) noexcept;
};

// One thread walks a set at a time, since the walk moves its cursor.
template<int PageBits, class PageAllocator>
class CDynamicPagedBitSetForPg {
public:
    static constexpr int NoElement = -1;
    static constexpr int PageBytes = PageBits / 8;
    static_assert(PageBits > 0 && PageBits % 8 == 0);

    // Bit k of byte j stands for the index PageBits x (page number) + 8 j + k.
    using CMask = std::array<uint8_t, PageBytes>;

    class CIterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = int;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = int;

        CIterator() = default;
        CIterator(const CDynamicPagedBitSetForPg& set, int index) : set(&set), index(index) {}

        int operator*() const { return index; }
        CIterator& operator++()
        {
            index = set->Next(index);
            return *this;
        }
        CIterator operator++(int)
        {
            const CIterator old = *this;
            ++*this;
            return old;
        }
        bool operator==(const CIterator& other) const { return index == other.index; }

    private:
        const CDynamicPagedBitSetForPg* set = nullptr;
        int index = NoElement;
    };

    CDynamicPagedBitSetForPg() = default;
    CDynamicPagedBitSetForPg(CDynamicPagedBitSetForPg&& other) noexcept :
        pages(std::move(other.pages)), cursor(std::exchange(other.cursor, {}))
    {}
    CDynamicPagedBitSetForPg& operator=(CDynamicPagedBitSetForPg&& other) noexcept
    {
        pages = std::move(other.pages);
        cursor = std::exchange(other.cursor, {});
        return *this;
    }
    ~CDynamicPagedBitSetForPg()
    {
        pages.DeleteAll();
        cursor = {};
    }

    bool IsEmpty() const { return pages.IsEmpty(); }

    // The least member, or -1.
    int First() const
    {
        const CPage* page = pages.First();
        return page != nullptr ? firstOf(*page) : NoElement;
    }

    // The least member above the given number, or -1. The number is a member or -1, or any index in between.
    int Next(int after) const
    {
        const CPage* page = cursor.Page != nullptr && after == cursor.Index ? cursor.Page : pages.First();
        const int number = after / PageBits;
        bool isPastNumber = false;
        for (; page != nullptr; page = page->Next()) {
            if (page->Number < number) {
                // Pages are in ascending order, so none below the number comes after one that is not.
                Korv::Assert(!isPastNumber);
                continue;
            }
            isPastNumber = true;
            if (page->Number == number) {
                const int bit = FindNextInPage(page->Mask, after % PageBits);
                if (bit != NoElement)
                    return remember(*page, PageBits * number + bit);
                continue;
            }
            return remember(*page, firstOf(*page));
        }
        return NoElement;
    }

    // The number of members.
    int Size() const
    {
        int count = 0;
        for (const CPage& page : pages) {
            for (const uint8_t byte : page.Mask)
                count += Korv::BitSetElementsTable[byte];
        }
        return count;
    }

    // Quickest in ascending order, which takes the last page or a new one after it.
    void Add(int index)
    {
        Korv::Assert(index >= 0);
        const int number = index / PageBits;
        CPage* page = pages.Last();
        if (page == nullptr || page->Number < number) {
            page = pages.AddLast(new CPage(number));
        } else if (page->Number != number) {
            page = pages.First();
            while (page->Number < number)
                page = page->Next();
            if (page->Number != number)
                page = pages.InsertBefore(page, new CPage(number));
        }
        const int bit = index % PageBits;
        page->Mask[bit / 8] |= static_cast<uint8_t>(1u << bit % 8);
    }

    // The least bit of the page above the given one, or -1. From -1 on, which takes the whole page.
    static int FindNextInPage(const CMask& mask, int after)
    {
        using PagedBitSetPrivate::LowestSetBitTable;
        Korv::Assert(after >= NoElement);
        if (after >= PageBits - 1)
            return NoElement;
        const int from = after + 1;
        int byte = from / 8;
        const int rest = mask[byte] & (0xFF << from % 8) & 0xFF;
        if (rest != 0)
            return 8 * byte + LowestSetBitTable[rest];
        byte = firstNonZeroByte(mask, byte + 1);
        return byte != NoElement ? 8 * byte + LowestSetBitTable[mask[byte]] : NoElement;
    }

    CIterator begin() const { return {*this, First()}; }
    CIterator end() const { return {*this, NoElement}; }

private:
    // Never empty: a page is made for a member.
    struct CPage : Korv::CListNode<CPage> {
        int Number;
        CMask Mask{};

        explicit CPage(int number) : Number(number) {}

        static void* operator new(size_t size) { return PageAllocator::Alloc(size); }
        static void operator delete(void* page) noexcept { PageAllocator::Free(page); }
    };
    // The page of the member last returned by `Next`.
    struct CCursor {
        const CPage* Page = nullptr;
        int Index = NoElement;
    };

    Korv::CList<CPage> pages;
    mutable CCursor cursor;

    // The first byte from the given one on that has a bit set, or -1. Looked for eight bytes at a time, since the sets
    // of a query are sparse.
    static int firstNonZeroByte(const CMask& mask, int from)
    {
        static_assert(std::endian::native == std::endian::little && PageBytes % 8 == 0);
        for (int word = from / 8 * 8; word < PageBytes; word += 8) {
            uint64_t bytes = 0;
            std::memcpy(&bytes, mask.data() + word, sizeof(bytes));
            if (word < from)
                bytes &= ~uint64_t{0} << 8 * (from - word);
            if (bytes != 0)
                return word + std::countr_zero(bytes) / 8;
        }
        return NoElement;
    }

    static int firstOf(const CPage& page)
    {
        const int bit = (page.Mask[0] & 1) != 0 ? 0 : FindNextInPage(page.Mask, 0);
        return PageBits * page.Number + bit;
    }

    int remember(const CPage& page, int index) const
    {
        cursor = {&page, index};
        return index;
    }
};

} // namespace Pagora
