#pragma once

#include "Platform/Objects/RectangularAreasMapBody.h"

namespace Pagora {

// A spatial index of objects of one type, which derives from CRectangularArea and may be const. It owns none of them.
// An object must not move or grow while it is in the map: delete it and add it again. Every answer is in the order of
// insertion.
//
//     for (const CWordFragment* word : map.GetNearbyRectObjects(rect.Inflated(gap, 0))) ...
template<class T>
class CRectangularAreasMap {
public:
    CRectangularAreasMap() = default;
    // Takes what `AddObjects` takes.
    template<class Objects>
    requires requires(Objects& objects) { std::begin(objects); }
    explicit CRectangularAreasMap(Objects&& objects) { AddObjects(objects); }

    // Null when the list is empty.
    template<class List>
    static std::unique_ptr<CRectangularAreasMap> CreateFromList(List&& list)
    {
        auto map = std::make_unique<CRectangularAreasMap>(list);
        return map->IsEmpty() ? nullptr : std::move(map);
    }
    // Null when the objects cover nothing.
    template<class Array>
    static std::unique_ptr<CRectangularAreasMap> CreateFromArray(Array&& objects)
    {
        auto map = std::make_unique<CRectangularAreasMap>(objects);
        return map->GetObjectsRect().IsEmpty() ? nullptr : std::move(map);
    }

    void SetEstimatedObjectsCount(int count) { body.SetEstimatedObjectsCount(count); }
    void AddObject(T* object) { body.AddObject(object); }
    // A list of nodes, a container, or an array of objects or of pointers of any kind to them.
    template<class Objects>
    void AddObjects(Objects&& objects)
    {
        for (auto&& item : objects) {
            if constexpr (std::convertible_to<decltype(&item), T*>)
                AddObject(&item);
            else if constexpr (std::convertible_to<decltype(item), T*>)
                AddObject(item);
            else
                AddObject(item.operator->());
        }
    }
    template<class Other>
    void AddAllFrom(const CRectangularAreasMap<Other>& other)
    {
        SetEstimatedObjectsCount(Size() + other.Size());
        AddObjects(other.GetObjects());
    }
    // An object that is not in the map is an internal error.
    void DeleteObject(const T* object) { body.DeleteObject(object); }

    int Size() const { return body.Size(); }
    bool IsEmpty() const { return body.IsEmpty(); }
    std::vector<T*> GetObjects() const { return typed(body.GetObjects()); }
    CSRect GetObjectsRect() const { return body.GetObjectsRect(); }

    // The objects that overlap the rectangle; touching is not enough.
    std::vector<T*> GetNearbyRectObjects(const CSRect& rect) const
    {
        return typed(body.GetNearbyRectObjects(rect.ToRect()));
    }
    // The objects that overlap the rows `across` of a horizontal strip, or the columns of a vertical one.
    std::vector<T*> GetNearbyStripObjects(TOrientation orientation, CInterval across) const
    {
        return typed(body.GetNearbyRectObjects(CRectangularAreasMapBody::Strip(orientation, across)));
    }

    const CRectangularAreasMapBody& Body() const { return body; }

private:
    CRectangularAreasMapBody body;

    static std::vector<T*> typed(std::vector<const CRectangularArea*> areas)
    {
        if constexpr (std::same_as<T, const CRectangularArea>) {
            return areas;
        } else {
            std::vector<T*> objects(areas.size());
            std::transform(areas.begin(), areas.end(), objects.begin(),
                [](const CRectangularArea* area) { return const_cast<T*>(static_cast<const T*>(area)); });
            return objects;
        }
    }
};

} // namespace Pagora
