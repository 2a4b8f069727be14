// Minkowski sums of convex polygons. Operands have at least two vertices; operands and results are in normal form.
#pragma once

#include "Zintrax/Geometry/Polygon.h"
#include "Zintrax/Geometry/Vector.h"

#include <compare>

namespace Zintrax::Geometry {

namespace MinkowskiPrivate {

// Hands out the edges of a polygon as vectors, which in normal form come in the order of their angles. It can walk
// the polygon reflected in the origin in place of a reflected copy: its edges then start from the given vertex, the
// one whose reflection is lowest.
template<bool IsReflected>
class CEdgeCursor {
public:
    explicit CEdgeCursor(const CSPolygon& walked, int start = 0) :
        polygon(walked), first(start), vertex(start), from(pointAt(start)), to(pointAt(following(start))),
        edge(CVector::Between(from, to))
    {}

    bool IsAtEnd() const { return taken == polygon.Size(); }
    int Count() const { return polygon.Size(); }
    CSPoint Start() const { return from; }
    CVector Peek() const { return edge; }
    // The edge that comes back to the start.
    CVector LastEdge() const
    {
        return CVector::Between(pointAt(first == 0 ? polygon.Size() - 1 : first - 1), pointAt(first));
    }
    CVector Take()
    {
        const CVector current = edge;
        advance();
        return current;
    }

private:
    const CSPolygon& polygon;
    const int first;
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
inline int getQuadrant(CVector vector)
{
    if (vector.Y >= 0)
        return vector.X >= 0 ? 0 : 1;
    return vector.X <= 0 ? 2 : 3;
}

inline std::strong_ordering compareAngles(CVector first, CVector second)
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

} // namespace MinkowskiPrivate

class CMinkowskiCalculator {
public:
    // All points a + b. Vertices beyond 16 bits are clamped.
    static CSPolygon CalculateSum(const CSPolygon& first, const CSPolygon& second);
};

// All points a - b. It holds the origin exactly when the polygons meet.
CSPolygon CalculateMinkowskiDifference(const CSPolygon& first, const CSPolygon& second);

// Hands out the vertices of the difference a - b one at a time, in normal form, without building the polygon: a search
// around its border may end long before the last vertex. The polygons must outlive the walk.
class CMinkowskiDifferenceWalk {
public:
    CMinkowskiDifferenceWalk(const CSPolygon& first, const CSPolygon& second);

    bool IsAtEnd() const { return firstEdges.IsAtEnd() && secondEdges.IsAtEnd(); }
    // The vertex that the walk reaches last, known from the start, since the border closes on it.
    CSPoint Last() const { return last; }
    // The present vertex; the walk then goes on to the next one.
    CSPoint Next();

private:
    MinkowskiPrivate::CEdgeCursor<false> firstEdges;
    MinkowskiPrivate::CEdgeCursor<true> secondEdges;
    CVector position;
    CSPoint last;

    static int lowestReflected(const CSPolygon& first, const CSPolygon& second);
};

} // namespace Zintrax::Geometry
