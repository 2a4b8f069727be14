// Mergeable objects whose neighbours are the objects within a margin around them.
#pragma once

#include "Platform/Objects/RectangularAreasMap.h"
#include "Toolset/Merging/MergeableNeighbourhoodParams.h"
#include "Toolset/Merging/MergeableObjectsList.h"

#include <algorithm>

namespace Pagora {

namespace MapContainerPrivate {

template<class T>
struct CConnectedMergeableObject : Korv::CListNode<CConnectedMergeableObject<T>> {
    Korv::CPtr<T> Object;
    // Each of them has this node among its own.
    std::vector<CConnectedMergeableObject*> Neighbours;

    bool HasNeighbour(const CConnectedMergeableObject& other) const
    {
        return std::find(Neighbours.begin(), Neighbours.end(), &other) != Neighbours.end();
    }
};

} // namespace MapContainerPrivate

// Two objects are neighbours when the rectangle of one overlaps the grown rectangle of the other. A merged object keeps
// the neighbours of both its parts, and looks for new ones from its own grown rectangle only.
//
// Add all objects, call FindAllNeighbours once, and then hand the container to a builder.
template<class T>
class CMapMergeableObjectsContainer
    : public CMergeableObjectsList<T, MapContainerPrivate::CConnectedMergeableObject<T>> {
public:
    CMapMergeableObjectsContainer(
        IMergedObjectCreator<T>& creator, const CMergeableNeighbourhoodParams& neighbourhood) :
        CMergeableObjectsList<T, CNode>(creator),
        neighbourhood(neighbourhood)
    {}

    // The object's rectangle must not change while it is in the container.
    void AddObject(Korv::CPtr<T> object)
    {
        Korv::Assert(!areNeighboursReady);
        index.AddObject(this->AddNode(std::move(object)).Object);
    }

    void FindAllNeighbours()
    {
        for (CNode& node : this->Nodes())
            connectToNeighbours(node);
        areNeighboursReady = true;
    }

    virtual CSRect GetNeighbourhoodRect(const T& object) const { return neighbourhood.ExpandRect(object.Rect()); }

    std::vector<Korv::CPtr<T>> GetNeighbours(const T& object) const override
    {
        Korv::Assert(areNeighboursReady);
        const CNode& node = this->FindNode(object);
        std::vector<Korv::CPtr<T>> neighbours;
        neighbours.reserve(node.Neighbours.size());
        for (const CNode* neighbour : node.Neighbours)
            neighbours.push_back(neighbour->Object);
        return neighbours;
    }

    T& MergeObjects(const T& first, const T& second) override
    {
        CNode& firstNode = this->FindNode(first);
        CNode& secondNode = this->FindNode(second);
        CNode& merged = this->AddMergedNode(firstNode, secondNode);
        index.AddObject(merged.Object);

        for (const CNode* part : {&firstNode, &secondNode}) {
            for (CNode* neighbour : part->Neighbours) {
                if (neighbour != &firstNode && neighbour != &secondNode)
                    connectNodes(merged, *neighbour);
            }
        }
        removeNode(firstNode);
        removeNode(secondNode);
        connectToNeighbours(merged);
        return *merged.Object;
    }

private:
    using CNode = MapContainerPrivate::CConnectedMergeableObject<T>;

    const CMergeableNeighbourhoodParams neighbourhood;
    CRectangularAreasMap<T> index;
    bool areNeighboursReady = false;

    static void connectNodes(CNode& first, CNode& second)
    {
        Korv::Assert(&first != &second);
        if (first.HasNeighbour(second)) {
            Korv::Assert(second.HasNeighbour(first));
            return;
        }
        first.Neighbours.push_back(&second);
        second.Neighbours.push_back(&first);
    }

    void connectToNeighbours(CNode& node)
    {
        for (const T* object : index.GetNearbyRectObjects(GetNeighbourhoodRect(*node.Object))) {
            if (object != node.Object)
                connectNodes(node, this->FindNode(*object));
        }
    }

    void removeNode(CNode& node)
    {
        for (CNode* neighbour : node.Neighbours) {
            Korv::Assert(neighbour != &node);
            std::erase(neighbour->Neighbours, &node);
        }
        index.DeleteObject(node.Object);
        this->DeleteNode(node);
    }
};

} // namespace Pagora
