#pragma once

#include "Platform/Objects/RectangularAreasMap.h"

#include <span>

namespace Pagora {

// A finished set of page objects of one kind, in a fixed order and with a spatial index. It is filled once and then
// only read; the objects in it do not change.
//
//     for (const CWordFragment* word : words) ...
//     for (const CWordFragment* word : words.GetNearbyRectObjects(rect)) ...
template<class T>
class CRectangularObjectsContainer : public Korv::CFastObject {
public:
    using CObject = T;
    using CMap = CRectangularAreasMap<const T>;

    int Size() const { return static_cast<int>(objects.size()); }
    bool IsEmpty() const { return objects.empty(); }
    const T* GetAt(int index) const
    {
        Korv::Assert(0 <= index && index < Size());
        return objects[index];
    }
    auto begin() const { return objects.begin(); }
    auto end() const { return objects.end(); }
    std::vector<const T*> GetObjects() const { return {objects.begin(), objects.end()}; }

    const CMap& Map() const { return map; }
    // The objects that overlap the rectangle, in the container's order; touching is not enough.
    std::vector<const T*> GetNearbyRectObjects(const CSRect& rect) const { return map.GetNearbyRectObjects(rect); }
    CSRect GetObjectsRect() const { return map.GetObjectsRect(); }

    // The same objects, by identity, in the same order.
    bool IsEqual(const CRectangularObjectsContainer& other) const { return objects == other.objects; }

    void SetBufferSize(int count)
    {
        objects.reserve(count);
        map.SetEstimatedObjectsCount(count);
    }

    // Takes a reference and enters the object in the index, so its rectangle must be final.
    void Add(Korv::CPtr<const T> object)
    {
        objects.push_back(std::move(object));
        map.AddObject(objects.back());
    }

    void AppendAll(const CRectangularObjectsContainer& other)
    {
        const int count = other.Size();
        SetBufferSize(Size() + count);
        for (int i = 0; i < count; ++i)
            Add(other.objects[i]);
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
    std::vector<Korv::CPtr<const T>> objects;
    CMap map;
};

} // namespace Pagora
