// What the containers of mergeable objects have in common.
#pragma once

#include "Platform/Korv/List.h"
#include "Toolset/Merging/MergeableObjectsContainer.h"
#include "Toolset/Structures/FlatHashMap.h"

namespace Pagora {

// Keeps the objects in order, each in a node with the links from which the derived container tells its neighbours.
template<class T, class TNode>
class CMergeableObjectsList : public IMergeableObjectsContainer<T> {
public:
    T* GetFirstObject() const final { return objectOf(nodes.First()); }
    T* GetNextObject(const T& object) const final { return objectOf(FindNode(object).Next()); }
    bool Contains(const T& object) const final { return nodeByObject.Find(&object) != nullptr; }

protected:
    // The creator must outlive the container, and so must the manager of the nodes. Without one, nodes come from the
    // manager that is current when each is made.
    explicit CMergeableObjectsList(IMergedObjectCreator<T>& creator, Korv::IMemoryManager* nodeMemory = nullptr) :
        creator(creator), nodeMemory(nodeMemory)
    {}

    Korv::CList<TNode>& Nodes() { return nodes; }

    TNode& FindNode(const T& object) const
    {
        TNode* const* found = nodeByObject.Find(&object);
        Korv::Assert(found != nullptr);
        return **found;
    }

    TNode& AddNode(Korv::CPtr<T> object)
    {
        Korv::Assert(object != nullptr && nodeByObject.Find(object) == nullptr);
        TNode& node =
            *nodes.AddLast(std::unique_ptr<TNode>(nodeMemory != nullptr ? new (*nodeMemory) TNode() : new TNode()));
        node.Object = std::move(object);
        nodeByObject[node.Object] = &node;
        return node;
    }

    // The nodes of the two parts stay until the caller deletes them.
    TNode& AddMergedNode(const TNode& first, const TNode& second)
    {
        Korv::Assert(&first != &second);
        return AddNode(creator.CreateMergedObject(*first.Object, *second.Object));
    }

    void DeleteNode(TNode& node)
    {
        nodeByObject.Erase(node.Object);
        delete &node;
    }

private:
    IMergedObjectCreator<T>& creator;
    Korv::IMemoryManager* nodeMemory;
    Korv::CList<TNode> nodes;
    CFlatHashMap<const T*, TNode*, CAddressHash> nodeByObject;

    static T* objectOf(const TNode* node) { return node != nullptr ? node->Object.Get() : nullptr; }
};

} // namespace Pagora
