// The maps that converters and transformers share, and what they do to pixels.
#pragma once

#include "Platform/Image/CoordinatesConverter.h"

#include <optional>

namespace Image {

struct CPlanePoint {
    double X = 0;
    double Y = 0;
};

inline CPlanePoint Apply(const CAffineMap& map, CPlanePoint point)
{
    return {map.XX * point.X + map.XY * point.Y + map.DX, map.YX * point.X + map.YY * point.Y + map.DY};
}

// Rounding of computed coordinates. A value within the arithmetic's error of a whole or a half is taken to be that.
int Floor(double value);
int Ceil(double value);

CAffineMap ScalingMap(Korv::CSize source, Korv::CSize target);
// The origin goes to (0, 0).
CAffineMap ShiftMap(Korv::CPoint origin);
CAffineMap MirrorMap(Korv::CSize size, TMirrorDirection direction);
inline constexpr CAffineMap TranspositionMap{.XX = 0, .XY = 1, .YX = 1, .YY = 0};
CAffineMap RotationMap(Korv::CSize source, Korv::CSize target, const Korv::rational& degrees);

// From 0 to 3, clockwise; nothing unless the angle is a multiple of 90 degrees.
std::optional<int> CountQuarterTurns(const Korv::rational& degrees);
// The bounding box, rounded up.
Korv::CSize RotatedSize(Korv::CSize size, const Korv::rational& degrees);

Korv::CPoint MapPixel(const CAffineMap& map, Korv::CPoint pixel);
Korv::CRect MapRect(const CAffineMap& map, const Korv::CRect& rect, TRounding rounding);
Korv::CPtr<IRegion> MapRegion(const CAffineMap& map, const IRegion& region, TRounding rounding);

Korv::CPtr<ICoordinatesConverter> CreateAffineConverter(Korv::CSize source, Korv::CSize target, const CAffineMap& map);

} // namespace Image
