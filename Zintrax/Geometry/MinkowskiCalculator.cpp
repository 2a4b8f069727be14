#include "Zintrax/Geometry/MinkowskiCalculator.h"

#include "Platform/Korv/Errors.h"

#include <algorithm>
#include <compare>
#include <vector>

namespace Zintrax::Geometry {

using namespace MinkowskiPrivate;

namespace {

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
    CMinkowskiDifferenceWalk walk(first, second);
    std::vector<CSPoint> vertices;
    while (!walk.IsAtEnd())
        vertices.push_back(walk.Next());
    return CSPolygon(std::move(vertices));
}

CMinkowskiDifferenceWalk::CMinkowskiDifferenceWalk(const CSPolygon& first, const CSPolygon& second) :
    firstEdges(first), secondEdges(second, lowestReflected(first, second))
{
    const CSPoint firstStart = firstEdges.Start();
    const CSPoint secondStart = secondEdges.Start();
    position = {firstStart.X + secondStart.X, firstStart.Y + secondStart.Y};
    // The edges of each polygon sum to nothing, so the last vertex lies one last edge back from the first. That edge
    // is the one of greater angle of the two polygons' last edges, or both together when they are parallel.
    const CVector firstLast = firstEdges.LastEdge();
    const CVector secondLast = secondEdges.LastEdge();
    const std::strong_ordering order = compareAngles(firstLast, secondLast);
    const CVector lastEdge = std::is_eq(order) ? firstLast + secondLast : std::is_lt(order) ? secondLast : firstLast;
    last = CSPoint(position.X - lastEdge.X, position.Y - lastEdge.Y);
}

CSPoint CMinkowskiDifferenceWalk::Next()
{
    const CSPoint vertex(position.X, position.Y);
    position = position + takeNextEdge(firstEdges, secondEdges);
    return vertex;
}

int CMinkowskiDifferenceWalk::lowestReflected(const CSPolygon& first, const CSPolygon& second)
{
    Korv::Assert(first.Size() >= 2 && second.Size() >= 2);
    const auto isLowerReflected = [](CSPoint a, CSPoint b) { return CSPoint(-a.X, -a.Y) < CSPoint(-b.X, -b.Y); };
    return static_cast<int>(std::min_element(second.begin(), second.end(), isLowerReflected) - second.begin());
}

} // namespace Zintrax::Geometry
