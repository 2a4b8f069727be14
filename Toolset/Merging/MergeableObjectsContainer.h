// The framework that grows big page objects out of small ones. A container holds the objects and knows which are
// neighbours, a builder decides which neighbours to merge, and the client supplies the qualities and makes the merged
// objects. The merged type T is a CRectangularObject, usually private to the client.
#pragma once

#include "Platform/Korv/Object.h"
#include "Platform/Objects/Quality.h"

#include <vector>

namespace Pagora {

// The bar that the builders set for a merge, unless the client sets another.
inline constexpr CQuality DefaultMinMergeQuality = HalfQuality;

template<class T>
class IMergedObjectCreator {
public:
    virtual ~IMergedObjectCreator() = default;

    // A new object that stands for both.
    virtual Korv::CPtr<T> CreateMergedObject(const T& first, const T& second) = 0;
};

// The container holds a reference to each of its objects. Passing it any other object is an internal error.
template<class T>
class IMergeableObjectsContainer {
public:
    virtual ~IMergeableObjectsContainer() = default;

    // The objects come in the order in which they entered the container; null follows the last.
    virtual T* GetFirstObject() const = 0;
    virtual T* GetNextObject(const T& object) const = 0;
    // Each neighbour once, and never the object itself. The relation is symmetric.
    virtual std::vector<Korv::CPtr<T>> GetNeighbours(const T& object) const = 0;
    // Replaces two different objects by the one that the creator makes of them.
    virtual T& MergeObjects(const T& first, const T& second) = 0;
    // Whether the object is still one of the container's, and so not merged away.
    virtual bool Contains(const T& object) const = 0;

    // All objects, in order.
    std::vector<Korv::CPtr<T>> GetObjects() const
    {
        std::vector<Korv::CPtr<T>> objects;
        for (T* object = GetFirstObject(); object != nullptr; object = GetNextObject(*object))
            objects.emplace_back(object);
        return objects;
    }
};

} // namespace Pagora
