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

// The nodes that stand at each vertex, in the order in which they came. Every neighbour query looks up the nodes of
// a vertex and of all that it is joined to. In the usual case one node stands at a vertex, and a slot by the vertex's
// number holds it: a page of noise has a hundred thousand vertices, which a table from points to nodes would double in
// size.
template<class Node>
class CNodesByVertex {
public:
    // Makes room for the vertices that live now, so that adding them needs no growing step by step.
    void Reserve(size_t vertexNumberCount) { firsts.resize(std::max(firsts.size(), vertexNumberCount)); }

    void Add(const CDelaunayTriangulationVertex& vertex, Node* node)
    {
        if (vertex.Number >= firsts.size())
            firsts.resize(vertex.Number + size_t{1});
        Node*& first = firsts[vertex.Number];
        if (first == nullptr)
            first = node;
        else
            others[vertex.Point.GetPosition()].push_back(node);
    }

    // Removes the first entry of the node at the vertex, which must be there.
    void Remove(const CDelaunayTriangulationVertex& vertex, const Node* node)
    {
        Node*& first = firstAt(vertex);
        Korv::Assert(first != nullptr);
        const CSPoint point = vertex.Point.GetPosition();
        std::vector<Node*>* const rest = findOthers(point);
        if (first != node) {
            Korv::Assert(rest != nullptr);
            const auto found = std::find(rest->begin(), rest->end(), node);
            Korv::Assert(found != rest->end());
            rest->erase(found);
        } else if (rest == nullptr) {
            first = nullptr;
            return;
        } else {
            first = rest->front();
            rest->erase(rest->begin());
        }
        if (rest->empty())
            others.Erase(point);
    }

    // Calls `visit(node)` for each node at the vertex, which must have one.
    template<class Visitor>
    void ForEachAt(const CDelaunayTriangulationVertex& vertex, Visitor&& visit) const
    {
        Node* const first = firstAt(vertex);
        Korv::Assert(first != nullptr);
        visit(first);
        if (const std::vector<Node*>* rest = findOthers(vertex.Point.GetPosition())) {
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

    // The first node at each vertex by its number; null where none stands, and at the vertices at infinity.
    std::vector<Node*> firsts;
    // The nodes after the first, at the few vertices that several share.
    CFlatHashMap<CSPoint, std::vector<Node*>, CPointHash> others;

    Node*& firstAt(const CDelaunayTriangulationVertex& vertex)
    {
        Korv::Assert(vertex.Number < firsts.size());
        return firsts[vertex.Number];
    }
    Node* firstAt(const CDelaunayTriangulationVertex& vertex) const
    {
        Korv::Assert(vertex.Number < firsts.size());
        return firsts[vertex.Number];
    }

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

// A page of noise has a hundred thousand nodes, so each container takes them from blocks of its own, which spare them
// the lock and the links of the call's heap. Each container has its own, so that containers, like their
// triangulations, share nothing. It is the container's first base, so that the blocks outlive the list of nodes in the
// second.
template<class Node>
struct CNodeBlocks {
    Korv::CBlockManager NodeBlocks{Korv::CManaged::HeaderSize + sizeof(Node)};
};

} // namespace DelaunayContainerPrivate

// `Approximator::GetApproximationPoints(object)` returns a std::array of the one or more points that represent an
// object, all in the triangulation's valid area. Two objects are neighbours when a point of one coincides with a point
// of the other, or a Delaunay edge joins the two. Neighbour queries mark the nodes, so one thread at a time asks them.
template<class T, class Approximator = CRectangularAreaApproximatorByCenter>
class CDelaunayTriangulationMergeableObjectsContainer
    : private DelaunayContainerPrivate::CNodeBlocks<DelaunayContainerPrivate::CNodeOf<T, Approximator>>,
      public CMergeableObjectsList<T, DelaunayContainerPrivate::CNodeOf<T, Approximator>> {
public:
    CDelaunayTriangulationMergeableObjectsContainer(
        std::span<const Korv::CPtr<T>> objects, IMergedObjectCreator<T>& creator) :
        CMergeableObjectsList<T, CNode>(creator, &this->NodeBlocks)
    {
        // The points of each object in turn, in the order of the nodes.
        std::vector<CSPoint> points;
        points.reserve(PointCount * objects.size());
        for (const Korv::CPtr<T>& object : objects) {
            this->AddNode(object);
            for (const CSPoint point : Approximator::GetApproximationPoints(*object))
                points.push_back(point);
        }
        triangulation.AddPoints(points);
        const std::vector<CVertex*> vertices = triangulation.GetVertices();
        {
            // Equal points share a vertex, so each point finds its own among the vertices ordered by position: a
            // position in the high half of a number, the index of its vertex in the low half.
            std::vector<std::uint64_t> byPosition;
            byPosition.reserve(vertices.size());
            for (size_t index = 0; index < vertices.size(); ++index)
                byPosition.push_back(std::uint64_t{positionKey(vertices[index]->Point.GetPosition())} << 32 | index);
            std::sort(byPosition.begin(), byPosition.end());
            nodesByVertex.Reserve(triangulation.VertexNumberCount());
            CNode* node = this->Nodes().First();
            for (size_t index = 0; index < points.size(); ++index) {
                const std::uint64_t key = positionKey(points[index]);
                const auto found = std::lower_bound(byPosition.begin(), byPosition.end(), key << 32);
                Korv::Assert(found != byPosition.end() && *found >> 32 == key);
                nodesByVertex.Add(*vertices[*found & UINT32_MAX], node);
                if ((index + 1) % PointCount == 0)
                    node = node->Next();
            }
        }
        for (CVertex* vertex : vertices)
            nodesByVertex.ForEachAt(*vertex, [&](CNode* node) { node->AddVertex(*vertex); });
    }

    std::vector<Korv::CPtr<T>> GetNeighbours(const T& object) const override
    {
        std::vector<Korv::CPtr<T>> neighbours;
        neighbours.reserve(UsualNeighbourCount * PointCount);
        const std::uint64_t query = ++neighbourQueries;
        const CNode& own = this->FindNode(object);
        own.ListedBy = query;
        const auto addObjectsAt = [&](const CVertex& vertex) {
            nodesByVertex.ForEachAt(vertex, [&](const CNode* node) {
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
            nodesByVertex.Add(*nearby, &merged);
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
    DelaunayContainerPrivate::CNodesByVertex<CNode> nodesByVertex;

    // One number for each position of the triangulation's valid area.
    static std::uint32_t positionKey(CSPoint point)
    {
        return std::uint32_t{static_cast<std::uint16_t>(point.X)} << 16 | static_cast<std::uint16_t>(point.Y);
    }

    void removeNode(CNode& node)
    {
        for (CVertex* vertex : node.Vertices()) {
            nodesByVertex.Remove(*vertex, &node);
            triangulation.DeletePoint(*vertex);
        }
        this->DeleteNode(node);
    }
};

} // namespace Pagora
