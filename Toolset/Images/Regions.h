// Building regions, reading them back and combining them. Every result is new and shares nothing with the arguments.
#pragma once

#include "Inc/SRect.h"
#include "Platform/Image/Image.h"
#include "Platform/Image/Region.h"
#include "Zintrax/Geometry/Polygon.h"

namespace Pagora {

using CPixelList = std::vector<Korv::CPoint>;

Korv::CPtr<Image::IRegion> CreateRegion();
Korv::CPtr<Image::IRegion> CreateRegionFromRect(const Korv::CRect& rect);
Korv::CPtr<Image::IRegion> CreateRegionFromShortRect(const CSRect& rect);
// The union of the rectangles; far faster than uniting them one by one.
Korv::CPtr<Image::IRegion> CreateRegionFromRects(std::span<const Korv::CRect> rects);
Korv::CPtr<Image::IRegion> CreateRegionFromShortRects(std::span<const CSRect> rects);
// Each point is a pixel.
Korv::CPtr<Image::IRegion> CreateRegionFromPoints(std::span<const Korv::CPoint> points);
// The rectangles from which CreateRegionFromPoints makes its region: the runs of the points along the rows, rows and
// then columns ascending. It makes no objects, so the slow part of making regions can run on other threads.
std::vector<Korv::CRect> GetPointRuns(std::span<const Korv::CPoint> points);
// The corners are pixel corners, in order around the quadrangle.
Korv::CPtr<Image::IRegion> CreateRegionFromQuadrangle(const std::array<Korv::CPoint, 4>& corners);
std::vector<Korv::CPtr<Image::IRegion>> CreateRegionsFromPixelLists(std::span<const CPixelList> lists);
// The black pixels.
Korv::CPtr<Image::IRegion> CreateRegionFromBWImage(const Image::IImage& image);

// Row by row from the top, left to right.
CPixelList GetRegionPixels(const Image::IRegion& region);
std::vector<CPixelList> GetRegionsPixels(std::span<const Korv::CPtr<Image::IRegion>> regions);
std::vector<CSRect> GetRegionShortRects(const Image::IRegion& region);
// The hull of the pixel corners.
Zintrax::Geometry::CPolygon GetRegionConvexHull(const Image::IRegion& region);

Korv::CPtr<Image::IRegion> UniteRegions(const Image::IRegion& a, const Image::IRegion& b);
Korv::CPtr<Image::IRegion> IntersectRegions(const Image::IRegion& a, const Image::IRegion& b);
// The region with each of its rectangles scaled and rounded outward.
Korv::CPtr<Image::IRegion> CollectScaledObjectRects(const Image::IRegion& region, const Korv::rational& scale);

} // namespace Pagora
