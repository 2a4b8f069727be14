#include "Zintrax/Geometry/Distance.h"

#include "Platform/Korv/Errors.h"
#include "Zintrax/Geometry/FloatLine.h"
#include "Zintrax/Geometry/HullOrder.h"
#include "Zintrax/Geometry/MinkowskiCalculator.h"

#include <algorithm>

namespace Zintrax::Geometry {

namespace {

CSquaredDistance calculatePointsDistance(CSPoint first, CSPoint second)
{
    const CVector difference = CVector::Between(first, second);
    return {static_cast<std::uint64_t>(DotProduct(difference, difference))};
}

// Whether the point's foot on the segment's line is at the first end or before it.
bool isBeforeStart(CSPoint point, const CShortSegment& segment)
{
    return DotProduct(CVector::Between(segment.First, point), CVector::Between(segment.First, segment.Second)) <= 0;
}

// Whether the point's foot on the segment's line is at the second end or past it.
bool isPastEnd(CSPoint point, const CShortSegment& segment)
{
    return isBeforeStart(point, {segment.Second, segment.First});
}

bool doBoundsMeet(const CShortSegment& first, const CShortSegment& second)
{
    const auto doShadowsMeet = [&](const CFloatLine& axis) {
        return axis.GetProjectionInterval(ToFloatSegment(first))
            .Meets(axis.GetProjectionInterval(ToFloatSegment(second)));
    };
    return doShadowsMeet(CFloatLine::CreateByNormal(0, 1)) && doShadowsMeet(CFloatLine::CreateByNormal(1, 0));
}

// Whether the segment lies strictly on one side of the line that carries `divider`. A single point divides nothing.
bool isOnOneSide(const CShortSegment& segment, const CShortSegment& divider)
{
    if (divider.First == divider.Second)
        return false;
    const CShortLine line(divider);
    return line.GetSide(segment.First) * line.GetSide(segment.Second) > 0;
}

// The perpendiculars at the ends of the edges cut the outside into one region for each vertex and each edge, and
// the border is searched for the point's region from its first vertex on. `vertices` hands them out in order, as
// `CMinkowskiDifferenceWalk` does, and knows the last one from the start.
template<class Vertices>
CSquaredDistance calculatePointToBorderDistance(CSPoint point, Vertices& vertices)
{
    const CSPoint firstVertex = vertices.Next();
    CShortSegment previous{vertices.Last(), firstVertex};
    for (CSPoint from = firstVertex;;) {
        const bool isClosing = vertices.IsAtEnd();
        const CShortSegment edge{from, isClosing ? firstVertex : vertices.Next()};
        if (isBeforeStart(point, edge)) {
            if (isPastEnd(point, previous))
                return calculatePointsDistance(point, edge.First);
        } else if (!isPastEnd(point, edge)) {
            const CShortLine line(edge);
            if (line.GetSide(point) <= 0)
                return line.GetSquaredDistance(point);
        }
        if (isClosing)
            return {};
        previous = edge;
        from = edge.Second;
    }
}

// The vertices of a polygon that is at hand, in the manner of the walk.
class CPolygonVertices {
public:
    explicit CPolygonVertices(const CSPolygon& polygon) : polygon(polygon) {}

    bool IsAtEnd() const { return next == polygon.Size(); }
    CSPoint Last() const { return polygon[polygon.Size() - 1]; }
    CSPoint Next() { return polygon[next++]; }

private:
    const CSPolygon& polygon;
    int next = 0;
};

} // namespace

bool DoSegmentsMeet(const CShortSegment& first, const CShortSegment& second)
{
    return doBoundsMeet(first, second) && !isOnOneSide(first, second) && !isOnOneSide(second, first);
}

bool IsPointInConvexPolygon(CSPoint point, const CSPolygon& polygon)
{
    if (polygon.IsEmpty() || point < polygon[0])
        return false;
    if (polygon.Size() <= 2)
        return CalculatePointToSegmentDistance(point, polygon.GetEdge(0)).IsZero();
    // The rays from the first vertex cut the polygon into a fan; only the far edge of the point's sector matters.
    const auto next = std::upper_bound(polygon.begin(), polygon.end(), point, CHullOrder<CSPoint>{polygon[0]});
    const CShortSegment edge = polygon.GetEdge(static_cast<int>(next - polygon.begin()) - 1);
    return CShortLine(edge).GetSide(point) > 0 || CalculatePointToSegmentDistance(point, edge).IsZero();
}

CSquaredDistance CalculatePointToSegmentDistance(CSPoint point, const CShortSegment& segment)
{
    if (isBeforeStart(point, segment))
        return calculatePointsDistance(point, segment.First);
    if (isPastEnd(point, segment))
        return calculatePointsDistance(point, segment.Second);
    return CShortLine(segment).GetSquaredDistance(point);
}

CSquaredDistance CalculateSegmentsDistance(const CShortSegment& first, const CShortSegment& second)
{
    if (DoSegmentsMeet(first, second))
        return {};
    return std::min({CalculatePointToSegmentDistance(second.Second, first),
        CalculatePointToSegmentDistance(second.First, first), CalculatePointToSegmentDistance(first.Second, second),
        CalculatePointToSegmentDistance(first.First, second)});
}

CSquaredDistance CalculatePointToPolygonDistance(CSPoint point, const CSPolygon& polygon)
{
    Korv::Assert(!polygon.IsEmpty());
    CPolygonVertices vertices(polygon);
    return calculatePointToBorderDistance(point, vertices);
}

CSquaredDistance CalculateSegmentToPolygonDistance(const CShortSegment& segment, const CSPolygon& polygon)
{
    Korv::Assert(!polygon.IsEmpty());
    if (IsPointInConvexPolygon(segment.First, polygon) && IsPointInConvexPolygon(segment.Second, polygon))
        return {};
    CSquaredDistance least = CalculateSegmentsDistance(segment, polygon.GetEdge(0));
    for (int index = 1; index < polygon.Size(); ++index)
        least = std::min(least, CalculateSegmentsDistance(segment, polygon.GetEdge(index)));
    return least;
}

CSquaredDistance CalculatePolygonsDistance(const CSPolygon& first, const CSPolygon& second)
{
    const bool isSecondSimpler = second.Size() < first.Size();
    const CSPolygon& simpler = isSecondSimpler ? second : first;
    const CSPolygon& other = isSecondSimpler ? first : second;
    Korv::Assert(!simpler.IsEmpty());
    if (simpler.Size() == 1)
        return CalculatePointToPolygonDistance(simpler[0], other);
    if (simpler.Size() == 2)
        return CalculateSegmentToPolygonDistance(simpler.GetEdge(0), other);
    CMinkowskiDifferenceWalk difference(first, second);
    return calculatePointToBorderDistance(CSPoint{}, difference);
}

} // namespace Zintrax::Geometry
