// The Delaunay triangulation of a changing set of points: it tells which objects of a page are next to each other
// without comparing every pair.
//
// All arithmetic is exact. Four points at infinity close the plane, so every point lies in some face and the convex
// hull needs no cases of its own. Where four points share a circle, the edge that is there first stays.
#pragma once

#include "Inc/SPoint.h"
#include "Inc/SRect.h"
#include "Platform/Korv/List.h"
#include "Platform/Korv/Memory.h"
#include "Toolset/Geometry/DelaunayTriangulationPoint.h"
#include "Toolset/Structures/ContainerIterator.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

namespace Pagora {

struct CDelaunayTriangulationFace;
class CDelaunayTriangulation;

template<class T>
class CDelaunayTriangulationRecords;

// The links of a vertex or a face to the ones made before and after it. A triangulation frees its records itself, into
// the pool they came from, so they carry neither a note of their manager nor a pointer to their list: a page of noise
// has a quarter of a million faces.
template<class T>
class CDelaunayTriangulationRecord {
public:
    T* Next() const { return next; }

private:
    friend class CDelaunayTriangulationRecords<T>;
    T* prev = nullptr;
    T* next = nullptr;
};

// The living records of one kind, in the order in which they were made, and the pool of their blocks. The records hold
// nothing of their own to free, so the pool's pages take them all at once.
template<class T>
class CDelaunayTriangulationRecords {
public:
    // Walks the records as a list walks its nodes, following the links as they are at each step.
    using CConstIterator = typename Korv::CList<T>::template CIterator<const T>;

    int Count() const { return count; }
    T* First() const { return first; }
    CConstIterator begin() const { return CConstIterator(first); }
    CConstIterator end() const { return CConstIterator(nullptr); }

    template<class... Args>
    T& Add(Args&&... args)
    {
        static_assert(std::is_trivially_destructible_v<T>);
        T& record = *new (blocks.Alloc(sizeof(T))) T(std::forward<Args>(args)...);
        record.prev = last;
        (last != nullptr ? last->next : first) = &record;
        last = &record;
        ++count;
        return record;
    }
    void Delete(T& record) noexcept
    {
        (record.prev != nullptr ? record.prev->next : first) = record.next;
        (record.next != nullptr ? record.next->prev : last) = record.prev;
        --count;
        blocks.Free(&record);
    }

private:
    Korv::CBlockManager blocks{sizeof(T)};
    T* first = nullptr;
    T* last = nullptr;
    int count = 0;
};

struct CDelaunayTriangulationVertex : CDelaunayTriangulationRecord<CDelaunayTriangulationVertex> {
    const CDelaunayTriangulationPoint Point;
    // How many insertions of this point have not been deleted.
    int UserCount = 1;
    // No two living vertices share a number, a deleted vertex's number goes to the next one made, and every number is
    // below CDelaunayTriangulation::VertexNumberCount(): users keep what stands at a vertex in an array by number.
    std::uint32_t Number = 0;
    // One of the faces that have this vertex as a corner.
    CDelaunayTriangulationFace* IncidentFace = nullptr;

    explicit CDelaunayTriangulationVertex(CDelaunayTriangulationPoint point) : Point(point) {}

private:
    friend class CDelaunayTriangulation;
    // The triangulation that holds the vertex, null once it is deleted, so that a vertex of another one or a deleted
    // one is refused. It takes no room: the pool rounds the blocks of the other fields up to the same 48 bytes.
    const CDelaunayTriangulation* owner = nullptr;
};

// An edge has the index of the corner opposite it.
struct CDelaunayTriangulationFace : CDelaunayTriangulationRecord<CDelaunayTriangulationFace> {
    // Counterclockwise, the y axis pointing up.
    std::array<CDelaunayTriangulationVertex*, 3> Vertices{};
    // The face across each edge; null across the four outermost edges.
    std::array<CDelaunayTriangulationFace*, 3> Neighbours{};

    CDelaunayTriangle GetTriangle() const { return {Vertices[0]->Point, Vertices[1]->Point, Vertices[2]->Point}; }
    // The corners after and before the given one, counterclockwise: the ends of the edge opposite it.
    static int Following(int corner) { return corner == 2 ? 0 : corner + 1; }
    static int Preceding(int corner) { return corner == 0 ? 2 : corner - 1; }
    // The vertex must be a corner. Walks around a vertex ask this at every step, so it is inline.
    int GetIndex(const CDelaunayTriangulationVertex& vertex) const
    {
        if (Vertices[0] == &vertex)
            return 0;
        if (Vertices[1] == &vertex)
            return 1;
        Korv::Assert(Vertices[2] == &vertex);
        return 2;
    }
};

// It belongs to one thread, and shares nothing with other triangulations: its records come from pools of its own, not
// from class-wide slots that it would fill and restore. With those, a record made while a triangulation lives would
// come from its pools whichever triangulation made it, so an outer one that went on changing beside a nested one would
// lose those records when the nested one ended, while it still held them. So triangulations may be nested, the outer
// one may change meanwhile, and any may end first.
class CDelaunayTriangulation {
public:
    using CVertex = CDelaunayTriangulationVertex;
    using CFace = CDelaunayTriangulationFace;

    enum class TLocationKind { InsideFace, OnEdge, AtVertex };

    struct CLocation {
        CFace* Face;
        TLocationKind Kind;
        // Of the edge or of the corner in the face.
        int Index;
    };

    // A point outside is an internal error.
    static constexpr CSRect ValidArea{0, 0, INT16_MAX, INT16_MAX};

    CDelaunayTriangulation();

    // Equal points share a vertex. The search for the place starts at the hint; a face nearby makes it short.
    CVertex& AddPoint(CSPoint point, CFace* hint = nullptr);
    // Much faster than adding the points one by one in any order.
    void AddPoints(std::span<const CSPoint> points);
    // Undoes one insertion of the vertex's point. The vertex is destroyed with the last one.
    void DeletePoint(CVertex& vertex);

    // The finite vertices that an edge joins to a finite one, counterclockwise around it.
    std::vector<const CVertex*> GetNeighbourVertices(const CVertex& vertex) const;
    // Calls `visit(neighbour)` for the same vertices in the same order, without making a list of them.
    template<class Visitor>
    static void ForEachNeighbourVertex(const CVertex& vertex, Visitor&& visit)
    {
        ForEachFaceAround(vertex, [&](const CFace& face, int corner) {
            const CVertex& neighbour = *face.Vertices[CFace::Following(corner)];
            if (neighbour.Point.IsFinite())
                visit(neighbour);
        });
    }
    // Calls `visit(face, index of the vertex in it)` counterclockwise around a finite vertex.
    template<class Visitor>
    static void ForEachFaceAround(const CVertex& vertex, Visitor&& visit)
    {
        Korv::Assert(vertex.Point.IsFinite());
        CFace* face = vertex.IncidentFace;
        do {
            const int corner = Korv::NotNull(face).GetIndex(vertex);
            visit(*face, corner);
            face = face->Neighbours[CFace::Following(corner)];
        } while (face != vertex.IncidentFace);
    }
    CLocation LocatePoint(CSPoint point, CFace* start = nullptr) const;

    // The finite vertices, in the order in which they were made.
    std::vector<CVertex*> GetVertices() const;
    // The most vertices, the four at infinity among them, that have lived at once: every vertex number is below it.
    size_t VertexNumberCount() const { return vertexNumberCount; }

    // Walks the finite vertices in the order in which they were made; the points at infinity are skipped.
    class CVerticesConstIterator final : public IIteratorBase<const CVertex> {
    public:
        explicit CVerticesConstIterator(const CDelaunayTriangulation& triangulation) :
            vertex(skipInfinite(triangulation.vertices.First()))
        {}

        void Next() override { vertex = skipInfinite(GetChecked().Next()); }
        const CVertex* Get() const override { return vertex; }

    private:
        const CVertex* vertex;

        static const CVertex* skipInfinite(const CVertex* from)
        {
            while (from != nullptr && !from->Point.IsFinite())
                from = from->Next();
            return from;
        }
    };
    const CDelaunayTriangulationRecords<CFace>& GetFaces() const { return faces; }

private:
    // An edge of a hole, which lies to its left.
    struct CHoleBoundaryEdge {
        CVertex* Start;
        CVertex* End;
        CFace* OuterFace;
    };
    using CHoleBoundary = std::vector<CHoleBoundaryEdge>;
    // A part of a hole still to fill: a run of the hole's edges from the given one on, closed by an edge from the end
    // of the run back to its start. The candidates for the apex of the face on the closing edge are the ends of the
    // run's edges but the last; a place is the index of an edge in the run.
    struct CHolePart {
        size_t FirstEdge;
        size_t EdgeCount;
        // The face across the closing edge.
        CFace* OuterFace;
    };
    enum class TApexSearch { AllCandidates, NearEnds };
    struct CApex {
        size_t Place;
        // Whether no other candidate could have been chosen had it shared the face's circle.
        bool IsSure;
    };

    CDelaunayTriangulationRecords<CVertex> vertices;
    CDelaunayTriangulationRecords<CFace> faces;
    std::uint32_t vertexNumberCount = 0;
    // The numbers of deleted vertices, for the next vertices made.
    std::vector<std::uint32_t> freeVertexNumbers;
    // Kept between insertions and deletions, so that each of them needs no memory of its own.
    std::vector<CFace*> facesToCheck;
    std::vector<CFace*> facesToDelete;
    CHoleBoundary holeBoundary;
    std::vector<CHolePart> holeParts;
    // The faces of a hole filled by guessing, each with whether its apex was sure.
    std::vector<std::pair<CFace*, bool>> guessedFaces;

    CVertex& createVertex(CDelaunayTriangulationPoint point);
    CFace& createFace(CVertex& a, CVertex& b, CVertex& c);

    void splitFace(CFace& face, CVertex& vertex);

    void collectHoleBoundary(const CVertex& vertex);
    // Fills the hole that the boundary closes.
    void fillHole();
    bool fillHole(TApexSearch search);
    std::optional<CApex> findApex(const CHolePart& part, TApexSearch search) const;
    bool isGuessDelaunay() const;
    const CHoleBoundaryEdge& holeEdge(const CHolePart& part, size_t place) const
    {
        return holeBoundary[(part.FirstEdge + place) % holeBoundary.size()];
    }
};

} // namespace Pagora
