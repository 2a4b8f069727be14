#include "Toolset/Geometry/DelaunayTriangulation.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <set>

namespace Pagora {
namespace {

using CVertex = CDelaunayTriangulation::CVertex;
using CFace = CDelaunayTriangulation::CFace;
using TWide = __int128;
using testing::ElementsAre;
using testing::UnorderedElementsAre;

TWide cross(CSPoint a, CSPoint b, CSPoint c)
{
    return TWide{b.X - a.X} * (c.Y - a.Y) - TWide{b.Y - a.Y} * (c.X - a.X);
}

TWide dot(CSPoint origin, CSPoint a, CSPoint b)
{
    return TWide{a.X - origin.X} * (b.X - origin.X) + TWide{a.Y - origin.Y} * (b.Y - origin.Y);
}

bool isStrictlyInCircle(CSPoint a, CSPoint b, CSPoint c, CSPoint q)
{
    return dot(q, a, a) * cross(q, b, c) + dot(q, b, b) * cross(q, c, a) + dot(q, c, c) * cross(q, a, b) > 0;
}

std::vector<CSPoint> getNeighbours(const CDelaunayTriangulation& triangulation, const CVertex& vertex)
{
    std::vector<CSPoint> points;
    for (const CVertex* neighbour : triangulation.GetNeighbourVertices(vertex))
        points.push_back(neighbour->Point.GetPosition());
    return points;
}

void checkFace(const CFace& face, const std::map<CSPoint, int>& points)
{
    const auto [a, b, c] = face.GetTriangle();
    ASSERT_EQ(CalculateOrientation(a, b, c), 1);
    for (const CFace* neighbour : face.Neighbours)
        ASSERT_TRUE(neighbour == nullptr || std::ranges::count(neighbour->Neighbours, &face) == 1);
    if (!a.IsFinite() || !b.IsFinite() || !c.IsFinite())
        return;
    ASSERT_TRUE(cross(a.GetPosition(), b.GetPosition(), c.GetPosition()) > 0);
    for (const auto& [point, count] : points)
        ASSERT_FALSE(isStrictlyInCircle(a.GetPosition(), b.GetPosition(), c.GetPosition(), point));
}

// Ties leave a choice of edges, but a pair whose diameter disc holds no other point is joined in every one.
void checkVertex(
    const CDelaunayTriangulation& triangulation, const CVertex& vertex, const std::map<CSPoint, int>& points)
{
    const CSPoint point = vertex.Point.GetPosition();
    ASSERT_EQ(vertex.UserCount, points.at(point));
    const std::vector<CSPoint> neighbours = getNeighbours(triangulation, vertex);
    for (const auto& entry : points) {
        const CSPoint other = entry.first;
        const auto pointsInDisc =
            std::ranges::count_if(points, [&](const auto& third) { return dot(third.first, point, other) <= 0; });
        ASSERT_TRUE(other == point || pointsInDisc > 2 || std::ranges::count(neighbours, other) == 1);
    }
}

void checkDelaunay(const CDelaunayTriangulation& triangulation, const std::map<CSPoint, int>& points)
{
    ASSERT_EQ(triangulation.GetVertices().size(), points.size());
    ASSERT_EQ(triangulation.GetFaces().Count(), 2 * static_cast<int>(points.size()) + 2);
    for (const CFace& face : triangulation.GetFaces())
        ASSERT_NO_FATAL_FAILURE(checkFace(face, points));
    for (const CVertex* vertex : triangulation.GetVertices())
        ASSERT_NO_FATAL_FAILURE(checkVertex(triangulation, *vertex, points));
}

// The corners of a face turn counterclockwise. Small ranges are full of points on the circle and at the corners; the
// wide one spans the whole valid area.
TEST(DelaunayTriangulation, TellsExactlyWhetherAPointIsInsideAFacesCircle)
{
    std::mt19937 random(2);
    for (const int range : {5, 40, 32767}) {
        SCOPED_TRACE(range);
        const auto pickPoint = [&] { return CSPoint(random() % range, random() % range); };
        for (int trial = 0; trial < 20000; ++trial) {
            const CSPoint a = pickPoint();
            CSPoint b = pickPoint();
            CSPoint c = pickPoint();
            if (cross(a, b, c) == 0)
                continue;
            if (cross(a, b, c) < 0)
                std::swap(b, c);
            const CSPoint q = trial % 7 == 0 ? a : pickPoint();
            const CDelaunayTriangle triangle{
                CDelaunayTriangulationPoint(a), CDelaunayTriangulationPoint(b), CDelaunayTriangulationPoint(c)};
            ASSERT_EQ(IsInCircumcircle(triangle, CDelaunayTriangulationPoint(q)), isStrictlyInCircle(a, b, c, q))
                << testing::PrintToString(std::vector<int>{a.X, a.Y, b.X, b.Y, c.X, c.Y, q.X, q.Y});
        }
    }
}

// Flat and clockwise corners have no circle in the usual sense: the test goes by the sides of the point, and its
// answers here differ from the determinant's.
TEST(DelaunayTriangulation, TestsTheCircleOfAFlatOrClockwiseFaceBySides)
{
    const struct {
        CSPoint A, B, C, Q;
        bool IsInside;
    } cases[] = {
        {{0, 0}, {0, 1}, {0, 2}, {0, 3}, true},
        {{0, 0}, {0, 1}, {0, 2}, {0, 0}, false},
        {{0, 0}, {0, 1}, {1, 0}, {2, 1}, false},
    };
    for (const auto& [a, b, c, q, isInside] : cases) {
        const CDelaunayTriangle triangle{
            CDelaunayTriangulationPoint(a), CDelaunayTriangulationPoint(b), CDelaunayTriangulationPoint(c)};
        EXPECT_EQ(IsInCircumcircle(triangle, CDelaunayTriangulationPoint(q)), isInside)
            << testing::PrintToString(std::vector<int>{a.X, a.Y, b.X, b.Y, c.X, c.Y, q.X, q.Y});
    }
}

TEST(DelaunayTriangulation, StaysDelaunayThroughInsertionsAndDeletions)
{
    // Small lattices are full of equal, collinear and cocircular points; the wide ones span the whole valid area.
    const struct {
        int Columns, Rows, Step;
    } lattices[] = {{4, 4, 1}, {7, 7, 1}, {12, 1, 1}, {1, 12, 1}, {12, 2, 3}, {7, 7, 5461}, {32767, 32767, 1}};
    std::mt19937 random(1);
    for (const auto& lattice : lattices) {
        SCOPED_TRACE(testing::Message() << lattice.Columns << " x " << lattice.Rows << " by " << lattice.Step);
        const auto pickPoint = [&] {
            const int column = random() % lattice.Columns;
            const int row = random() % lattice.Rows;
            return CSPoint(column * lattice.Step, row * lattice.Step);
        };
        for (int round = 0; round < 8; ++round) {
            CDelaunayTriangulation triangulation;
            std::map<CSPoint, int> points;
            std::vector<CSPoint> initial(round * 4);
            for (CSPoint& point : initial)
                ++points[point = pickPoint()];
            triangulation.AddPoints(initial);

            for (int change = 0; change < 100; ++change) {
                ASSERT_NO_FATAL_FAILURE(checkDelaunay(triangulation, points));
                if (points.empty() || random() % 2 == 0) {
                    ++points[triangulation.AddPoint(pickPoint()).Point.GetPosition()];
                    continue;
                }
                CVertex& vertex = *triangulation.GetVertices()[random() % points.size()];
                if (const CSPoint point = vertex.Point.GetPosition(); --points[point] == 0)
                    points.erase(point);
                triangulation.DeletePoint(vertex);
            }
        }
    }
}

// Triangulations may be nested, and the outer one may go on changing while an inner one lives. What the outer one makes
// meanwhile is its own: it outlives the inner one, and a triangulation made later, which may take the inner one's
// memory, does not touch it. Nor need they end in the reverse order of their making: the later one goes on changing
// once the outer one has ended.
TEST(DelaunayTriangulation, KeepsWhatItMadeWhileANestedOneLived)
{
    const auto churn = [](CDelaunayTriangulation& triangulation, std::map<CSPoint, int>& points, unsigned seed) {
        std::mt19937 random(seed);
        for (int change = 0; change < 400; ++change) {
            if (points.empty() || random() % 3 != 0) {
                const CSPoint point(random() % 200, random() % 200);
                ++points[triangulation.AddPoint(point).Point.GetPosition()];
                continue;
            }
            CVertex& vertex = *triangulation.GetVertices()[random() % points.size()];
            if (const CSPoint point = vertex.Point.GetPosition(); --points[point] == 0)
                points.erase(point);
            triangulation.DeletePoint(vertex);
        }
    };
    std::optional<CDelaunayTriangulation> outer(std::in_place);
    std::map<CSPoint, int> outerPoints;
    churn(*outer, outerPoints, 1);
    {
        CDelaunayTriangulation inner;
        std::map<CSPoint, int> innerPoints;
        churn(inner, innerPoints, 2);
        churn(*outer, outerPoints, 3);
        churn(inner, innerPoints, 4);
        ASSERT_NO_FATAL_FAILURE(checkDelaunay(inner, innerPoints));
    }
    CDelaunayTriangulation later;
    std::map<CSPoint, int> laterPoints;
    churn(later, laterPoints, 5);
    ASSERT_NO_FATAL_FAILURE(checkDelaunay(*outer, outerPoints));
    churn(*outer, outerPoints, 6);
    ASSERT_NO_FATAL_FAILURE(checkDelaunay(*outer, outerPoints));
    outer.reset();
    churn(later, laterPoints, 7);
    ASSERT_NO_FATAL_FAILURE(checkDelaunay(later, laterPoints));
}

// A point beside a long row of points is joined to every one of them, and deleting it leaves a hole as long as the row.
// Moving such a point along the row again and again is what merging the words of a long line does.
// Trying every apex of every part of such a hole takes time that grows with the square of its length, far too long
// here.
TEST(DelaunayTriangulation, FillsTheHoleOfAVertexJoinedToALongRow)
{
    constexpr int RowY = 500;
    constexpr int Pitch = 1;
    for (const int rowLength : {150, 30'000}) {
        SCOPED_TRACE(rowLength);
        std::vector<CSPoint> initial;
        for (int index = 0; index < rowLength; ++index)
            initial.emplace_back(Pitch * index, RowY);
        // Points far apart on the other side share the row between their fans.
        for (int index = 0; index < rowLength; index += 2000)
            initial.emplace_back(Pitch * index + 1, RowY - 3);
        std::map<CSPoint, int> points;
        for (const CSPoint point : initial)
            ++points[point];
        CDelaunayTriangulation triangulation;
        triangulation.AddPoints(initial);

        for (int move = 0; move < 40; ++move) {
            CVertex& beside = triangulation.AddPoint({(move * 997) % (Pitch * rowLength), RowY + 3});
            ASSERT_EQ(getNeighbours(triangulation, beside).size(), rowLength);
            triangulation.DeletePoint(beside);
        }
        if (rowLength < 1000) {
            ASSERT_NO_FATAL_FAILURE(checkDelaunay(triangulation, points));
            continue;
        }
        ASSERT_EQ(triangulation.GetFaces().Count(), 2 * static_cast<int>(points.size()) + 2);
        for (const CVertex* vertex : triangulation.GetVertices()) {
            const CSPoint point = vertex->Point.GetPosition();
            if (point.Y != RowY)
                continue;
            const std::vector<CSPoint> neighbours = getNeighbours(triangulation, *vertex);
            for (const int side : {-Pitch, Pitch}) {
                const CSPoint next(point.X + side, RowY);
                ASSERT_TRUE(!points.contains(next) || std::ranges::count(neighbours, next) == 1) << point.X;
            }
        }
    }
}

// The faces that filling a hole makes when it tries every candidate apex of every part, in the order of their making.
// The hole's corners are counterclockwise, its first edge from the first corner to the second.
void fillByTryingEveryApex(std::span<const CDelaunayTriangulationPoint> corners, std::vector<CDelaunayTriangle>& faces)
{
    const CDelaunayTriangulationPoint a = corners[0];
    const CDelaunayTriangulationPoint b = corners[1];
    std::optional<size_t> apex;
    for (size_t candidate = 2; candidate < corners.size(); ++candidate) {
        if (CalculateOrientation(a, b, corners[candidate]) > 0
            && (!apex || IsInCircumcircle({a, b, corners[*apex]}, corners[candidate])))
            apex = candidate;
    }
    ASSERT_TRUE(apex.has_value());
    const CDelaunayTriangulationPoint c = corners[*apex];
    faces.push_back({a, b, c});
    if (*apex > 2) {
        std::vector<CDelaunayTriangulationPoint> part{c};
        part.insert(part.end(), corners.begin() + 1, corners.begin() + static_cast<std::ptrdiff_t>(*apex));
        ASSERT_NO_FATAL_FAILURE(fillByTryingEveryApex(part, faces));
    }
    if (*apex + 1 < corners.size()) {
        std::vector<CDelaunayTriangulationPoint> part{a};
        part.insert(part.end(), corners.begin() + static_cast<std::ptrdiff_t>(*apex), corners.end());
        ASSERT_NO_FATAL_FAILURE(fillByTryingEveryApex(part, faces));
    }
}

// Deletes the vertex and checks that its hole got the faces, with their corners in order, that trying every apex
// gives, at the end of the face list.
void deleteAndCheckHole(CDelaunayTriangulation& triangulation, CVertex& vertex)
{
    std::vector<CDelaunayTriangulationPoint> corners;
    CDelaunayTriangulation::ForEachFaceAround(vertex,
        [&](const CFace& face, int corner) { corners.push_back(face.Vertices[CFace::Following(corner)]->Point); });
    std::vector<CDelaunayTriangle> expected;
    ASSERT_NO_FATAL_FAILURE(fillByTryingEveryApex(corners, expected));
    triangulation.DeletePoint(vertex);
    std::vector<CDelaunayTriangle> made;
    for (const CFace& face : triangulation.GetFaces())
        made.push_back(face.GetTriangle());
    ASSERT_GE(made.size(), expected.size());
    ASSERT_TRUE(
        std::equal(expected.begin(), expected.end(), made.end() - static_cast<std::ptrdiff_t>(expected.size())));
}

// Large holes are filled from a guess at each apex, which must give the very faces of the full search: ties among
// cocircular corners go the same way, and a wrong guess leaves nothing behind.
TEST(DelaunayTriangulation, FillsALargeHoleAsTryingEveryApexDoes)
{
    constexpr int Centre = 16000;
    std::vector<CSPoint> ring; // 108 lattice points on one circle
    constexpr int Radius = 1105;
    for (int x = -Radius; x <= Radius; ++x) {
        for (int y = -Radius; y <= Radius; ++y) {
            if (x * x + y * y == Radius * Radius)
                ring.emplace_back(Centre + x, Centre + y);
        }
    }
    std::vector<CSPoint> twoRows; // their points make squares
    std::vector<CSPoint> arc;     // the apex of the longest edge lies in the middle of the arc
    std::vector<CSPoint> hullRow; // the hole of the point beside it has corners at infinity
    for (int index = 0; index < 120; ++index) {
        twoRows.emplace_back(Centre + 3 * index, Centre);
        twoRows.emplace_back(Centre + 3 * index, Centre + 6);
        arc.emplace_back(Centre + 4 * index, Centre + (index - 60) * (index - 60) / 8);
        hullRow.emplace_back(Centre + 2 * index, 0);
    }
    const struct {
        const char* Name;
        std::vector<CSPoint> Points;
        CSPoint Deleted;
    } cases[] = {{"ring", ring, {Centre, Centre}}, {"two rows", twoRows, {Centre + 100, Centre + 3}},
        {"arc", arc, {Centre + 240, Centre + 200}}, {"hull row", hullRow, {Centre + 101, 2}}};
    for (const auto& [name, initial, deleted] : cases) {
        SCOPED_TRACE(name);
        CDelaunayTriangulation triangulation;
        triangulation.AddPoints(initial);
        ASSERT_NO_FATAL_FAILURE(deleteAndCheckHole(triangulation, triangulation.AddPoint(deleted)));
        // Deleting the vertices of highest degree one after another makes large holes of every shape.
        for (int deletion = 0; deletion < 12; ++deletion) {
            CVertex* widest = nullptr;
            size_t widestDegree = 0;
            for (CVertex* vertex : triangulation.GetVertices()) {
                if (const size_t degree = triangulation.GetNeighbourVertices(*vertex).size(); degree > widestDegree) {
                    widest = vertex;
                    widestDegree = degree;
                }
            }
            ASSERT_NO_FATAL_FAILURE(deleteAndCheckHole(triangulation, Korv::NotNull(widest)));
        }
        std::map<CSPoint, int> points;
        for (const CVertex* vertex : triangulation.GetVertices())
            points[vertex->Point.GetPosition()] = 1;
        ASSERT_NO_FATAL_FAILURE(checkDelaunay(triangulation, points));
    }
}

TEST(DelaunayTriangulation, KeepsTheOlderDiagonalOfARectangle)
{
    CDelaunayTriangulation triangulation;
    const CVertex& first = triangulation.AddPoint({10, 10});
    EXPECT_THAT(getNeighbours(triangulation, first), ElementsAre());
    triangulation.AddPoint({30, 10});
    triangulation.AddPoint({10, 20});
    const CVertex& last = triangulation.AddPoint({30, 20});
    EXPECT_THAT(getNeighbours(triangulation, last), UnorderedElementsAre(CSPoint(30, 10), CSPoint(10, 20)));
}

TEST(DelaunayTriangulation, ListsNeighboursCounterclockwise)
{
    const std::vector<CSPoint> ring = {{20, 10}, {10, 20}, {0, 10}, {10, 0}};
    CDelaunayTriangulation triangulation;
    triangulation.AddPoints(ring);
    std::vector<CSPoint> neighbours = getNeighbours(triangulation, triangulation.AddPoint({10, 10}));
    std::ranges::rotate(neighbours, std::ranges::find(neighbours, ring.front()));
    EXPECT_EQ(neighbours, ring);
}

TEST(DelaunayTriangulation, IteratesOverTheFiniteVerticesInTheOrderOfInsertion)
{
    CDelaunayTriangulation triangulation;
    EXPECT_EQ(CDelaunayTriangulation::CVerticesConstIterator(triangulation).Get(), nullptr);

    const std::vector<CSPoint> points = {{5, 9}, {1, 1}, {7, 2}};
    for (const CSPoint point : points)
        triangulation.AddPoint(point);
    triangulation.AddPoint(points[1]);
    std::vector<CSPoint> visited;
    CDelaunayTriangulation::CVerticesConstIterator vertex(triangulation);
    for (; vertex.Get() != nullptr; vertex.Next())
        visited.push_back(vertex.Get()->Point.GetPosition());
    EXPECT_EQ(visited, points);
    EXPECT_THROW(vertex.Next(), Korv::CInternalError);
}

// A walk without a hint starts at the first face, so the frame's faces must come first and in this order.
TEST(DelaunayTriangulation, StartsWithTheTwoFacesOfTheFrame)
{
    using enum TInfinity;
    const CDelaunayTriangulation triangulation;
    std::vector<std::array<TInfinity, 3>> faces;
    std::ranges::transform(triangulation.GetFaces(), std::back_inserter(faces), [](const CFace& face) {
        return std::array{face.Vertices[0]->Point.GetInfinity(), face.Vertices[1]->Point.GetInfinity(),
            face.Vertices[2]->Point.GetInfinity()};
    });
    EXPECT_THAT(faces, ElementsAre(ElementsAre(PlusY, MinusX, MinusY), ElementsAre(PlusY, MinusY, PlusX)));
    EXPECT_EQ(triangulation.GetFaces().Count(), 2);
}

TEST(DelaunayTriangulation, GivesTheNumberOfADeletedVertexToTheNextOne)
{
    CDelaunayTriangulation triangulation;
    CVertex& first = triangulation.AddPoint({1, 1});
    const std::uint32_t firstNumber = first.Number;
    triangulation.AddPoint({5, 1});
    triangulation.AddPoint({3, 4});
    triangulation.DeletePoint(first);
    EXPECT_EQ(triangulation.AddPoint({9, 9}).Number, firstNumber);
    EXPECT_EQ(triangulation.VertexNumberCount(), 7);
    std::set<std::uint32_t> numbers;
    for (const CVertex* vertex : triangulation.GetVertices())
        numbers.insert(vertex->Number);
    EXPECT_THAT(numbers, ElementsAre(4, 5, 6));
}

TEST(DelaunayTriangulation, RefusesToDeleteAVertexOfAnotherTriangulation)
{
    CDelaunayTriangulation triangulation;
    CDelaunayTriangulation other;
    triangulation.AddPoint({3, 3});
    CVertex& foreign = other.AddPoint({3, 3});
    EXPECT_THROW(triangulation.DeletePoint(foreign), Korv::CInternalError);
    EXPECT_EQ(foreign.UserCount, 1);
    other.DeletePoint(foreign);
    EXPECT_TRUE(other.GetVertices().empty());
    ASSERT_NO_FATAL_FAILURE(checkDelaunay(triangulation, {{CSPoint(3, 3), 1}}));
}

TEST(DelaunayTriangulation, RefusesPointsOutsideTheValidArea)
{
    CDelaunayTriangulation triangulation;
    for (const CSPoint point : {CSPoint(-1, 0), CSPoint(0, -1), CSPoint(32767, 0), CSPoint(0, 32767)})
        EXPECT_THROW(triangulation.AddPoint(point), Korv::CInternalError);
    EXPECT_THROW(triangulation.DeletePoint(*triangulation.GetFaces().First()->Vertices[0]), Korv::CInternalError);
}

} // namespace
} // namespace Pagora
