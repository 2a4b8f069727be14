// Mergeable objects whose neighbours are the objects next to them, however far away.
#pragma once

#include "Platform/Objects/RectangularObject.h"
#include "Toolset/Geometry/DelaunayTriangulation.h"
#include "Toolset/Merging/MergeableObjectsList.h"
#include "Toolset/Structures/FlatHashMap.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <tuple>
#include <utility>
#include <vector>

namespace Pagora {

// The approximation policy that represents an object by the centre of its rectangle.
struct CRectangularAreaApproximatorByCenter {
    static std::array<CSPoint, 1> GetApproximationPoints(const CRectangularArea& area)
    {
        return {area.Rect().Center()};
    }
};

namespace DelaunayContainerPrivate {

// The vertices are few and fixed in number, so they live in the node itself.
template<class T, size_t PointCount>
struct CConnectedMergeableObject : Korv::CListNode<CConnectedMergeableObject<T, PointCount>> {
    Korv::CPtr<T> Object;
    // The neighbour query that last listed this node: a query lists each node once, without searching its answer.
    mutable std::uint64_t ListedBy = 0;

    // One for each approximation point, so a vertex may stand here twice.
    std::span<CDelaunayTriangulationVertex* const> Vertices() const { return {vertices.data(), vertexCount}; }
    void AddVertex(CDelaunayTriangulationVertex& vertex)
    {
        Korv::Assert(vertexCount < PointCount);
        vertices[vertexCount++] = &vertex;
    }

private:
    std::array<CDelaunayTriangulationVertex*, PointCount> vertices{};
    size_t vertexCount = 0;
};

// The nodes that stand at each point, in the order in which they came. Every neighbour query looks up the points of
// a vertex and of all that it is joined to. In the usual case one node stands at a point, and the entry of the point
// is that node alone: a page of noise has a hundred thousand points, and the table twice as many slots.
template<class Node>
class CNodesByPoint {
public:
    void Add(CSPoint point, Node* node)
    {
        Node*& first = firsts[point];
        if (first == nullptr)
            first = node;
        else
            others[point].push_back(node);
    }

    // Removes the first entry of the node under the point, which must be there.
    void Remove(CSPoint point, const Node* node)
    {
        Node*& first = Korv::NotNull(firsts.Find(point));
        std::vector<Node*>* const rest = findOthers(point);
        if (first != node) {
            Korv::Assert(rest != nullptr);
            const auto found = std::find(rest->begin(), rest->end(), node);
            Korv::Assert(found != rest->end());
            rest->erase(found);
        } else if (rest == nullptr) {
            firsts.Erase(point);
            return;
        } else {
            first = rest->front();
            rest->erase(rest->begin());
        }
        if (rest->empty())
            others.Erase(point);
    }

    // Calls `visit(node)` for each node at the point, which must have one.
    template<class Visitor>
    void ForEachAt(CSPoint point, Visitor&& visit) const
    {
        visit(Korv::NotNull(firsts.Find(point)));
        if (const std::vector<Node*>* rest = findOthers(point)) {
            for (Node* other : *rest)
                visit(other);
        }
    }

private:
    struct CPointHash {
        std::uint64_t operator()(CSPoint point) const noexcept
        {
            return static_cast<std::uint16_t>(point.X) | std::uint64_t{static_cast<std::uint16_t>(point.Y)} << 16;
        }
    };

    CFlatHashMap<CSPoint, Node*, CPointHash> firsts;
    // The nodes after the first, at the few points that several share.
    CFlatHashMap<CSPoint, std::vector<Node*>, CPointHash> others;

    std::vector<Node*>* findOthers(CSPoint point) { return others.Count() > 0 ? others.Find(point) : nullptr; }
    const std::vector<Node*>* findOthers(CSPoint point) const
    {
        return others.Count() > 0 ? others.Find(point) : nullptr;
    }
};

// The number of points that the approximation gives every object: the size of the std::array that it returns.
template<class T, class Approximator>
constexpr size_t PointCountOf =
    std::tuple_size_v<decltype(Approximator::GetApproximationPoints(std::declval<const T&>()))>;

template<class T, class Approximator>
using CNodeOf = CConnectedMergeableObject<T, PointCountOf<T, Approximator>>;

} // namespace DelaunayContainerPrivate

// `Approximator::GetApproximationPoints(object)` returns a std::array of the one or more points that represent an
// object, all in the triangulation's valid area. Two objects are neighbours when a point of one coincides with a point
// of the other, or a Delaunay edge joins the two. Neighbour queries mark the nodes, so one thread at a time asks them.
template<class T, class Approximator = CRectangularAreaApproximatorByCenter>
class CDelaunayTriangulationMergeableObjectsContainer
    : public CMergeableObjectsList<T, DelaunayContainerPrivate::CNodeOf<T, Approximator>> {
public:
    CDelaunayTriangulationMergeableObjectsContainer(
        std::span<const Korv::CPtr<T>> objects, IMergedObjectCreator<T>& creator) :
        CMergeableObjectsList<T, CNode>(creator)
    {
        std::vector<CSPoint> points;
        for (const Korv::CPtr<T>& object : objects) {
            CNode& node = this->AddNode(object);
            for (const CSPoint point : Approximator::GetApproximationPoints(*object)) {
                nodesByPoint.Add(point, &node);
                points.push_back(point);
            }
        }
        triangulation.AddPoints(points);
        for (CVertex* vertex : triangulation.GetVertices())
            nodesByPoint.ForEachAt(vertex->Point.GetPosition(), [&](CNode* node) { node->AddVertex(*vertex); });
    }

    std::vector<Korv::CPtr<T>> GetNeighbours(const T& object) const override
    {
        std::vector<Korv::CPtr<T>> neighbours;
        neighbours.reserve(UsualNeighbourCount * PointCount);
        const std::uint64_t query = ++neighbourQueries;
        const CNode& own = this->FindNode(object);
        own.ListedBy = query;
        const auto addObjectsAt = [&](const CVertex& vertex) {
            nodesByPoint.ForEachAt(vertex.Point.GetPosition(), [&](const CNode* node) {
                if (node->ListedBy != query) {
                    node->ListedBy = query;
                    neighbours.emplace_back(node->Object);
                }
            });
        };
        for (const CVertex* vertex : own.Vertices()) {
            addObjectsAt(*vertex);
            CDelaunayTriangulation::ForEachNeighbourVertex(*vertex, addObjectsAt);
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

        Korv::Assert(!larger.Vertices().empty());
        CVertex* nearby = larger.Vertices().front();
        for (const CSPoint point : Approximator::GetApproximationPoints(*merged.Object)) {
            nearby = &triangulation.AddPoint(point, nearby->IncidentFace);
            merged.AddVertex(*nearby);
            nodesByPoint.Add(point, &merged);
        }
        removeNode(larger);
        removeNode(smaller);
        return *merged.Object;
    }

private:
    using CNode = DelaunayContainerPrivate::CNodeOf<T, Approximator>;
    static constexpr size_t PointCount = DelaunayContainerPrivate::PointCountOf<T, Approximator>;
    // A point has about six Delaunay neighbours; room for a few more spares the list from growing step by step.
    static constexpr size_t UsualNeighbourCount = 8;
    using CVertex = CDelaunayTriangulationVertex;

    CDelaunayTriangulation triangulation;
    // How many neighbour queries have been answered, which marks the nodes of the present answer.
    mutable std::uint64_t neighbourQueries = 0;
    // A node stands here once for each of its approximation points.
    DelaunayContainerPrivate::CNodesByPoint<CNode> nodesByPoint;

    void removeNode(CNode& node)
    {
        for (CVertex* vertex : node.Vertices()) {
            nodesByPoint.Remove(vertex->Point.GetPosition(), &node);
            triangulation.DeletePoint(*vertex);
        }
        this->DeleteNode(node);
    }
};

} // namespace Pagora
