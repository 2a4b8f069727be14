#pragma once

#include "Platform/Korv/Array.h"
#include "Platform/Objects/RectangularAreasMap.h"

#include <algorithm>
#include <array>
#include <compare>
#include <cstdint>
#include <iterator>
#include <memory>
#include <span>
#include <vector>

namespace Pagora {

// How a page of a container grows when it is full and no room has been set aside for it.
enum class TObjectsPageKind {
    // Room for one object inside the page, then half as much again at each step: most results are small.
    Preallocated,
    // Eight places, then half as many again at each step.
    Growable
};

// The page kind of the container of each kind of object; a kind that differs says so next to its class.
template<class T>
struct CObjectsPageKindOf {
    static constexpr TObjectsPageKind Kind = TObjectsPageKind::Preallocated;
};

namespace ObjectsContainerPrivate {

// The capacity that makes room for `missing` more elements: the larger of that and a step that is `smallStep` below
// `proportionalFrom` and half the capacity from there on; never more than an int counts.
constexpr int GrownCapacity(int capacity, int missing, int smallStep, int proportionalFrom)
{
    const int64_t step = capacity >= proportionalFrom ? capacity / 2 : smallStep;
    return static_cast<int>(std::min<int64_t>(int64_t{capacity} + std::max<int64_t>(missing, step), INT32_MAX));
}

// The growth of the list of pages, and of the pages that have no room inside.
constexpr int GrownArrayCapacity(int capacity, int missing)
{
    return GrownCapacity(capacity, missing, 8, 16);
}

// References in a buffer that grows only when it is full or told to, so that its owner knows when they move.
template<class Reference, TObjectsPageKind Kind>
class CObjectsPage {
public:
    CObjectsPage() = default;
    CObjectsPage(const CObjectsPage&) = delete;
    CObjectsPage& operator=(const CObjectsPage&) = delete;
    ~CObjectsPage() { Clear(); }

    int Size() const { return size; }
    int Capacity() const { return capacity; }
    const Reference& operator[](int index) const { return data()[index]; }

    // To exactly that capacity, when it is more than the present one.
    void Reserve(int count)
    {
        if (count <= capacity)
            return;
        auto grown = std::make_unique<Reference[]>(count);
        std::move(data(), data() + size, grown.get());
        buffer = std::move(grown);
        capacity = count;
    }

    void Append(Reference reference)
    {
        if (size == capacity)
            Reserve(grownCapacity(capacity, 1));
        data()[size++] = std::move(reference);
    }

    // Last to first.
    void Clear() noexcept
    {
        while (size > 0)
            data()[--size] = nullptr;
    }

private:
    static constexpr int InPlace = Kind == TObjectsPageKind::Preallocated ? 1 : 0;

    std::array<Reference, InPlace> inPlace{};
    std::unique_ptr<Reference[]> buffer;
    int size = 0;
    int capacity = InPlace;

    Reference* data() { return buffer != nullptr ? buffer.get() : inPlace.data(); }
    const Reference* data() const { return buffer != nullptr ? buffer.get() : inPlace.data(); }

    static constexpr int grownCapacity(int capacity, int missing)
    {
        if constexpr (Kind == TObjectsPageKind::Preallocated)
            return GrownCapacity(capacity, missing, 1, 2);
        else
            return GrownArrayCapacity(capacity, missing);
    }
};

} // namespace ObjectsContainerPrivate

// References to objects in pages of `PageSize`, of which the first lies inside the container: a small result needs no
// page of its own, and a large one never moves its objects to grow. Element i is in page i / PageSize at place
// i % PageSize, and every page but the last is full.
template<class T, TObjectsPageKind Kind>
class CPagedObjectsContainer {
public:
    static constexpr int PageSize = 1024;
    using CReference = Korv::CPtr<const T>;

    class CIterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = const T*;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = const T*;

        CIterator() = default;
        CIterator(const CPagedObjectsContainer& objects, int index) : objects(&objects), index(index) {}

        const T* operator*() const { return objects->at(index); }
        const T* operator[](difference_type offset) const { return objects->at(index + static_cast<int>(offset)); }

        CIterator& operator++()
        {
            ++index;
            return *this;
        }
        CIterator operator++(int) { return {*objects, index++}; }
        CIterator& operator--()
        {
            --index;
            return *this;
        }
        CIterator operator--(int) { return {*objects, index--}; }
        CIterator& operator+=(difference_type offset)
        {
            index += static_cast<int>(offset);
            return *this;
        }
        CIterator& operator-=(difference_type offset)
        {
            index -= static_cast<int>(offset);
            return *this;
        }
        friend CIterator operator+(CIterator iterator, difference_type offset) { return iterator += offset; }
        friend CIterator operator+(difference_type offset, CIterator iterator) { return iterator += offset; }
        friend CIterator operator-(CIterator iterator, difference_type offset) { return iterator -= offset; }
        friend difference_type operator-(const CIterator& a, const CIterator& b) { return a.index - b.index; }

        bool operator==(const CIterator& other) const { return index == other.index; }
        std::strong_ordering operator<=>(const CIterator& other) const { return index <=> other.index; }

    private:
        const CPagedObjectsContainer* objects = nullptr;
        int index = 0;
    };

    CPagedObjectsContainer() = default;
    CPagedObjectsContainer(const CPagedObjectsContainer&) = delete;
    CPagedObjectsContainer& operator=(const CPagedObjectsContainer&) = delete;
    // The further pages go in order, and the one inside last.
    ~CPagedObjectsContainer()
    {
        for (std::unique_ptr<CPage>& page : furtherPages)
            page.reset();
        Korv::CPointerArray<CPage>().swap(furtherPages);
    }

    int Size() const { return PageSize * Korv::CountOf(furtherPages) + lastPage().Size(); }

    const T* GetAt(int index) const
    {
        Korv::Assert(0 <= index && index < Size());
        return at(index);
    }

    // Takes a reference; a null object takes a place too.
    void Add(CReference object)
    {
        if (lastPage().Size() == PageSize) {
            if (furtherPages.size() == furtherPages.capacity())
                furtherPages.reserve(ObjectsContainerPrivate::GrownArrayCapacity(Korv::CountOf(furtherPages), 1));
            auto page = std::make_unique<CPage>();
            page->Reserve(PageSize);
            furtherPages.push_back(std::move(page));
        }
        lastPage().Append(std::move(object));
    }

    // Room for this many objects in all. A first page that is enough is given exactly that much; beyond it the list
    // of pages is made ready and the last page gets its full size.
    void SetBufferSize(int count)
    {
        if (furtherPages.empty() && count <= PageSize) {
            firstPage.Reserve(count);
            return;
        }
        furtherPages.reserve(std::max(0, count / PageSize - 1));
        lastPage().Reserve(PageSize);
    }

    // The same objects, by identity, in the same order.
    bool IsEqual(const CPagedObjectsContainer& other) const
    {
        if (Size() != other.Size())
            return false;
        for (int i = 0; i < Size(); ++i) {
            if (at(i) != other.at(i))
                return false;
        }
        return true;
    }

    CIterator begin() const { return {*this, 0}; }
    CIterator end() const { return {*this, Size()}; }

private:
    using CPage = ObjectsContainerPrivate::CObjectsPage<CReference, Kind>;

    CPage firstPage;
    // On the ordinary heap, as every standard container is: the manager that is current when a page is added may end
    // before the container does.
    Korv::CPointerArray<CPage> furtherPages;

    CPage& lastPage() { return furtherPages.empty() ? firstPage : *furtherPages.back(); }
    const CPage& lastPage() const { return furtherPages.empty() ? firstPage : *furtherPages.back(); }

    const T* at(int index) const
    {
        const CPage& page = index < PageSize ? firstPage : *furtherPages[index / PageSize - 1];
        return page[index % PageSize];
    }
};

// A finished set of page objects of one kind, in a fixed order and with a spatial index. It is filled once and then
// only read; the objects in it do not change. Index i of the spatial index is object i.
//
//     for (const CWordFragment* word : words) ...
//     for (const CWordFragment* word : words.GetNearbyRectObjects(rect)) ...
template<class T>
class CRectangularObjectsContainer : public Korv::CFastObject {
public:
    using CObject = T;
    using CMap = CRectangularAreasMap<const T>;
    using CObjects = CPagedObjectsContainer<T, CObjectsPageKindOf<T>::Kind>;

    int Size() const { return objects.Size(); }
    bool IsEmpty() const { return Size() == 0; }
    const T* GetAt(int index) const { return objects.GetAt(index); }
    auto begin() const { return objects.begin(); }
    auto end() const { return objects.end(); }
    std::vector<const T*> GetObjects() const { return {begin(), end()}; }

    const CMap& Map() const { return map; }
    // The objects that overlap the rectangle, in the container's order; touching is not enough.
    std::vector<const T*> GetNearbyRectObjects(const CSRect& rect) const { return map.GetNearbyRectObjects(rect); }
    CSRect GetObjectsRect() const { return map.GetObjectsRect(); }

    // The same objects, by identity, in the same order.
    bool IsEqual(const CRectangularObjectsContainer& other) const { return objects.IsEqual(other.objects); }

    // Room for this many objects in all, in the array and in the index.
    void SetBufferSize(int count)
    {
        objects.SetBufferSize(count);
        map.SetEstimatedObjectsCount(count);
    }

    // Takes a reference and enters the object in the index, so its rectangle must be final.
    void Add(Korv::CPtr<const T> object)
    {
        const T* added = object;
        objects.Add(std::move(object));
        map.AddObject(added);
    }

    // The objects first and then their index, which keeps the two in step.
    void AppendAll(const CRectangularObjectsContainer& other)
    {
        const int count = other.Size();
        objects.SetBufferSize(Size() + count);
        for (int i = 0; i < count; ++i)
            objects.Add(other.objects.GetAt(i));
        map.AddAllFrom(other.map);
    }

    // Takes over the objects of a list and empties it. What they hold on the heap of the call is copied to the current
    // memory manager, so a short-lived container must take objects that are stored elsewhere with `Add` instead.
    template<class List>
    void AddFromList(List&& list)
    {
        SetBufferSize(Size() + list.Count());
        for (auto& node : list) {
            T& object = node.Object();
            if constexpr (requires { object.MovePartsToCurrentManager(); })
                object.MovePartsToCurrentManager();
            Add(&object);
        }
        list.DeleteAll();
    }

    // A new container, on the current memory manager, of the objects of a list.
    template<class List>
    static Korv::CPtr<CRectangularObjectsContainer> CreateFromList(List&& list)
    {
        auto container = Korv::MakeObject<CRectangularObjectsContainer>();
        container->AddFromList(list);
        return container;
    }

private:
    CObjects objects;
    // Destroyed first, while the objects that it refers to still live.
    CMap map;
};

} // namespace Pagora
