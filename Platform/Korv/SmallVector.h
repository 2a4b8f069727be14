// A growing array that holds its first few elements in place and moves to the heap only when it outgrows them. It is
// for lists that are made by the thousand and mostly stay that short, such as the components of a single word, where
// the heap block of a vector would cost more than the work done with it.
//
// Elements are contiguous, and the type is default-constructed in the unused places, so it suits cheap handles.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <type_traits>
#include <utility>
#include <vector>

namespace Korv {

template<class T, std::size_t InPlace>
class CSmallVector {
    static_assert(InPlace > 0);

public:
    using value_type = T;
    using size_type = std::size_t;
    using iterator = T*;
    using const_iterator = const T*;

    CSmallVector() = default;
    CSmallVector(std::initializer_list<T> values) { append(values.begin(), values.end()); }
    CSmallVector(const CSmallVector&) = default;
    // Through a copy, since a target that has spilled keeps its heap block, which would hide elements copied in place.
    CSmallVector& operator=(const CSmallVector& other)
    {
        if (this != &other)
            *this = CSmallVector(other);
        return *this;
    }
    // The source is left empty.
    CSmallVector(CSmallVector&& other) noexcept :
        inPlace(std::move(other.inPlace)), onHeap(std::move(other.onHeap)), inPlaceCount(other.inPlaceCount)
    {
        other.clear();
    }
    CSmallVector& operator=(CSmallVector&& other) noexcept
    {
        if (this != &other) {
            inPlace = std::move(other.inPlace);
            onHeap = std::move(other.onHeap);
            inPlaceCount = other.inPlaceCount;
            other.clear();
        }
        return *this;
    }

    T* data() { return isOnHeap() ? onHeap.data() : inPlace.data(); }
    const T* data() const { return isOnHeap() ? onHeap.data() : inPlace.data(); }
    size_type size() const { return isOnHeap() ? onHeap.size() : inPlaceCount; }
    bool empty() const { return size() == 0; }

    T* begin() { return data(); }
    T* end() { return data() + size(); }
    const T* begin() const { return data(); }
    const T* end() const { return data() + size(); }
    T& operator[](size_type index) { return data()[index]; }
    const T& operator[](size_type index) const { return data()[index]; }
    T& front() { return *data(); }
    const T& front() const { return *data(); }
    T& back() { return data()[size() - 1]; }
    const T& back() const { return data()[size() - 1]; }

    template<class... Arguments>
    T& emplace_back(Arguments&&... arguments)
    {
        if (!isOnHeap()) {
            if (inPlaceCount < InPlace)
                return inPlace[inPlaceCount++] = T(std::forward<Arguments>(arguments)...);
            // Made before the move, since the arguments may name an element.
            T value(std::forward<Arguments>(arguments)...);
            moveToHeap(InPlace + 1);
            return onHeap.emplace_back(std::move(value));
        }
        return onHeap.emplace_back(std::forward<Arguments>(arguments)...);
    }
    void push_back(const T& value) { emplace_back(value); }
    void push_back(T&& value) { emplace_back(std::move(value)); }

    template<std::input_iterator Iterator>
    void append(Iterator first, Iterator last)
    {
        if constexpr (std::is_pointer_v<Iterator> && std::is_same_v<std::remove_cvref_t<decltype(*first)>, T>) {
            // A range of this vector's own elements is read by position, after all the room is made, since making
            // room moves them.
            if (first != last && isElement(first)) {
                const auto from = static_cast<size_type>(first - data());
                const auto count = static_cast<size_type>(last - first);
                reserve(size() + count);
                for (size_type index = from; index < from + count; ++index)
                    emplace_back(data()[index]);
                return;
            }
        }
        if constexpr (std::forward_iterator<Iterator>) {
            const auto total = size() + static_cast<size_type>(std::distance(first, last));
            if (total > InPlace) {
                if (!isOnHeap())
                    moveToHeap(total);
                onHeap.insert(onHeap.end(), first, last);
                return;
            }
        }
        for (; first != last; ++first)
            emplace_back(*first);
    }

    friend bool operator==(const CSmallVector& left, const CSmallVector& right)
    {
        return std::equal(left.begin(), left.end(), right.begin(), right.end());
    }

    // Room on the heap for `capacity` elements, where they do not fit in place; the elements move there at once.
    void reserve(size_type capacity)
    {
        if (capacity <= InPlace)
            return;
        if (isOnHeap())
            onHeap.reserve(capacity);
        else
            moveToHeap(capacity);
    }

    void clear()
    {
        onHeap.clear();
        for (size_type index = 0; index < inPlaceCount; ++index)
            inPlace[index] = T();
        inPlaceCount = 0;
    }

private:
    std::array<T, InPlace> inPlace{};
    // Holds all the elements once it has any room, which it has from the time they first outgrow their place.
    std::vector<T> onHeap;
    size_type inPlaceCount = 0;

    bool isOnHeap() const { return onHeap.capacity() != 0; }
    bool isElement(const T* element) const
    {
        return !std::less<const T*>()(element, begin()) && std::less<const T*>()(element, end());
    }

    void moveToHeap(size_type capacity)
    {
        onHeap.reserve(capacity);
        for (size_type index = 0; index < inPlaceCount; ++index)
            onHeap.push_back(std::exchange(inPlace[index], T()));
        inPlaceCount = 0;
    }
};

} // namespace Korv
