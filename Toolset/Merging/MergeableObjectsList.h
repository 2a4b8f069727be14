// What the containers of mergeable objects have in common.
#pragma once

#include "Platform/Korv/List.h"
#include "Toolset/Merging/MergeableObjectsContainer.h"

#include <unordered_map>

namespace Pagora {

// Keeps the objects in order, each in a node with the links from which the derived container tells its neighbours.
template<class T, class TNode>
class CMergeableObjectsList : public IMergeableObjectsContainer<T> {
public:
    T* GetFirstObject() const final { return objectOf(nodes.First()); }
    T* GetNextObject(const T& object) const final { return objectOf(FindNode(object).Next()); }

protected:
    // The creator must outlive the container.
    explicit CMergeableObjectsList(IMergedObjectCreator<T>& creator) : creator(creator) {}

    Korv::CList<TNode>& Nodes() { return nodes; }

    TNode& FindNode(const T& object) const
    {
        const auto found = nodeByObject.find(&object);
        Korv::Assert(found != nodeByObject.end());
        return *found->second;
    }

    TNode& AddNode(Korv::CPtr<T> object)
    {
        Korv::Assert(object != nullptr && !nodeByObject.contains(object));
        TNode& node = *nodes.AddLast(std::make_unique<TNode>());
        node.Object = std::move(object);
        nodeByObject.emplace(node.Object, &node);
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
        nodeByObject.erase(node.Object);
        delete &node;
    }

private:
    IMergedObjectCreator<T>& creator;
    Korv::CList<TNode> nodes;
    std::unordered_map<const T*, TNode*> nodeByObject;

    static T* objectOf(const TNode* node) { return node != nullptr ? node->Object.Get() : nullptr; }
};

} // namespace Pagora
