#include "Zintrax/Geometry/MinkowskiCalculator.h"

#include "Platform/Korv/Errors.h"

#include <algorithm>
#include <compare>
#include <vector>

namespace Zintrax::Geometry {

namespace {

// Hands out the edges of a polygon as vectors, which in normal form come in the order of their angles. It can walk
// the polygon reflected in the origin in place of a reflected copy: its edges then start from the given vertex, the
// one whose reflection is lowest.
template<bool IsReflected>
class CEdgeCursor {
public:
    explicit CEdgeCursor(const CSPolygon& walked, int start = 0) :
        polygon(walked), vertex(start), from(pointAt(start)), to(pointAt(following(start))),
        edge(CVector::Between(from, to))
    {}

    bool IsAtEnd() const { return taken == polygon.Size(); }
    int Count() const { return polygon.Size(); }
    CSPoint Start() const { return from; }
    CVector Peek() const { return edge; }
    CVector Take()
    {
        const CVector current = edge;
        advance();
        return current;
    }

private:
    const CSPolygon& polygon;
    int vertex;
    int taken = 0;
    // The ends of the present edge, and the edge itself, once and not at every look.
    CSPoint from;
    CSPoint to;
    CVector edge;

    CSPoint pointAt(int index) const
    {
        const CSPoint point = polygon[index];
        return IsReflected ? CSPoint(-point.X, -point.Y) : point;
    }
    int following(int index) const { return index + 1 == polygon.Size() ? 0 : index + 1; }
    void advance()
    {
        vertex = following(vertex);
        if (++taken < polygon.Size()) {
            from = to;
            to = pointAt(following(vertex));
            edge = CVector::Between(from, to);
        }
    }
};

// Counted counterclockwise from the x axis.
int getQuadrant(CVector vector)
{
    if (vector.Y >= 0)
        return vector.X >= 0 ? 0 : 1;
    return vector.X <= 0 ? 2 : 3;
}

std::strong_ordering compareAngles(CVector first, CVector second)
{
    const std::strong_ordering byQuadrant = getQuadrant(first) <=> getQuadrant(second);
    return std::is_neq(byQuadrant) ? byQuadrant : 0 <=> CrossProduct(first, second);
}

// The next edge of the sum. Parallel edges are taken together, so that no collinear vertex arises.
template<class FirstEdges, class SecondEdges>
CVector takeNextEdge(FirstEdges& first, SecondEdges& second)
{
    if (first.IsAtEnd() || second.IsAtEnd())
        return first.IsAtEnd() ? second.Take() : first.Take();
    const std::strong_ordering order = compareAngles(first.Peek(), second.Peek());
    if (std::is_eq(order))
        return first.Take() + second.Take();
    return std::is_lt(order) ? first.Take() : second.Take();
}

// The sum starts at the sum of the first vertices, which are the lowest.
template<class SecondEdges>
CSPolygon sumEdges(CEdgeCursor<false> firstEdges, SecondEdges secondEdges)
{
    std::vector<CSPoint> vertices;
    vertices.reserve(firstEdges.Count() + secondEdges.Count());
    const CSPoint firstStart = firstEdges.Start();
    const CSPoint secondStart = secondEdges.Start();
    CVector position{firstStart.X + secondStart.X, firstStart.Y + secondStart.Y};
    while (!firstEdges.IsAtEnd() || !secondEdges.IsAtEnd()) {
        vertices.push_back(CSPoint(position.X, position.Y));
        position = position + takeNextEdge(firstEdges, secondEdges);
    }
    return CSPolygon(std::move(vertices));
}

} // namespace

CSPolygon CMinkowskiCalculator::CalculateSum(const CSPolygon& first, const CSPolygon& second)
{
    Korv::Assert(first.Size() >= 2 && second.Size() >= 2);
    return sumEdges(CEdgeCursor<false>(first), CEdgeCursor<false>(second));
}

CSPolygon CalculateMinkowskiDifference(const CSPolygon& first, const CSPolygon& second)
{
    Korv::Assert(first.Size() >= 2 && second.Size() >= 2);
    // The reflected polygon in normal form starts from its lowest vertex, the first of the least.
    const auto isLowerReflected = [](CSPoint a, CSPoint b) { return CSPoint(-a.X, -a.Y) < CSPoint(-b.X, -b.Y); };
    const int lowest =
        static_cast<int>(std::min_element(second.begin(), second.end(), isLowerReflected) - second.begin());
    return sumEdges(CEdgeCursor<false>(first), CEdgeCursor<true>(second, lowest));
}

} // namespace Zintrax::Geometry
