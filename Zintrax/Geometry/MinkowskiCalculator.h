// Minkowski sums of convex polygons. Operands have at least two vertices; operands and results are in normal form.
#pragma once

#include "Zintrax/Geometry/Polygon.h"

namespace Zintrax::Geometry {

class CMinkowskiCalculator {
public:
    // All points a + b. Vertices beyond 16 bits are clamped.
    static CSPolygon CalculateSum(const CSPolygon& first, const CSPolygon& second);
};

// All points a - b. It holds the origin exactly when the polygons meet.
CSPolygon CalculateMinkowskiDifference(const CSPolygon& first, const CSPolygon& second);

} // namespace Zintrax::Geometry
