// Binary heaps that own their elements.
//
// These are not std::priority_queue on purpose: elements that tie leave in an order that follows from their places in
// the heap, and extraction results depend on that order, so it must not vary with the standard library. The comparer
// need not be a strict weak order either; it may answer true both ways.
#pragma once

#include "Platform/Korv/Errors.h"

#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Zintrax {

// `Comparer::Predicate(a, b)` tells whether `a` must leave the queue before `b`.
template<class T, class Comparer>
class CPointerPriorityQueue {
public:
    // The index reported for an element that has left the queue.
    static constexpr int NotQueued = -1;

    CPointerPriorityQueue() = default;
    CPointerPriorityQueue(const CPointerPriorityQueue&) = delete;
    CPointerPriorityQueue& operator=(const CPointerPriorityQueue&) = delete;
    virtual ~CPointerPriorityQueue() = default;

    int Size() const { return static_cast<int>(elements.size()); }
    bool IsEmpty() const { return elements.empty(); }
    // The element that leaves next; null when the queue is empty.
    T* Peek() const { return IsEmpty() ? nullptr : elements.front().get(); }

    void Push(std::unique_ptr<T> element)
    {
        Korv::Assert(element != nullptr);
        const int index = Size();
        elements.push_back(std::move(element));
        OnElementMoved(*elements[index], index);
        siftUp(index);
    }

    // Takes the top element out. The queue must not be empty.
    std::unique_ptr<T> Pop() { return RemoveAt(0); }

    // Takes out the element at the given place of the heap.
    std::unique_ptr<T> RemoveAt(int index)
    {
        Korv::Assert(0 <= index && index < Size());
        std::unique_ptr<T> last = std::move(elements.back());
        elements.pop_back();
        if (index == Size()) {
            OnElementMoved(*last, NotQueued);
            return last;
        }
        std::unique_ptr<T> removed = std::exchange(elements[index], std::move(last));
        OnElementMoved(*elements[index], index);
        OnElementMoved(*removed, NotQueued);
        if (!siftUp(index))
            siftDown(index);
        return removed;
    }

protected:
    // Told every change of an element's place, in the order of the moves.
    virtual void OnElementMoved(const T& /*element*/, int /*index*/) {}

private:
    // The children of the element i are 2i + 1 and 2i + 2.
    std::vector<std::unique_ptr<T>> elements;

    bool precedes(int first, int second) const { return Comparer::Predicate(*elements[first], *elements[second]); }

    // Returns whether the element has moved.
    bool siftUp(int start)
    {
        int index = start;
        while (index > 0 && precedes(index, (index - 1) / 2)) {
            const int parent = (index - 1) / 2;
            swapElements(index, parent);
            index = parent;
        }
        return index != start;
    }

    void siftDown(int index)
    {
        for (int left = 2 * index + 1; left < Size(); left = 2 * index + 1) {
            const int right = left + 1;
            const bool hasRight = right < Size();
            if (!precedes(left, index) && !(hasRight && precedes(right, index)))
                return;
            const int child = !hasRight || precedes(left, right) ? left : right;
            swapElements(index, child);
            index = child;
        }
    }

    void swapElements(int first, int second)
    {
        std::swap(elements[first], elements[second]);
        OnElementMoved(*elements[second], second);
        OnElementMoved(*elements[first], first);
    }
};

// A queue from which any element can be taken out by identity. To change the key of a queued element, change it,
// delete the element and push it again.
template<class T, class Comparer>
class CDeletionPriorityQueue : public CPointerPriorityQueue<T, Comparer> {
public:
    // The element must be in the queue.
    std::unique_ptr<T> Delete(const T& element)
    {
        const auto found = indices.find(&element);
        Korv::Assert(found != indices.end());
        std::unique_ptr<T> removed = this->RemoveAt(found->second);
        Korv::Assert(removed.get() == &element);
        return removed;
    }

protected:
    void OnElementMoved(const T& element, int index) override
    {
        if (index == this->NotQueued)
            indices.erase(&element);
        else
            indices[&element] = index;
    }

private:
    std::unordered_map<const T*, int> indices;
};

} // namespace Zintrax
