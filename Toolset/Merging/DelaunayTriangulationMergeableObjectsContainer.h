// Mergeable objects whose neighbours are the objects next to them, however far away.
#pragma once

#include "Platform/Objects/RectangularObject.h"
#include "Toolset/Geometry/DelaunayTriangulation.h"
#include "Toolset/Merging/MergeableObjectsList.h"

#include <algorithm>
#include <array>
#include <bit>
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
// a vertex and of all that it is joined to, so a lookup is one probe of a flat table in the usual case, where one
// node stands at a point and the list needs no memory of its own.
template<class Node>
class CNodesByPoint {
public:
    void Add(CSPoint point, Node* node)
    {
        if (2 * (count + 1) > slots.size())
            grow();
        CSlot& slot = slots[findSlot(keyOf(point))];
        if (slot.Key == EmptyKey) {
            slot.Key = keyOf(point);
            slot.First = node;
            ++count;
        } else {
            slot.Others.push_back(node);
        }
    }

    // Removes the first entry of the node under the point, which must be there.
    void Remove(CSPoint point, const Node* node)
    {
        const size_t index = findSlot(keyOf(point));
        CSlot& slot = slots[index];
        Korv::Assert(slot.Key != EmptyKey);
        if (slot.First == node) {
            if (slot.Others.empty()) {
                vacate(index);
                return;
            }
            slot.First = slot.Others.front();
            slot.Others.erase(slot.Others.begin());
            return;
        }
        const auto found = std::find(slot.Others.begin(), slot.Others.end(), node);
        Korv::Assert(found != slot.Others.end());
        slot.Others.erase(found);
    }

    // Calls `visit(node)` for each node at the point, which must have one.
    template<class Visitor>
    void ForEachAt(CSPoint point, Visitor&& visit) const
    {
        const CSlot& slot = slots[findSlot(keyOf(point))];
        Korv::Assert(slot.Key != EmptyKey);
        visit(slot.First);
        for (Node* other : slot.Others)
            visit(other);
    }

private:
    // No point of the triangulation's valid area packs into this.
    static constexpr std::uint32_t EmptyKey = UINT32_MAX;
    static constexpr size_t InitialSlotCount = 16;

    struct CSlot {
        std::uint32_t Key = EmptyKey;
        Node* First = nullptr;
        std::vector<Node*> Others;
    };

    // A power of two, at least twice the number of points held, so that probe chains stay short.
    std::vector<CSlot> slots = std::vector<CSlot>(InitialSlotCount);
    size_t count = 0;

    static std::uint32_t keyOf(CSPoint point)
    {
        return static_cast<std::uint16_t>(point.X)
            | static_cast<std::uint32_t>(static_cast<std::uint16_t>(point.Y)) << 16;
    }

    size_t homeOf(std::uint32_t key) const
    {
        // Multiplying spreads the neighbouring points of a page over the table; the top bits are the best mixed.
        constexpr std::uint64_t Spreader = 0x9E3779B97F4A7C15;
        return static_cast<size_t>((key * Spreader) >> (64 - std::countr_zero(slots.size())));
    }

    // The slot that holds the key, or the empty one where it would go.
    size_t findSlot(std::uint32_t key) const
    {
        const size_t mask = slots.size() - 1;
        size_t index = homeOf(key);
        while (slots[index].Key != key && slots[index].Key != EmptyKey)
            index = (index + 1) & mask;
        return index;
    }

    void grow()
    {
        std::vector<CSlot> old = std::exchange(slots, std::vector<CSlot>(2 * slots.size()));
        for (CSlot& slot : old) {
            if (slot.Key != EmptyKey)
                slots[findSlot(slot.Key)] = std::move(slot);
        }
    }

    // Empties the slot and moves later slots of its probe chain back, so that no search stops short at the gap.
    void vacate(size_t gap)
    {
        const size_t mask = slots.size() - 1;
        for (size_t index = (gap + 1) & mask; slots[index].Key != EmptyKey; index = (index + 1) & mask) {
            const size_t home = homeOf(slots[index].Key);
            // The slot may move to the gap when its home does not lie cyclically in (gap, index].
            if (((index - home) & mask) >= ((index - gap) & mask)) {
                slots[gap] = std::move(slots[index]);
                gap = index;
            }
        }
        slots[gap] = CSlot();
        --count;
    }
};

} // namespace DelaunayContainerPrivate

// `Approximator::GetApproximationPoints(object)` returns an array of the one or more points that represent an object,
// all in the triangulation's valid area. Two objects are neighbours when a point of one coincides with a point of the
// other, or a Delaunay edge joins the two.
template<class T, class Approximator = CRectangularAreaApproximatorByCenter,
    size_t PointCount = std::tuple_size_v<decltype(Approximator::GetApproximationPoints(std::declval<const T&>()))>>
class CDelaunayTriangulationMergeableObjectsContainer
    : public CMergeableObjectsList<T, DelaunayContainerPrivate::CConnectedMergeableObject<T, PointCount>> {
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
        const auto addObjectsAt = [&](const CVertex& vertex) {
            nodesByPoint.ForEachAt(vertex.Point.GetPosition(), [&](const CNode* node) {
                T* const other = node->Object;
                if (other != &object && std::find(neighbours.begin(), neighbours.end(), other) == neighbours.end())
                    neighbours.emplace_back(other);
            });
        };
        for (const CVertex* vertex : this->FindNode(object).Vertices()) {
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
    using CNode = DelaunayContainerPrivate::CConnectedMergeableObject<T, PointCount>;
    using CVertex = CDelaunayTriangulationVertex;

    CDelaunayTriangulation triangulation;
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
