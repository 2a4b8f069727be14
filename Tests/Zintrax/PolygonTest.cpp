/*
 * Checks convex hulls, Minkowski sums and differences, containment and distances against slow but
 * simple versions. Gift wrapping is the base of these: it builds the random polygons, merges them,
 * hulls all pairwise combinations and decides whether a point is inside. The fixture feeds
 * thousands of random pairs to each check, and fixed cases cover segments and empty polygons.
 */
#include "Zintrax/Geometry/Polygon.h"
#include "Zintrax/Geometry/Distance.h"
#include "Zintrax/Geometry/MinkowskiCalculator.h"

#include <gtest/gtest.h>

#include <random>

namespace Zintrax::Geometry {
namespace {

using CPointSet = std::vector<CSPoint>;

// Zero when the three points are in line; otherwise the sign tells on which side of the line from
// a to b the point c lies.
int64_t turn(CSPoint a, CSPoint b, CSPoint c)
{
    return CrossProduct(CVector::Between(a, b), CVector::Between(a, c));
}

// The ends count as between, their product being 0. If a equals b, only that very point qualifies.
bool isBetween(CSPoint point, CSPoint a, CSPoint b)
{
    return turn(a, b, point) == 0 && DotProduct(CVector::Between(point, a), CVector::Between(point, b)) <= 0;
}

// Needs at least one point. Starting from the least, it takes as next vertex the point that has no
// other on its negative side, until it is back at the start.
CSPolygon wrapGift(const CPointSet& points)
{
    CPointSet hull;
    CSPoint next = std::ranges::min(points);
    do {
        const CSPoint current = hull.emplace_back(next);
        // At first next equals current, so the second test accepts whatever point comes. Later it
        // prefers the farther of two points in line, which drops those inside an edge: (0, 0), (1,
        // 0), (3, 0) gives only the two ends.
        for (const CSPoint point : points)
            if (turn(current, next, point) < 0 || isBetween(next, current, point))
                next = point;
    } while (next != hull.front());
    return CSPolygon(hull);
}

CPointSet join(const CSPolygon& first, const CSPolygon& second)
{
    CPointSet points = first.GetVertices();
    points.insert(points.end(), second.begin(), second.end());
    return points;
}

CSPolygon wrapCombinations(const CSPolygon& first, const CSPolygon& second, int sign)
{
    CPointSet points;
    for (const CSPoint a : first)
        for (const CSPoint b : second)
            points.emplace_back(a.X + sign * b.X, a.Y + sign * b.Y);
    return wrapGift(points);
}

// A point inside or on the border leaves the hull unchanged. The polygon must itself be a hull
// without points inside its edges, or wrapping alone would change it.
bool holds(const CSPolygon& polygon, CSPoint point)
{
    return wrapGift(join(polygon, CSPolygon({point}))) == polygon;
}

// Two convex polygons that are apart come nearest at a vertex of one of them, so the caller takes
// the lesser of both directions. For polygons that overlap the result means nothing.
CSquaredDistance findLeastVertexToEdgeDistance(const CSPolygon& vertices, const CSPolygon& edges)
{
    CSquaredDistance least{UINT64_MAX};
    for (const CSPoint vertex : vertices)
        for (int edge = 0; edge < edges.Size(); ++edge)
            least = std::min(least, CalculatePointToSegmentDistance(vertex, edges.GetEdge(edge)));
    return least;
}

// A few points of a small lattice: hulls come out as points, segments and polygons, apart, touching and nested.
// Every other pair is magnified to the size of the largest page.
class CRandomPolygons : public testing::Test {
protected:
    template<class Check>
    void ForPairs(Check&& check)
    {
        for (int round = 0; round < 4000 && !HasFailure(); ++round) {
            SCOPED_TRACE(round);
            // The largest lattice coordinate is 4 + 5 = 9, and 9 * 3640 = 32760 still fits in 16
            // bits; 9 * 3641 would not.
            step = round % 2 == 0 ? 1 : 3640;
            // Drawn in its own statement: inside one call the order of the two draws would be
            // unspecified.
            const CSPolygon first = wrapGift(PickPoints());
            check(first, wrapGift(PickPoints()));
        }
    }

    CPointSet PickPoints()
    {
        const int left = random() % 5;
        const int top = random() % 5;
        CPointSet points(1 + random() % 8);
        for (CSPoint& point : points)
            point = {static_cast<int>(left + random() % 6) * step, static_cast<int>(top + random() % 6) * step};
        return points;
    }

private:
    std::mt19937 random{1};
    int step = 1;
};

TEST_F(CRandomPolygons, HullsEqualGiftWrapping)
{
    ForPairs([&](const CSPolygon& first, const CSPolygon& second) {
        const CPointSet points = PickPoints();
        std::vector<Korv::CPoint> widePoints;
        for (const CSPoint point : points)
            widePoints.push_back(point.ToPoint());
        EXPECT_EQ(CSPolygon::CreateFromPolygon(BuildConvexHull(widePoints)), wrapGift(points));

        CSPolygon united = first;
        united.UniteConvex(second);
        EXPECT_EQ(united, wrapGift(join(first, second)));
    });
}

TEST_F(CRandomPolygons, MinkowskiResultsAreHullsOfAllCombinations)
{
    ForPairs([](const CSPolygon& first, CSPolygon second) {
        if (first.Size() < 2 || second.Size() < 2)
            return;
        // Computed before second is moved below, which would shift the difference too.
        const CSPolygon difference = wrapCombinations(first, second, -1);
        EXPECT_EQ(CalculateMinkowskiDifference(first, second), difference);
        // A search around the border starts from the edge that closes it.
        EXPECT_EQ(CMinkowskiDifferenceWalk(first, second).Last(), difference.GetVertices().back());
        // The sum fits in 16 bits now, though its edges may not.
        second.Offset(-INT16_MAX, -INT16_MAX);
        // Without the offset, sums would reach 2 * 32760. The polygons may each span 5 * 3640 =
        // 18200, so an edge of the sum can measure 36400, more than 32767.
        EXPECT_EQ(CMinkowskiCalculator::CalculateSum(first, second), wrapCombinations(first, second, 1));
    });
}

TEST_F(CRandomPolygons, ContainmentAndDistanceEqualBruteForce)
{
    ForPairs([](const CSPolygon& first, const CSPolygon& second) {
        for (const CSPoint point : second)
            EXPECT_EQ(IsPointInConvexPolygon(point, first), holds(first, point));

        // Polygons touch or overlap exactly when their difference holds the origin, and then the
        // distance is zero.
        const CSquaredDistance expected = holds(wrapCombinations(first, second, -1), {})
            ? CSquaredDistance{}
            : std::min(findLeastVertexToEdgeDistance(first, second), findLeastVertexToEdgeDistance(second, first));
        EXPECT_EQ(CalculatePolygonsDistance(first, second), expected);
    });
}

TEST(Polygon, MeasuresToTheNearestPointOfASegment)
{
    const CShortSegment segment{{0, 0}, {8, 6}};
    // This point lies before the start, 1 + 4 = 5 away squared; the next lies past the end, 3 * 3
    // = 9. The last projects inside the segment: its cross product is 8 - 6 = 2, and 2 * 2 / 100
    // equals 1 / 25.
    EXPECT_EQ(CalculatePointToSegmentDistance({-1, -2}, segment), CSquaredDistance{5});
    EXPECT_EQ(CalculatePointToSegmentDistance({11, 6}, segment), CSquaredDistance{9});
    EXPECT_EQ(CalculatePointToSegmentDistance({1, 1}, segment), (CSquaredDistance{1, 25}));
}

TEST(Polygon, EmptyOneUnitesButHasNoDistance)
{
    const CSPolygon segment({{0, 0}, {2, 1}});
    CSPolygon united = CSPolygon::CreateFromPolygon(BuildConvexHull({}));
    EXPECT_FALSE(IsPointInConvexPolygon({}, united));
    EXPECT_THROW(CalculatePolygonsDistance(segment, united), Korv::CInternalError);
    EXPECT_THROW(CalculateMinkowskiDifference(segment, united), Korv::CInternalError);
    // Uniting into an empty polygon takes over the other one, and uniting with an empty one
    // changes nothing.
    united.UniteConvex(segment);
    united.UniteConvex({});
    EXPECT_EQ(united, segment);
}

} // namespace
} // namespace Zintrax::Geometry
