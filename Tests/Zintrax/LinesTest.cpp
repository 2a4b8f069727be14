/*
 * Checks line geometry on 16-bit, 32-bit and floating-point coordinates. Sides and distances are
 * compared with 128-bit arithmetic at the ends of the range, one line is built in four ways, and
 * points that define no line must be refused.
 */
#include "Zintrax/Geometry/FloatLine.h"
#include "Zintrax/Geometry/Line.h"
#include "Zintrax/Geometry/ShortLine.h"

#include <gtest/gtest.h>

namespace Zintrax::Geometry {
namespace {

TEST(Lines, AreExactAtTheLimitsOfTheirCoordinates)
{
    const int limits[] = {INT16_MIN, -1, 0, 1, INT16_MAX - 1, INT16_MAX};
    std::vector<CSPoint> points;
    for (const int x : limits)
        for (const int y : limits)
            points.emplace_back(x, y);
    // Spreads the points over the 32-bit range, -32768 * 65536 being exactly INT32_MIN; a positive
    // factor leaves every side as it was.
    const auto magnify = [](CSPoint point) { return Korv::CPoint{point.X * 65536, point.Y * 65536}; };

    for (const CSPoint p : points) {
        for (const CSPoint q : points) {
            if (p == q)
                continue;
            for (const CSPoint r : points) {
                // The cross product can reach 65535 * 65535. Its square is too large for a signed
                // 64-bit integer, though still below 2^64.
                const __int128 cross = __int128{q.X - p.X} * (r.Y - p.Y) - __int128{q.Y - p.Y} * (r.X - p.X);
                ASSERT_EQ(GetSide(p, q, r), Sign(cross));
                ASSERT_EQ(GetSide(magnify(p), magnify(q), magnify(r)), Sign(cross));
                ASSERT_TRUE(CShortLine(p, q).GetSquaredDistance(r).Numerator == cross * cross);
            }
        }
    }
    // The true product is 2 * 32768 * 32768 = 2^31, one more than fits, so the result must stop at
    // INT32_MAX.
    EXPECT_EQ(DotProduct(points.front(), points.front()), INT32_MAX);
}

TEST(Lines, FloatLineIsTheSameHoweverItIsGiven)
{
    // All run from (1, 0) toward (4, 4): (6, 8) is twice the step (3, 4), (2, 0, 2) stands for (1,
    // 0), and a third coordinate of 0 makes a point at infinity, a mere direction.
    const CFloatLine lines[] = {
        {CFPoint(1, 0), CFPoint(4, 4)},
        CFloatLine::CreateByPointAndVector({1, 0}, {6, 8}),
        {CHomogeneousPoint(2, 0, 2), CHomogeneousPoint(CFPoint(4, 4))},
        {CHomogeneousPoint(-3, -4, 0), CHomogeneousPoint(8, 8, 2)},
    };
    for (const CFloatLine& line : lines) {
        EXPECT_DOUBLE_EQ(line.A(), -0.8);
        EXPECT_DOUBLE_EQ(line.B(), 0.6);
        EXPECT_DOUBLE_EQ(line.C(), 0.8);
        // Along the direction (0.6, 0.8) the points fall at 3.6 + 6.4 = 10 and -0.6 + 5.6 = 5,
        // measured from the origin.
        const CFloatInterval shadow = line.GetProjectionInterval({{6, 8}, {-1, 7}});
        EXPECT_DOUBLE_EQ(shadow.Min, 5);
        EXPECT_DOUBLE_EQ(shadow.Max, 10);
    }
}

TEST(Lines, RefuseDegenerateInput)
{
    EXPECT_THROW(CShortLine(CSPoint(1, 2), CSPoint(1, 2)), Korv::CInternalError);
    EXPECT_THROW(CLine({1, 2}, {1, 2}), Korv::CInternalError);
    EXPECT_THROW(CFloatLine(CFPoint(1, 2), CFPoint(1, 2 + 1e-9)), Korv::CInternalError);
    EXPECT_THROW(CFloatLine(CHomogeneousPoint(1, 0, 0), CHomogeneousPoint(0, 1, 0)), Korv::CInternalError);
}

} // namespace
} // namespace Zintrax::Geometry
