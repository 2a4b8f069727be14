// An intrusive, owning, doubly linked list. A node stays valid while others come and go, knows its list, and leaves
// it when it is deleted or added elsewhere.
#pragma once

#include "Platform/Korv/Errors.h"
#include "Platform/Korv/Memory.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace Korv {

template<class T>
class CList;

// The base of a node class T.
template<class T>
class CListNode : public CManaged {
public:
    T* Next() const { return static_cast<T*>(next); }
    T* Prev() const { return static_cast<T*>(prev); }
    CList<T>* List() const { return list; }

    // Takes the node out of its list, if it has one, and hands it to the caller.
    std::unique_ptr<T> Detach()
    {
        unlink();
        return std::unique_ptr<T>(static_cast<T*>(this));
    }

protected:
    CListNode() = default;
    CListNode(const CListNode&) = delete;
    CListNode& operator=(const CListNode&) = delete;
    ~CListNode() { unlink(); }

private:
    friend class CList<T>;

    CListNode* prev = nullptr;
    CListNode* next = nullptr;
    CList<T>* list = nullptr;

    void unlink() noexcept
    {
        if (list == nullptr)
            return;
        (prev != nullptr ? prev->next : list->first) = next;
        (next != nullptr ? next->prev : list->last) = prev;
        --list->count;
        prev = next = nullptr;
        list = nullptr;
    }
};

template<class T>
class CList {
public:
    // Follows the links as they are at each step, so the node it stands on must stay in the list.
    template<class Node>
    class CIterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = Node*;
        using reference = Node&;

        CIterator() = default;
        explicit CIterator(Node* node) : node(node) {}

        Node& operator*() const { return *node; }
        Node* operator->() const { return node; }
        CIterator& operator++()
        {
            node = node->Next();
            return *this;
        }
        CIterator operator++(int) { return CIterator(std::exchange(node, node->Next())); }
        bool operator==(const CIterator&) const = default;

    private:
        Node* node = nullptr;
    };

    CList() = default;
    CList(CList&& other) noexcept { Append(other); }
    CList& operator=(CList&& other) noexcept
    {
        if (this != &other) {
            DeleteAll();
            Append(other);
        }
        return *this;
    }
    ~CList() { DeleteAll(); }

    bool IsEmpty() const { return count == 0; }
    int Count() const { return count; }
    bool Has(const T* node) const { return node != nullptr && node->List() == this; }
    T* First() const { return static_cast<T*>(first); }
    T* Last() const { return static_cast<T*>(last); }

    auto begin() { return CIterator<T>(First()); }
    auto end() { return CIterator<T>(); }
    auto begin() const { return CIterator<const T>(First()); }
    auto end() const { return CIterator<const T>(); }

    // The list takes the node over, from its present list if it has one. A null position is the end.
    T* InsertBefore(T* position, T* node)
    {
        Assert(node != nullptr && (position == nullptr || Has(position)));
        if (node != position)
            link(position, node);
        return node;
    }
    T* AddFirst(T* node) { return InsertBefore(First(), node); }
    T* AddLast(T* node) { return InsertBefore(nullptr, node); }

    T* InsertBefore(T* position, std::unique_ptr<T> node)
    {
        InsertBefore(position, node.get());
        return node.release();
    }
    T* AddFirst(std::unique_ptr<T> node) { return InsertBefore(First(), std::move(node)); }
    T* AddLast(std::unique_ptr<T> node) { return InsertBefore(nullptr, std::move(node)); }

    // Moves all nodes of the other list to the end of this one.
    void Append(CList& other) noexcept
    {
        while (&other != this && other.first != nullptr)
            link(nullptr, other.first);
    }
    void Append(CList&& other) noexcept { Append(other); }

    // Moves the nodes that satisfy the predicate to the end of another list, in order.
    template<class Predicate>
    void MoveIf(CList& target, Predicate&& shouldMove)
    {
        Assert(&target != this);
        for (T* next = First(); next != nullptr;) {
            T* node = std::exchange(next, next->Next());
            if (shouldMove(*node))
                target.AddLast(node);
        }
    }

    template<class Predicate>
    void DeleteIf(Predicate&& shouldDelete)
    {
        for (T* next = First(); next != nullptr;) {
            T* node = std::exchange(next, next->Next());
            if (shouldDelete(*node))
                delete node;
        }
    }

    void DeleteAll() noexcept
    {
        while (first != nullptr)
            First()->Detach();
    }

    // Stable.
    template<class Less>
    void Sort(Less&& less)
    {
        std::vector<T*> nodes;
        nodes.reserve(count);
        for (T& node : *this)
            nodes.push_back(&node);
        std::stable_sort(nodes.begin(), nodes.end(), [&](const T* a, const T* b) { return less(*a, *b); });
        for (T* node : nodes)
            link(nullptr, node);
    }

    // Stable, by keys that are taken once for each node, which saves reaching into the nodes at every comparison.
    template<class KeyOf>
    void SortByKey(KeyOf&& keyOf)
    {
        using Key = std::invoke_result_t<KeyOf&, const T&>;
        std::vector<std::pair<Key, T*>> nodes;
        nodes.reserve(count);
        for (T& node : *this)
            nodes.emplace_back(keyOf(std::as_const(node)), &node);
        const auto byKey = [](const auto& a, const auto& b) { return a.first < b.first; };
        // Lists are often sorted already, as when a pass runs again over what an earlier one left in order.
        if (std::is_sorted(nodes.begin(), nodes.end(), byKey))
            return;
        std::stable_sort(nodes.begin(), nodes.end(), byKey);
        for (const auto& [key, node] : nodes)
            link(nullptr, node);
    }

private:
    friend class CListNode<T>;

    CListNode<T>* first = nullptr;
    CListNode<T>* last = nullptr;
    int count = 0;

    void link(CListNode<T>* position, CListNode<T>* node) noexcept
    {
        node->unlink();
        node->list = this;
        node->next = position;
        node->prev = position != nullptr ? position->prev : last;
        (node->prev != nullptr ? node->prev->next : first) = node;
        (position != nullptr ? position->prev : last) = node;
        ++count;
    }
};

} // namespace Korv
