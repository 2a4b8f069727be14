// One interface for walking lists, arrays and hash sets, for code that cannot be a template of the container.
// Iterators own nothing.
#pragma once

#include "Platform/Korv/List.h"
#include "Platform/Korv/Map.h"

#include <span>
#include <utility>
#include <vector>

namespace Pagora {

template<class T>
class IIteratorBase {
public:
    // An internal error past the end.
    virtual void Next() = 0;
    // Null past the end.
    virtual T* Get() const = 0;

    T& GetChecked() const { return Korv::NotNull(Get()); }

protected:
    ~IIteratorBase() = default;
};

enum class TIterationOrder { Forward, Backward };

template<class Node>
class CListIterator final : public IIteratorBase<Node> {
public:
    explicit CListIterator(const Korv::CList<Node>& list, TIterationOrder order = TIterationOrder::Forward) :
        order(order), node(order == TIterationOrder::Forward ? list.First() : list.Last())
    {}

    void Next() override
    {
        const Node& current = this->GetChecked();
        node = order == TIterationOrder::Forward ? current.Next() : current.Prev();
    }
    Node* Get() const override { return node; }

private:
    TIterationOrder order;
    Node* node;
};

template<class T>
class CArrayConstIterator final : public IIteratorBase<const T> {
public:
    explicit CArrayConstIterator(std::span<const T> array, TIterationOrder order = TIterationOrder::Forward) :
        order(order), rest(array)
    {}

    void Next() override
    {
        Korv::Assert(!rest.empty());
        rest = rest.subspan(order == TIterationOrder::Forward ? 1 : 0, rest.size() - 1);
    }
    const T* Get() const override
    {
        if (rest.empty())
            return nullptr;
        return order == TIterationOrder::Forward ? &rest.front() : &rest.back();
    }

private:
    TIterationOrder order;
    std::span<const T> rest;
};

template<class T>
class CHashTableConstIterator final : public IIteratorBase<const T> {
public:
    explicit CHashTableConstIterator(const Korv::CHashSet<T>& table) : position(table.begin()), end(table.end()) {}

    void Next() override
    {
        Korv::Assert(position != end);
        ++position;
    }
    const T* Get() const override { return position != end ? &*position : nullptr; }

private:
    using CPosition = decltype(std::declval<const Korv::CHashSet<T>&>().begin());

    CPosition position;
    CPosition end;
};

// The address of every element, in order.
template<class T>
std::vector<const T*> CollectElementPointers(const std::vector<T>& array)
{
    std::vector<const T*> pointers;
    pointers.reserve(array.size());
    for (CArrayConstIterator<T> element(array); element.Get() != nullptr; element.Next())
        pointers.push_back(element.Get());
    return pointers;
}

// Fills a pair of arrays for a step that takes objects by address and records by value: the first gets the address of
// every object, in order, and the second becomes a copy of the records. The addresses may be taken as of a base class.
template<class Pointer, class Object, class Record>
void CopyArrayAndCollectPointers(std::pair<std::vector<Pointer>, std::vector<Record>>& pair,
    const std::vector<Object>& objects, const std::vector<Record>& records)
{
    // A short array grows by eight places at least, a longer one by half.
    constexpr size_t MinGrowth = 8;
    constexpr size_t ProportionalGrowthFrom = 16;

    pair.second = records;
    std::vector<Pointer>& pointers = pair.first;
    for (CArrayConstIterator<Object> object(objects); object.Get() != nullptr; object.Next()) {
        if (pointers.size() == pointers.capacity()) {
            const size_t capacity = pointers.capacity();
            pointers.reserve(capacity + (capacity < ProportionalGrowthFrom ? MinGrowth : capacity / 2));
        }
        pointers.push_back(object.Get());
    }
}

} // namespace Pagora
