// Straight lines and homogeneous points in double precision.
#pragma once

#include "Inc/SPoint.h"
#include "Zintrax/Geometry/ShortLine.h"

namespace Zintrax::Geometry {

struct CFloatSegment {
    CFPoint First;
    CFPoint Second;
};

CFloatSegment ToFloatSegment(const CShortSegment& segment);

// A closed interval of coordinates along a line.
struct CFloatInterval {
    double Min = 0;
    double Max = 0;

    bool Meets(const CFloatInterval& other) const { return Min <= other.Max && other.Min <= Max; }
};

// The point (X / W, Y / W), or the direction (X, Y) when the weight vanishes.
struct CHomogeneousPoint {
    double X;
    double Y;
    double W;

    CHomogeneousPoint(double x, double y, double w) : X(x), Y(y), W(w) {}
    explicit CHomogeneousPoint(CFPoint point) : CHomogeneousPoint(point.X, point.Y, 1) {}

    bool IsAtInfinity() const;
    // The point must be finite.
    CFPoint ToPoint() const;
};

// The line a x + b y + c = 0 with a unit normal (a, b). Input too close to degenerate to give a direction is an
// internal error.
class CFloatLine {
public:
    CFloatLine(CFPoint from, CFPoint to);
    // At most one of the points may be at infinity.
    CFloatLine(const CHomogeneousPoint& from, const CHomogeneousPoint& to);

    static CFloatLine CreateByPointAndVector(CFPoint point, CFPoint direction);
    // Whether the two points lie far enough apart to give a line, by the test that the constructor applies.
    static bool IsDefined(CFPoint from, CFPoint to);
    // The line through the origin that is perpendicular to (a, b).
    static CFloatLine CreateByNormal(double a, double b);

    double A() const { return a; }
    double B() const { return b; }
    double C() const { return c; }

    // Where the segment's shadow falls, measured along the line's direction (b, -a).
    CFloatInterval GetProjectionInterval(const CFloatSegment& segment) const;

private:
    double a;
    double b;
    double c;

    CFloatLine(double normalX, double normalY, CFPoint through);
};

} // namespace Zintrax::Geometry
