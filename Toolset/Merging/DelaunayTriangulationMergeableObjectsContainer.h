// Mergeable objects whose neighbours are the objects next to them, however far away.
#pragma once

#include "Platform/Objects/RectangularObject.h"
#include "Toolset/Geometry/DelaunayTriangulation.h"
#include "Toolset/Merging/MergeableObjectsList.h"

#include <algorithm>
#include <array>
#include <span>

namespace Pagora {

// The approximation policy that represents an object by the centre of its rectangle.
struct CRectangularAreaApproximatorByCenter {
    static std::array<CSPoint, 1> GetApproximationPoints(const CRectangularArea& area)
    {
        return {area.Rect().Center()};
    }
};

namespace DelaunayContainerPrivate {

template<class T>
struct CConnectedMergeableObject : Korv::CListNode<CConnectedMergeableObject<T>> {
    Korv::CPtr<T> Object;
    // One for each approximation point, so a vertex may stand here twice.
    std::vector<CDelaunayTriangulationVertex*> Vertices;
};

} // namespace DelaunayContainerPrivate

// `Approximator::GetApproximationPoints(object)` returns an array of the one or more points that represent an object,
// all in the triangulation's valid area. Two objects are neighbours when a point of one coincides with a point of the
// other, or a Delaunay edge joins the two.
template<class T, class Approximator = CRectangularAreaApproximatorByCenter>
class CDelaunayTriangulationMergeableObjectsContainer
    : public CMergeableObjectsList<T, DelaunayContainerPrivate::CConnectedMergeableObject<T>> {
public:
    CDelaunayTriangulationMergeableObjectsContainer(
        std::span<const Korv::CPtr<T>> objects, IMergedObjectCreator<T>& creator) :
        CMergeableObjectsList<T, CNode>(creator)
    {
        std::vector<CSPoint> points;
        for (const Korv::CPtr<T>& object : objects) {
            CNode& node = this->AddNode(object);
            for (const CSPoint point : Approximator::GetApproximationPoints(*object)) {
                nodesByPoint[point].push_back(&node);
                points.push_back(point);
            }
        }
        triangulation.AddPoints(points);
        for (CVertex* vertex : triangulation.GetVertices()) {
            for (CNode* node : getNodesAt(*vertex))
                node->Vertices.push_back(vertex);
        }
    }

    std::vector<Korv::CPtr<T>> GetNeighbours(const T& object) const override
    {
        std::vector<Korv::CPtr<T>> neighbours;
        const auto addObjectsAt = [&](const CVertex& vertex) {
            for (const CNode* node : getNodesAt(vertex)) {
                T* const other = node->Object;
                if (other != &object && std::find(neighbours.begin(), neighbours.end(), other) == neighbours.end())
                    neighbours.emplace_back(other);
            }
        };
        for (const CVertex* vertex : this->FindNode(object).Vertices) {
            addObjectsAt(*vertex);
            for (const CVertex* joined : triangulation.GetNeighbourVertices(*vertex))
                addObjectsAt(*joined);
        }
        return neighbours;
    }

    // The creator gets the object of the larger rectangle first; on equal areas, the order stays.
    T& MergeObjects(const T& first, const T& second) override
    {
        const bool isSecondLarger = second.Rect().Area() > first.Rect().Area();
        CNode& larger = this->FindNode(isSecondLarger ? second : first);
        CNode& smaller = this->FindNode(isSecondLarger ? first : second);
        CNode& merged = this->AddMergedNode(larger, smaller);

        Korv::Assert(!larger.Vertices.empty());
        CVertex* nearby = larger.Vertices.front();
        for (const CSPoint point : Approximator::GetApproximationPoints(*merged.Object)) {
            nearby = &triangulation.AddPoint(point, nearby->IncidentFace);
            merged.Vertices.push_back(nearby);
            nodesByPoint[point].push_back(&merged);
        }
        removeNode(larger);
        removeNode(smaller);
        return *merged.Object;
    }

private:
    using CNode = DelaunayContainerPrivate::CConnectedMergeableObject<T>;
    using CVertex = CDelaunayTriangulationVertex;

    struct CPointHash {
        size_t operator()(CSPoint point) const noexcept { return (static_cast<size_t>(point.Y) << 16) + point.X; }
    };

    CDelaunayTriangulation triangulation;
    // A node stands here once for each of its approximation points.
    std::unordered_map<CSPoint, std::vector<CNode*>, CPointHash> nodesByPoint;

    const std::vector<CNode*>& getNodesAt(const CVertex& vertex) const
    {
        return nodesByPoint.at(vertex.Point.GetPosition());
    }

    void removeNode(CNode& node)
    {
        for (CVertex* vertex : node.Vertices) {
            const auto entry = nodesByPoint.find(vertex->Point.GetPosition());
            std::vector<CNode*>& sharers = entry->second;
            sharers.erase(std::find(sharers.begin(), sharers.end(), &node));
            if (sharers.empty())
                nodesByPoint.erase(entry);
            triangulation.DeletePoint(*vertex);
        }
        this->DeleteNode(node);
    }
};

} // namespace Pagora
