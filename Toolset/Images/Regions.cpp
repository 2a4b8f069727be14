/*
 * Turns rectangles, points, quadrangles and black-and-white images into region objects, and
 * regions back into pixels, rectangles and hulls. Points first become sorted runs along the rows,
 * so that the region is set in one call from fewer rectangles. The combining functions change a
 * clone, which leaves their arguments as they were.
 */
#include "Toolset/Images/Regions.h"

#include "Platform/Image/ImageLines.h"

#include <algorithm>

namespace Pagora {

using Image::IRegion;
using Korv::CPtr;

namespace {

// Gives one result per item, in the order of the items, so callers may match results to items by
// index.
template<class TItem, class TConvert>
auto convertAll(std::span<const TItem> items, TConvert convert)
{
    std::vector<std::invoke_result_t<TConvert, const TItem&>> converted;
    converted.reserve(items.size());
    for (const TItem& item : items)
        converted.push_back(convert(item));
    return converted;
}

} // namespace

CPtr<IRegion> CreateRegion()
{
    return Image::CreateRegionObject();
}

CPtr<IRegion> CreateRegionFromRect(const Korv::CRect& rect)
{
    return Image::CreateRegionObject(rect);
}

CPtr<IRegion> CreateRegionFromShortRect(const CSRect& rect)
{
    return CreateRegionFromRect(rect.ToRect());
}

CPtr<IRegion> CreateRegionFromRects(std::span<const Korv::CRect> rects)
{
    const auto region = CreateRegion();
    region->SetRects(rects);
    return region;
}

CPtr<IRegion> CreateRegionFromShortRects(std::span<const CSRect> rects)
{
    return CreateRegionFromRects(convertAll(rects, [](const CSRect& rect) { return rect.ToRect(); }));
}

CPtr<IRegion> CreateRegionFromPoints(std::span<const Korv::CPoint> points)
{
    return CreateRegionFromRects(GetPointRuns(points));
}

std::vector<Korv::CRect> GetPointRuns(std::span<const Korv::CPoint> points)
{
    // Runs of pixels along the rows make far fewer rectangles to unite than the pixels themselves. The points are
    // sorted by row, then column, as single numbers, which is quicker: a component of a page's grid has thousands.
    const auto key = [](Korv::CPoint point) {
        // Flipping the top bit makes unsigned order agree with signed order: -1 becomes 0x7FFFFFFF
        // and 0 becomes 0x80000000, so negative coordinates come first. The row sits in the upper
        // half and therefore decides before the column. The loop below flips the same bits back.
        return uint64_t{static_cast<uint32_t>(point.Y) ^ 0x80000000U} << 32
            | (static_cast<uint32_t>(point.X) ^ 0x80000000U);
    };
    std::vector<uint64_t> keys(points.size());
    std::ranges::transform(points, keys.begin(), key);
    std::ranges::sort(keys);
    std::vector<Korv::CRect> runs;
    for (const uint64_t pointKey : keys) {
        const Korv::CPoint point{static_cast<int>(static_cast<uint32_t>(pointKey) ^ 0x80000000U),
            static_cast<int>(static_cast<uint32_t>(pointKey >> 32) ^ 0x80000000U)};
        // Right is exclusive, so a point at Right extends the run, while a duplicate lies at Right
        // - 1 and max leaves the run alone. In row 5 the columns 3, 4, 4 and 7 give the runs 3 to
        // 5 and 7 to 8.
        if (!runs.empty() && runs.back().Top == point.Y && runs.back().Right >= point.X)
            runs.back().Right = std::max(runs.back().Right, point.X + 1);
        else
            runs.emplace_back(point, Korv::CSize{1, 1});
    }
    return runs;
}

CPtr<IRegion> CreateRegionFromQuadrangle(const std::array<Korv::CPoint, 4>& corners)
{
    const auto region = CreateRegion();
    region->SetPolygon(corners);
    return region;
}

std::vector<CPtr<IRegion>> CreateRegionsFromPixelLists(std::span<const CPixelList> lists)
{
    return convertAll(lists, CreateRegionFromPoints);
}

CPtr<IRegion> CreateRegionFromBWImage(const Image::IImage& image)
{
    const Image::CRleImageReader reader(image);
    std::vector<CRleLine> lines(reader.Height());
    for (int y = 0; y < reader.Height(); ++y)
        lines[y] = reader.Line(y);
    const auto region = CreateRegion();
    region->SetRleLines(lines, {});
    return region;
}

CPixelList GetRegionPixels(const IRegion& region)
{
    CPixelList pixels;
    // The area is the number of pixels, so the list is allocated once.
    pixels.reserve(region.GetArea());
    const Korv::CRect bounds = region.GetBoundingRect();
    CRleLineBuffer buffer;
    for (int y = bounds.Top; y < bounds.Bottom; ++y) {
        for (const CRleStroke stroke : region.GetRleLine(y, buffer)) {
            // The end of a stroke is exclusive: a stroke from 2 to 5 gives the columns 2, 3 and 4.
            for (int x = stroke.Start; x < stroke.End; ++x)
                pixels.push_back({x, y});
        }
    }
    return pixels;
}

std::vector<CPixelList> GetRegionsPixels(std::span<const CPtr<IRegion>> regions)
{
    return convertAll(regions, [](const CPtr<IRegion>& region) { return GetRegionPixels(*region); });
}

std::vector<CSRect> GetRegionShortRects(const IRegion& region)
{
    // The item type is named because a span parameter is not deduced from another container; with
    // the type given, the rectangles convert to a span.
    return convertAll<Korv::CRect>(region.GetRects(), [](const Korv::CRect& rect) { return CSRect(rect); });
}

Zintrax::Geometry::CPolygon GetRegionConvexHull(const IRegion& region)
{
    return Zintrax::Geometry::BuildConvexHull(region.GetOutlinePoints());
}

CPtr<IRegion> UniteRegions(const IRegion& a, const IRegion& b)
{
    const auto result = a.Clone();
    result->Unite(b);
    return result;
}

CPtr<IRegion> IntersectRegions(const IRegion& a, const IRegion& b)
{
    const auto result = a.Clone();
    result->Intersect(b);
    return result;
}

CPtr<IRegion> CollectScaledObjectRects(const IRegion& region, const Korv::rational& scale)
{
    const auto result = region.Clone();
    result->Scale(scale, scale);
    return result;
}

} // namespace Pagora
