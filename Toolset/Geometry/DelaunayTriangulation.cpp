#include "Toolset/Geometry/DelaunayTriangulation.h"

#include "Toolset/Geometry/HilbertSort.h"

#include <algorithm>
#include <optional>

namespace Pagora {

namespace {

using CVertex = CDelaunayTriangulationVertex;
using CFace = CDelaunayTriangulationFace;

// Most vertices have six neighbours or close to it.
constexpr size_t UsualMaxDegree = 8;

void setCorners(CFace& face, CVertex& a, CVertex& b, CVertex& c)
{
    face.Vertices = {&a, &b, &c};
    a.IncidentFace = b.IncidentFace = c.IncidentFace = &face;
}

// Makes the face and the one across the given edge each other's neighbours.
void link(CFace& face, int edge, CFace* across)
{
    face.Neighbours[edge] = across;
    if (across != nullptr)
        across->Neighbours[CFace::Following(across->GetIndex(*face.Vertices[CFace::Following(edge)]))] = &face;
}

void getFacesAround(const CVertex& vertex, std::vector<CFace*>& around)
{
    around.clear();
    CDelaunayTriangulation::ForEachFaceAround(vertex, [&](CFace& face, int) { around.push_back(&face); });
}

// Replaces the edge by the other diagonal of the quadrangle that its two faces form.
void flipEdge(CFace& face, int edge)
{
    CFace& other = Korv::NotNull(face.Neighbours[edge]);
    CVertex& apex = *face.Vertices[edge];
    CVertex& start = *face.Vertices[CFace::Following(edge)];
    CVertex& end = *face.Vertices[CFace::Preceding(edge)];
    const int otherEdge = CFace::Following(other.GetIndex(start));
    CVertex& otherApex = *other.Vertices[otherEdge];

    CFace* const acrossApexStart = face.Neighbours[CFace::Preceding(edge)];
    CFace* const acrossEndApex = face.Neighbours[CFace::Following(edge)];
    CFace* const acrossStartOtherApex = other.Neighbours[CFace::Following(otherEdge)];
    CFace* const acrossOtherApexEnd = other.Neighbours[CFace::Preceding(otherEdge)];

    setCorners(other, apex, otherApex, end);
    setCorners(face, apex, start, otherApex);
    link(face, 0, acrossStartOtherApex);
    link(face, 1, &other);
    link(face, 2, acrossApexStart);
    link(other, 0, acrossOtherApexEnd);
    link(other, 1, acrossEndApex);
}

// Flips the edges opposite a new vertex until it lies in no face's circle. The list is only room to work in.
void legalizeEdgesAroundVertex(const CVertex& vertex, std::vector<CFace*>& unchecked)
{
    getFacesAround(vertex, unchecked);
    while (!unchecked.empty()) {
        CFace& face = *unchecked.back();
        const int edge = face.GetIndex(vertex);
        CFace* const across = face.Neighbours[edge];
        if (across != nullptr && IsInCircumcircle(across->GetTriangle(), vertex.Point)) {
            flipEdge(face, edge);
            unchecked.push_back(across);
        } else {
            unchecked.pop_back();
        }
    }
}

CDelaunayTriangulation::CLocation locateOnEdge(CFace& face, int edge, CDelaunayTriangulationPoint point)
{
    using enum CDelaunayTriangulation::TLocationKind;
    for (const int corner : {CFace::Following(edge), CFace::Preceding(edge)}) {
        if (face.Vertices[corner]->Point == point)
            return {&face, AtVertex, corner};
    }
    return {&face, OnEdge, edge};
}

} // namespace

CDelaunayTriangulation::CDelaunayTriangulation()
{
    const auto [minusXPoint, plusYPoint, plusXPoint, minusYPoint] = InfinitePoints;
    CVertex& minusX = createVertex(minusXPoint);
    CVertex& plusY = createVertex(plusYPoint);
    CVertex& plusX = createVertex(plusXPoint);
    CVertex& minusY = createVertex(minusYPoint);
    CFace& leftHalf = createFace(plusY, minusX, minusY);
    link(leftHalf, leftHalf.GetIndex(minusX), &createFace(plusY, minusY, plusX));
}

CVertex& CDelaunayTriangulation::AddPoint(CSPoint point, CFace* hint)
{
    Korv::Assert(ValidArea.Contains(point));
    const auto [face, kind, index] = LocatePoint(point, hint);
    if (kind == TLocationKind::AtVertex) {
        ++face->Vertices[index]->UserCount;
        return *face->Vertices[index];
    }

    CVertex& vertex = createVertex(CDelaunayTriangulationPoint(point));
    if (kind == TLocationKind::InsideFace) {
        splitFace(*face, vertex);
    } else {
        // Splitting the face across the edge leaves a flat face on the edge, which the flip removes.
        splitFace(Korv::NotNull(face->Neighbours[index]), vertex);
        flipEdge(*face, index);
    }
    legalizeEdgesAroundVertex(vertex, facesToCheck);
    return vertex;
}

void CDelaunayTriangulation::AddPoints(std::span<const CSPoint> points)
{
    std::vector<CSPoint> sortedPoints(points.begin(), points.end());
    HilbertSort(sortedPoints);
    CFace* hint = nullptr;
    for (const CSPoint point : sortedPoints)
        hint = AddPoint(point, hint).IncidentFace;
}

void CDelaunayTriangulation::DeletePoint(CVertex& vertex)
{
    Korv::Assert(vertex.Point.IsFinite() && vertices.Has(&vertex));
    if (--vertex.UserCount > 0)
        return;
    collectHoleBoundary(vertex);
    getFacesAround(vertex, facesToDelete);
    for (CFace* face : facesToDelete)
        delete face;
    delete &vertex;
    fillHole();
}

std::vector<const CVertex*> CDelaunayTriangulation::GetNeighbourVertices(const CVertex& vertex) const
{
    std::vector<const CVertex*> neighbours;
    neighbours.reserve(UsualMaxDegree);
    ForEachNeighbourVertex(vertex, [&](const CVertex& neighbour) { neighbours.push_back(&neighbour); });
    return neighbours;
}

// Crosses any edge that has the point behind it. In a Delaunay triangulation such a walk never runs in a circle.
CDelaunayTriangulation::CLocation CDelaunayTriangulation::LocatePoint(CSPoint point, CFace* start) const
{
    const CDelaunayTriangulationPoint target(point);
    CFace* face = start != nullptr ? start : faces.First();
    for (;;) {
        const CDelaunayTriangle corners = face->GetTriangle();
        std::optional<int> edgeToCross;
        std::optional<int> touchedEdge;
        for (int edge = 0; edge < 3 && !edgeToCross; ++edge) {
            const int side =
                CalculateOrientation(corners[CFace::Following(edge)], corners[CFace::Preceding(edge)], target);
            if (side < 0)
                edgeToCross = edge;
            else if (side == 0)
                touchedEdge = edge;
        }
        if (!edgeToCross)
            return touchedEdge ? locateOnEdge(*face, *touchedEdge, target)
                               : CLocation{face, TLocationKind::InsideFace, 0};
        face = &Korv::NotNull(face->Neighbours[*edgeToCross]);
    }
}

std::vector<CVertex*> CDelaunayTriangulation::GetVertices() const
{
    std::vector<CVertex*> finite;
    for (CVertex* vertex = vertices.First(); vertex != nullptr; vertex = vertex->Next()) {
        if (vertex->Point.IsFinite())
            finite.push_back(vertex);
    }
    return finite;
}

CVertex& CDelaunayTriangulation::createVertex(CDelaunayTriangulationPoint point)
{
    return *vertices.AddLast(new (vertexBlocks) CVertex(point));
}

CFace& CDelaunayTriangulation::createFace(CVertex& a, CVertex& b, CVertex& c)
{
    CFace& face = *faces.AddLast(new (faceBlocks) CFace);
    setCorners(face, a, b, c);
    return face;
}

// Joins the vertex to the three corners of the face that holds it.
void CDelaunayTriangulation::splitFace(CFace& face, CVertex& vertex)
{
    const auto [a, b, c] = face.Vertices;
    CFace& second = createFace(*a, vertex, *c);
    CFace& third = createFace(*a, *b, vertex);
    setCorners(face, vertex, *b, *c);
    link(second, 1, face.Neighbours[1]);
    link(third, 2, face.Neighbours[2]);
    link(face, 1, &second);
    link(face, 2, &third);
    link(second, 2, &third);
}

// The closed, counterclockwise chain of the edges opposite the vertex.
void CDelaunayTriangulation::collectHoleBoundary(const CVertex& vertex)
{
    holeBoundary.clear();
    ForEachFaceAround(vertex, [&](const CFace& face, int corner) {
        holeBoundary.push_back({face.Vertices[CFace::Following(corner)], face.Vertices[CFace::Preceding(corner)],
            face.Neighbours[corner]});
    });
}

// Puts the Delaunay face on the first edge of the hole, which leaves up to two smaller holes beside that face. The
// holes still to fill lie one after another in one list, the last one first to go.
void CDelaunayTriangulation::fillHole()
{
    pendingHoleEdges.assign(holeBoundary.begin(), holeBoundary.end());
    pendingHoleStarts.assign(1, 0);
    while (!pendingHoleStarts.empty()) {
        const size_t start = pendingHoleStarts.back();
        pendingHoleStarts.pop_back();
        holeBoundary.assign(pendingHoleEdges.begin() + static_cast<std::ptrdiff_t>(start), pendingHoleEdges.end());
        pendingHoleEdges.resize(start);

        const CHoleBoundary& hole = holeBoundary;
        const CHoleBoundaryEdge& base = hole.front();
        const auto pastApex = hole.begin() + static_cast<std::ptrdiff_t>(findEdgeToApex(hole)) + 1;
        CFace& face = createFace(*base.Start, *base.End, *pastApex->Start);
        link(face, 2, base.OuterFace);

        // The chain runs between the ends of that edge of the face.
        const auto closeChain = [&](std::span<const CHoleBoundaryEdge> chain, int edge) {
            if (chain.size() == 1) {
                link(face, edge, chain.front().OuterFace);
                return;
            }
            pendingHoleStarts.push_back(pendingHoleEdges.size());
            pendingHoleEdges.push_back({chain.back().End, chain.front().Start, &face});
            pendingHoleEdges.insert(pendingHoleEdges.end(), chain.begin(), chain.end());
        };
        closeChain({pastApex, hole.end()}, 1);
        closeChain({hole.begin() + 1, pastApex}, 0);
    }
}

// The edge whose end makes, with the first edge, a face whose circle holds no other vertex of the hole.
size_t CDelaunayTriangulation::findEdgeToApex(const CHoleBoundary& boundary)
{
    const CDelaunayTriangulationPoint start = boundary.front().Start->Point;
    const CDelaunayTriangulationPoint end = boundary.front().End->Point;
    std::optional<size_t> best;
    for (size_t index = 1; index + 1 < boundary.size(); ++index) {
        const CDelaunayTriangulationPoint candidate = boundary[index].End->Point;
        if (CalculateOrientation(start, end, candidate) > 0
            && (!best || IsInCircumcircle({start, end, boundary[*best].End->Point}, candidate)))
            best = index;
    }
    Korv::Assert(best.has_value());
    return *best;
}

} // namespace Pagora
