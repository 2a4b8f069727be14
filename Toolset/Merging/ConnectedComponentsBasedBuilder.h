// Merging by groups: neighbours that fit together are linked, and each linked group is then judged as a whole.
#pragma once

#include "Toolset/Merging/MergeableObjectsContainer.h"
#include "Toolset/Structures/GraphConnectedComponentsFinder.h"

#include <span>
#include <unordered_map>

namespace Pagora {

// Once `minQuality` is out of reach, any value below it will do.
template<class T>
class IConnectedComponentsBasedMergeQualityCalculator {
public:
    virtual ~IConnectedComponentsBasedMergeQualityCalculator() = default;

    // Of linking two neighbours.
    virtual CQuality CalculateQuality(const T& first, const T& second, CQuality minQuality) = 0;
    // Of merging two or more linked objects into one.
    virtual CQuality CalculateComponentQuality(std::span<const T* const> objects, CQuality minQuality) = 0;
};

// A group becomes one object or stays as it is; no part of a rejected group is merged.
template<class T>
class CConnectedComponentsBasedBuilder {
public:
    // Pairs and groups must be better than the minimal quality; to equal it is not enough.
    explicit CConnectedComponentsBasedBuilder(
        IConnectedComponentsBasedMergeQualityCalculator<T>& calculator, CQuality minQuality = DefaultMinMergeQuality) :
        calculator(calculator),
        minQuality(minQuality)
    {}

    // Leaves the result in the container.
    void Build(IMergeableObjectsContainer<T>& container)
    {
        CSimpleGraph<CGraphNode> graph = createGraph(container);
        for (const std::vector<CGraphNode*>& component : CGraphConnectedComponentsFinder(graph).FindComponents()) {
            if (component.size() >= 2)
                mergeIfAccepted(component, container);
        }
    }

private:
    struct CGraphNode : CSimpleGraphNode<CGraphNode> {
        const Korv::CPtr<T> Object;

        explicit CGraphNode(Korv::CPtr<T> object) : Object(std::move(object)) {}
    };

    IConnectedComponentsBasedMergeQualityCalculator<T>& calculator;
    const CQuality minQuality;

    // Each pair is scored once, from the object that comes first in the container.
    CSimpleGraph<CGraphNode> createGraph(const IMergeableObjectsContainer<T>& container)
    {
        CSimpleGraph<CGraphNode> graph;
        std::unordered_map<const T*, CGraphNode*> unfinished;
        for (const Korv::CPtr<T>& object : container.GetObjects())
            unfinished.emplace(object, &graph.AddNode(object));

        for (CGraphNode& node : graph.Nodes()) {
            for (const Korv::CPtr<T>& neighbour : container.GetNeighbours(*node.Object)) {
                const auto later = unfinished.find(neighbour);
                if (later != unfinished.end()
                    && calculator.CalculateQuality(*node.Object, *neighbour, minQuality) > minQuality)
                    graph.AddEdge(node, *later->second);
            }
            unfinished.erase(node.Object);
        }
        return graph;
    }

    void mergeIfAccepted(const std::vector<CGraphNode*>& component, IMergeableObjectsContainer<T>& container)
    {
        std::vector<const T*> objects;
        for (const CGraphNode* node : component)
            objects.push_back(node->Object);
        if (calculator.CalculateComponentQuality(objects, minQuality) <= minQuality)
            return;
        const T* merged = objects.front();
        for (const T* object : std::span(objects).subspan(1))
            merged = &container.MergeObjects(*merged, *object);
    }
};

} // namespace Pagora
