// Exact squared distances between short points, segments and convex polygons in normal form.
//
// Figures are closed and polygons are filled: figures that touch, or of which one holds the other, are at distance 0.
// A distance to an empty polygon is an internal error.
#pragma once

#include "Zintrax/Geometry/Polygon.h"
#include "Zintrax/Geometry/ShortLine.h"
#include "Zintrax/Geometry/SquaredDistance.h"

namespace Zintrax::Geometry {

bool DoSegmentsMeet(const CShortSegment& first, const CShortSegment& second);
// The border counts as inside. Takes logarithmic time.
bool IsPointInConvexPolygon(CSPoint point, const CSPolygon& polygon);

CSquaredDistance CalculatePointToSegmentDistance(CSPoint point, const CShortSegment& segment);
CSquaredDistance CalculateSegmentsDistance(const CShortSegment& first, const CShortSegment& second);
CSquaredDistance CalculatePointToPolygonDistance(CSPoint point, const CSPolygon& polygon);
CSquaredDistance CalculateSegmentToPolygonDistance(const CShortSegment& segment, const CSPolygon& polygon);
// Takes linear time. The differences of the polygons' coordinates must fit in 16 bits, as they do on a page.
CSquaredDistance CalculatePolygonsDistance(const CSPolygon& first, const CSPolygon& second);

} // namespace Zintrax::Geometry
