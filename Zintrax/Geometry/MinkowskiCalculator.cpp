#include "Zintrax/Geometry/MinkowskiCalculator.h"

#include "Platform/Korv/Errors.h"

#include <compare>

namespace Zintrax::Geometry {

namespace {

// Hands out the edges of a polygon as vectors, which in normal form come in the order of their angles.
class CEdgeCursor {
public:
    explicit CEdgeCursor(const CSPolygon& walked) : polygon(walked) {}

    bool IsAtEnd() const { return index == polygon.Size(); }
    CVector Peek() const
    {
        const CShortSegment edge = polygon.GetEdge(index);
        return CVector::Between(edge.First, edge.Second);
    }
    CVector Take()
    {
        const CVector edge = Peek();
        ++index;
        return edge;
    }

private:
    const CSPolygon& polygon;
    int index = 0;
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
CVector takeNextEdge(CEdgeCursor& first, CEdgeCursor& second)
{
    if (first.IsAtEnd() || second.IsAtEnd())
        return first.IsAtEnd() ? second.Take() : first.Take();
    const std::strong_ordering order = compareAngles(first.Peek(), second.Peek());
    if (std::is_eq(order))
        return first.Take() + second.Take();
    return std::is_lt(order) ? first.Take() : second.Take();
}

} // namespace

CSPolygon CMinkowskiCalculator::CalculateSum(const CSPolygon& first, const CSPolygon& second)
{
    Korv::Assert(first.Size() >= 2 && second.Size() >= 2);
    std::vector<CSPoint> vertices;
    vertices.reserve(first.Size() + second.Size());

    CEdgeCursor firstEdges(first);
    CEdgeCursor secondEdges(second);
    CVector position{first[0].X + second[0].X, first[0].Y + second[0].Y};
    while (!firstEdges.IsAtEnd() || !secondEdges.IsAtEnd()) {
        vertices.push_back(CSPoint(position.X, position.Y));
        position = position + takeNextEdge(firstEdges, secondEdges);
    }
    return CSPolygon(std::move(vertices));
}

CSPolygon CalculateMinkowskiDifference(const CSPolygon& first, const CSPolygon& second)
{
    CSPolygon negated = second;
    negated.NegateForMinkowski();
    return CMinkowskiCalculator::CalculateSum(first, negated);
}

} // namespace Zintrax::Geometry
