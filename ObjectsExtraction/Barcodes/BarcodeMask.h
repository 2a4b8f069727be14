// The black-and-white mask of a barcode segmentation, and the geometry of the components found in it.
#pragma once

#include "ObjectsExtraction/Barcodes/BarcodeSegmentation.h"
#include "Platform/Image/Image.h"
#include "Platform/Korv/Rational.h"
#include "Zintrax/Geometry/Polygon.h"

#include <array>

namespace Pagora {

using CRectCorners = std::array<Korv::CPoint, 4>;

// The Otsu threshold of values in [0, 1], as a bin of 256 over 256. Among equally good bins the first wins; values
// that all fall in one bin give 0.
Korv::rational CalculateOtsuThreshold(std::span<const float> values);

// Black where the mask plane, or its 3 x 3 mean, reaches its Otsu threshold. Null when either threshold is below
// the least that a barcode shows, and there is none to find.
Korv::CPtr<Image::IImage> CreateBarcodeMask(const CBarcodeSegmentation& segmentation);

// The margin by which growing a rectangle by the ratio makes its shorter side grow by that ratio of the result. The
// ratio is in [0, 0.5).
double GetRotatedRectMargin(float marginRatio, const CRectCorners& corners);
// The corners of the rectangle, in order around it, with every side moved outward by that margin.
CRectCorners ExpandRotatedRect(const CRectCorners& corners, float marginRatio);

// The area that the polygon's outline encloses; 0 for fewer than three points.
double GetOutlineArea(const Zintrax::Geometry::CPolygon& outline);

// Whether the mask has heavier borders than middle both across and down, as a mask that frames the whole patch has.
bool IsFramedMask(const Image::IImage& mask);

} // namespace Pagora
