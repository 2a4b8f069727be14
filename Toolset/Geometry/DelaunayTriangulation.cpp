#include "Toolset/Geometry/DelaunayTriangulation.h"

#include "Toolset/Geometry/HilbertSort.h"
#include "Zintrax/Geometry/Vector.h"

#include <algorithm>
#include <optional>

namespace Pagora {

namespace {

using CVertex = CDelaunayTriangulationVertex;
using CFace = CDelaunayTriangulationFace;
using Zintrax::Geometry::CrossProduct;
using Zintrax::Geometry::CVector;
using Zintrax::Geometry::Sign;

// Most vertices have six neighbours or close to it.
constexpr size_t UsualMaxDegree = 8;
// A smaller hole is filled by trying every candidate apex at once: a guess would cost about as much.
constexpr size_t MinEdgesToGuess = 32;
// How many candidates next to each end of a run a guess tries.
constexpr size_t NearEndCandidates = 2;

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

// Whether the vertex lies strictly inside the circle through the corners of the face.
bool isInCircleOf(const CFace& face, const CVertex& vertex)
{
    const auto [a, b, c] = face.Vertices;
    if (a->Point.IsFinite() && b->Point.IsFinite() && c->Point.IsFinite() && vertex.Point.IsFinite())
        return IsInFiniteCircumcircle(
            a->Point.GetPosition(), b->Point.GetPosition(), c->Point.GetPosition(), vertex.Point.GetPosition());
    return IsInCircumcircle(face.GetTriangle(), vertex.Point);
}

// Flips the edges opposite a new vertex until it lies in no face's circle. The list is only room to work in.
void legalizeEdgesAroundVertex(const CVertex& vertex, std::vector<CFace*>& unchecked)
{
    getFacesAround(vertex, unchecked);
    while (!unchecked.empty()) {
        CFace& face = *unchecked.back();
        const int edge = face.GetIndex(vertex);
        CFace* const across = face.Neighbours[edge];
        if (across != nullptr && isInCircleOf(*across, vertex)) {
            flipEdge(face, edge);
            unchecked.push_back(across);
        } else {
            unchecked.pop_back();
        }
    }
}

// Chooses the apex of the face on the edge from start to end among candidates offered in order: the first one to the
// left of the edge, replaced by each later one that lies inside the circle through the edge and the present choice.
class CApexChoice {
public:
    CApexChoice(CDelaunayTriangulationPoint start, CDelaunayTriangulationPoint end) :
        start(start), end(end), chosen(start)
    {}

    bool IsLeft(CDelaunayTriangulationPoint candidate) const { return CalculateOrientation(start, end, candidate) > 0; }
    void Offer(size_t place, CDelaunayTriangulationPoint candidate)
    {
        if (IsLeft(candidate) && (!chosenPlace || IsInCircumcircle({start, end, chosen}, candidate))) {
            chosenPlace = place;
            chosen = candidate;
        }
    }
    std::optional<size_t> Get() const { return chosenPlace; }

private:
    const CDelaunayTriangulationPoint start;
    const CDelaunayTriangulationPoint end;
    CDelaunayTriangulationPoint chosen;
    std::optional<size_t> chosenPlace;
};

// For a Delaunay face and the corner of its neighbour across an edge: whether that corner lies on the face's circle,
// that is whether the two faces make a convex quadrangle whose other diagonal is Delaunay too.
bool isOnCircle(const CDelaunayTriangle& face, int edge, CDelaunayTriangulationPoint beyond)
{
    const CDelaunayTriangulationPoint apex = face[edge];
    const CDelaunayTriangulationPoint start = face[CFace::Following(edge)];
    const CDelaunayTriangulationPoint end = face[CFace::Preceding(edge)];
    return CalculateOrientation(apex, start, beyond) > 0 && CalculateOrientation(apex, beyond, end) > 0
        && !IsInCircumcircle({apex, start, beyond}, end);
}

// The side of the point against the edge of the face opposite a corner. The walk that locates a point asks this at
// every step, nearly always of finite points, which need none of the cases of the points at infinity.
int sideOfEdge(const CDelaunayTriangle& corners, int edge, CDelaunayTriangulationPoint point)
{
    const CDelaunayTriangulationPoint start = corners[CFace::Following(edge)];
    const CDelaunayTriangulationPoint end = corners[CFace::Preceding(edge)];
    if (!start.IsFinite() || !end.IsFinite() || !point.IsFinite())
        return CalculateOrientation(start, end, point);
    const CSPoint from = start.GetPosition();
    return Sign(CrossProduct(CVector::Between(from, end.GetPosition()), CVector::Between(from, point.GetPosition())));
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
    Korv::Assert(vertex.owner == this && vertex.Point.IsFinite() && vertex.UserCount > 0);
    if (--vertex.UserCount > 0)
        return;
    collectHoleBoundary(vertex);
    getFacesAround(vertex, facesToDelete);
    for (CFace* face : facesToDelete)
        faces.Delete(*face);
    freeVertexNumbers.push_back(vertex.Number);
    vertex.owner = nullptr;
    vertices.Delete(vertex);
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
            const int side = sideOfEdge(corners, edge, target);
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
    finite.reserve(vertices.Count());
    for (CVertex* vertex = vertices.First(); vertex != nullptr; vertex = vertex->Next()) {
        if (vertex->Point.IsFinite())
            finite.push_back(vertex);
    }
    return finite;
}

CVertex& CDelaunayTriangulation::createVertex(CDelaunayTriangulationPoint point)
{
    CVertex& vertex = vertices.Add(point);
    vertex.owner = this;
    if (freeVertexNumbers.empty()) {
        vertex.Number = vertexNumberCount++;
    } else {
        vertex.Number = freeVertexNumbers.back();
        freeVertexNumbers.pop_back();
    }
    return vertex;
}

CFace& CDelaunayTriangulation::createFace(CVertex& a, CVertex& b, CVertex& c)
{
    CFace& face = faces.Add();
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

// A large hole is first filled with each apex guessed from the candidates next to the ends of its part's run, which
// is where they nearly always lie, since trying every candidate of every part takes time that grows with the square of
// the hole. The guess stands when it leaves every edge Delaunay and no apex that was not sure could have tied with
// another candidate: that is the very filling that trying every candidate gives. Else the guessed faces go.
void CDelaunayTriangulation::fillHole()
{
    if (holeBoundary.size() >= MinEdgesToGuess) {
        if (fillHole(TApexSearch::NearEnds) && isGuessDelaunay())
            return;
        for (const auto& [face, isSure] : guessedFaces)
            faces.Delete(*face);
    }
    const bool isFilled = fillHole(TApexSearch::AllCandidates);
    Korv::Assert(isFilled);
}

// Puts a face on the closing edge of a part of the hole, which leaves up to two smaller parts beside it, the one after
// the closing edge to be filled first. The whole hole is the run of all its edges but the first, closed by the first.
// False when a guess finds no apex.
bool CDelaunayTriangulation::fillHole(TApexSearch search)
{
    const size_t edgeCount = holeBoundary.size();
    guessedFaces.clear();
    holeParts.assign(1, {1, edgeCount - 1, holeBoundary.front().OuterFace});
    while (!holeParts.empty()) {
        const CHolePart part = holeParts.back();
        holeParts.pop_back();
        const std::optional<CApex> apex = findApex(part, search);
        if (!apex)
            return false;
        CFace& face = createFace(
            *holeEdge(part, part.EdgeCount - 1).End, *holeEdge(part, 0).Start, *holeEdge(part, apex->Place).End);
        link(face, 2, part.OuterFace);
        if (search == TApexSearch::NearEnds)
            guessedFaces.emplace_back(&face, apex->IsSure);

        // The run lies between the ends of that edge of the face.
        const auto closeRun = [&](size_t from, size_t count, int edge) {
            if (count == 1)
                link(face, edge, holeEdge(part, from).OuterFace);
            else
                holeParts.push_back({(part.FirstEdge + from) % edgeCount, count, &face});
        };
        closeRun(apex->Place + 1, part.EdgeCount - 1 - apex->Place, 1);
        closeRun(0, apex->Place + 1, 0);
    }
    return true;
}

// The apex of the face on the closing edge: of the candidates to its left, the first whose circle with that edge holds
// none of the others. A guess tries only those next to the ends of the run, unless the part is the whole hole or small.
std::optional<CDelaunayTriangulation::CApex> CDelaunayTriangulation::findApex(
    const CHolePart& part, TApexSearch search) const
{
    CApexChoice choice(holeEdge(part, part.EdgeCount - 1).End->Point, holeEdge(part, 0).Start->Point);
    const size_t candidateCount = part.EdgeCount - 1;
    if (search == TApexSearch::AllCandidates || candidateCount <= 2 * NearEndCandidates
        || part.EdgeCount == holeBoundary.size()) {
        size_t edge = part.FirstEdge;
        for (size_t place = 0; place < candidateCount; ++place) {
            choice.Offer(place, holeBoundary[edge].End->Point);
            if (++edge == holeBoundary.size())
                edge = 0;
        }
        const std::optional<size_t> place = choice.Get();
        Korv::Assert(search == TApexSearch::NearEnds || place.has_value());
        return place ? std::optional<CApex>({*place, true}) : std::nullopt;
    }

    for (size_t place = 0; place < NearEndCandidates; ++place)
        choice.Offer(place, holeEdge(part, place).End->Point);
    for (size_t place = candidateCount - NearEndCandidates; place < candidateCount; ++place)
        choice.Offer(place, holeEdge(part, place).End->Point);
    const std::optional<size_t> place = choice.Get();
    if (!place)
        return std::nullopt;
    // The first candidate to the left of the closing edge wins every tie, so it needs no check for one.
    bool isFirst = *place < NearEndCandidates;
    for (size_t earlier = 0; isFirst && earlier < *place; ++earlier)
        isFirst = !choice.IsLeft(holeEdge(part, earlier).End->Point);
    return CApex{*place, isFirst};
}

// Every edge is Delaunay when it is Delaunay between its two faces, and then a point on a face's circle besides its
// corners is the corner of a neighbour across one of its edges.
bool CDelaunayTriangulation::isGuessDelaunay() const
{
    for (const auto& [face, isSure] : guessedFaces) {
        const CDelaunayTriangle corners = face->GetTriangle();
        for (int edge = 0; edge < 3; ++edge) {
            const CFace* const across = face->Neighbours[edge];
            if (across == nullptr)
                continue;
            const CVertex& start = *face->Vertices[CFace::Following(edge)];
            const CDelaunayTriangulationPoint beyond =
                across->Vertices[CFace::Following(across->GetIndex(start))]->Point;
            if (IsInCircumcircle(corners, beyond) || IsInCircumcircle(across->GetTriangle(), corners[edge])
                || (!isSure && isOnCircle(corners, edge, beyond)))
                return false;
        }
    }
    return true;
}

} // namespace Pagora
