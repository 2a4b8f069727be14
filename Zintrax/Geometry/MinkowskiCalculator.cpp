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
class CEdgeCursor {
public:
    enum class TReflection { None, InOrigin };

    explicit CEdgeCursor(const CSPolygon& walked, TReflection reflection = TReflection::None, int start = 0) :
        polygon(walked), isReflected(reflection == TReflection::InOrigin), vertex(start)
    {
        load();
    }

    bool IsAtEnd() const { return taken == polygon.Size(); }
    int Count() const { return polygon.Size(); }
    CSPoint Start() const { return pointAt(vertex); }
    CVector Peek() const { return edge; }
    CVector Take()
    {
        const CVector taken = edge;
        advance();
        return taken;
    }

private:
    const CSPolygon& polygon;
    const bool isReflected;
    int vertex;
    int taken = 0;
    // The edge from the present vertex to the next, once and not at every look.
    CVector edge;

    CSPoint pointAt(int index) const
    {
        const CSPoint point = polygon[index];
        return isReflected ? CSPoint(-point.X, -point.Y) : point;
    }
    int following(int index) const { return index + 1 == polygon.Size() ? 0 : index + 1; }
    void load() { edge = CVector::Between(pointAt(vertex), pointAt(following(vertex))); }
    void advance()
    {
        vertex = following(vertex);
        if (++taken < polygon.Size())
            load();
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
CVector takeNextEdge(CEdgeCursor& first, CEdgeCursor& second)
{
    if (first.IsAtEnd() || second.IsAtEnd())
        return first.IsAtEnd() ? second.Take() : first.Take();
    const std::strong_ordering order = compareAngles(first.Peek(), second.Peek());
    if (std::is_eq(order))
        return first.Take() + second.Take();
    return std::is_lt(order) ? first.Take() : second.Take();
}

// The sum starts at the sum of the first vertices, which are the lowest.
CSPolygon sumEdges(CEdgeCursor firstEdges, CEdgeCursor secondEdges)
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
    return sumEdges(CEdgeCursor(first), CEdgeCursor(second));
}

CSPolygon CalculateMinkowskiDifference(const CSPolygon& first, const CSPolygon& second)
{
    Korv::Assert(first.Size() >= 2 && second.Size() >= 2);
    // The reflected polygon in normal form starts from its lowest vertex, the first of the least.
    const auto isLowerReflected = [](CSPoint a, CSPoint b) { return CSPoint(-a.X, -a.Y) < CSPoint(-b.X, -b.Y); };
    const int lowest =
        static_cast<int>(std::min_element(second.begin(), second.end(), isLowerReflected) - second.begin());
    return sumEdges(CEdgeCursor(first), CEdgeCursor(second, CEdgeCursor::TReflection::InOrigin, lowest));
}

} // namespace Zintrax::Geometry
