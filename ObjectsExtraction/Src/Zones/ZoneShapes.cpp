/*
 * Makes zone shapes out of white lines of one orientation. Each line is stretched to the edges of
 * the black around it, the connected parts of these crosses become rectangles, and white that is
 * not text is cut out of them. What remains connected becomes a zone record, filled or trimmed,
 * with its overlap with white rules. A retry runs the same path with only the long lines of a
 * zone, and clips the results to those lines.
 */
#include "ObjectsExtraction/Src/Zones/ZoneShapes.h"

#include "Toolset/Images/Regions.h"

#include <ranges>

namespace Pagora {
namespace {

// A retry takes so many lines, each more than so many times longer than thick.
constexpr size_t MinRetryLineCount = 5;
constexpr int RetryLineRatio = 4;

// Reads the first rectangle, so the list must not be empty; the caller returns early for fewer
// than two.
bool isEdgeSteady(std::span<const Korv::CRect> rects, int Korv::CRect::*edge, int tolerance)
{
    const int first = rects.front().*edge;
    int least = first;
    for (const Korv::CRect& rect : rects) {
        least = std::min(least, rect.*edge);
        if (std::max(first, rect.*edge) - least > tolerance)
            return false;
    }
    return true;
}

// Bays in the outline are filled up to the bounding rectangle, but enclosed holes stay open.
Korv::CPtr<Image::IRegion> fillRegionExceptHoles(const Image::IRegion& region)
{
    const auto filled = CreateRegionFromRect(region.GetBoundingRect());
    for (const auto& hole : region.GetHoles())
        filled->Subtract(*hole);
    return filled;
}

// Shrinking first wipes out whatever is too thin to survive it: with a radius of 3, an arm 6
// pixels wide is gone and growing cannot bring it back. Wider parts regain their size.
Korv::CPtr<Image::IRegion> removeSpurs(const Image::IRegion& region, int radius)
{
    const auto opened = region.Clone();
    opened->Grow(-radius, -radius);
    opened->Grow(radius, radius);
    return opened;
}

int64_t calculateWhiteLinesOverlap(const Image::IRegion& region, const CBlackSeparatorsList& whiteLines)
{
    const CSRect bounds(region.GetBoundingRect());
    int64_t overlap = 0;
    for (const CBlackSeparatorListNode& line : whiteLines) {
        if (line.Rect().Intersects(bounds)) {
            // The sum goes line by line, so pixels where two lines cross count twice.
            overlap += line->IsRectangular() ? region.GetAreaInside(line.Rect().ToRect())
                                             : region.GetAreaInside(*line->OwnRegion());
        }
    }
    return overlap;
}

// Only lines that lie wholly in the region count; one that sticks out does not widen the bounds.
CSRect uniteLinesInsideRegion(const CLineCandidates& lines, const Image::IRegion& region)
{
    const auto inside = [&](const CLineFragment* line) { return region.Contains(line->Rect().ToRect()); };
    return BoundsOf(lines | std::views::filter(inside));
}

} // namespace

// Both regions are built from the same lines, and the cross contains the inner one.
struct CZoneShapesBuilder::CLineRegions {
    // The lines with a pixel around them, which stay in a zone whatever else is cut out.
    Korv::CPtr<Image::IRegion> Inner;
    // The lines with four arms each, which reach to the edges of the black.
    Korv::CPtr<Image::IRegion> Cross;
};

CZoneRecords CZoneShapesBuilder::ExtractZonesFromLines(const CLineCandidates& lines) const
{
    const CLineRegions regions = buildLineRegions(lines);
    CZoneRecords zones;
    for (const auto& part : regions.Cross->GetConnectedParts()) {
        const CSRect rect(part->GetBoundingRect());
        const CNonTextWhiteAreas white =
            FindNonTextWhiteAreas(search, rect, blackAreas.Images(), lines, blackComponents, examined);

        // Starts from the whole bounding rectangle, not from the cross, so corners between the
        // arms belong to the zone unless white is found there.
        const auto shape = CreateRegionFromShortRect(rect);
        shape->Subtract(*white.Region);
        // Must follow the subtraction, to give back letters and margins that it took. The
        // intersection keeps out lines that belong to other parts.
        shape->Unite(*IntersectRegions(*part, *regions.Inner));
        // The cut may split the shape, and each piece is then a zone of its own, measured against
        // the white lines found for the whole part.
        for (const auto& piece : shape->GetConnectedParts())
            zones.push_back(makeZoneRecord(*piece, white.WhiteLines));
    }
    return zones;
}

CZoneRecords CZoneShapesBuilder::RetryLowQualityZones(const CZoneRecords& zones, const CLineCandidates& lines) const
{
    CZoneRecords retried;
    for (const CZoneRecord& zone : zones) {
        const CLineCandidates longLines = selectLongLinesInside(*zone.Region, lines);
        // Without enough long lines a zone yields no retry at all. The zones passed in are not
        // replaced; the caller gets the new ones separately.
        if (longLines.size() < MinRetryLineCount)
            continue;
        for (const CZoneRecord& smaller : ExtractZonesFromLines(longLines)) {
            // Trims the black margin, so that the new zone reaches no further than the long lines
            // it holds.
            smaller.Region->Intersect(uniteLinesInsideRegion(longLines, *smaller.Region).ToRect());
            retried.push_back(smaller);
        }
    }
    return retried;
}

CZoneShapesBuilder::CLineRegions CZoneShapesBuilder::buildLineRegions(const CLineCandidates& lines) const
{
    std::vector<CSRect> objects;
    std::vector<CSRect> bars;
    for (const CLineFragment* line : lines) {
        const CSRect& object = line->Rect();
        const CSRect bounds = blackAreas.Bounds(object, orientation);
        objects.push_back(object);
        for (const TOrientation way : BothOrientations)
            bars.push_back(CSRect::FromRanges(way, bounds.Along(way), object.Across(way)));
    }

    // The lines grown by a pixel and kept on the page. A union grown is the union of its rectangles grown, and growing
    // each rectangle spares growing the many bands of the union.
    const CSRect pageRect(Image::GetImageRect(search.Page));
    std::vector<CSRect> inner;
    inner.reserve(objects.size());
    for (const CSRect& object : objects)
        inner.push_back(object.Inflated(1, 1) & pageRect);
    const CLineRegions regions{CreateRegionFromShortRects(inner), CreateRegionFromShortRects(bars)};
    // Shrinking parts the black areas that barely touch.
    regions.Cross->Grow(-search.OnePoint(), -search.OnePoint());
    // Has to come after the shrinking, which may wipe out thin bars; each line thus keeps at least
    // its own place in the cross.
    regions.Cross->Unite(*regions.Inner);
    return regions;
}

CZoneRecord CZoneShapesBuilder::makeZoneRecord(
    const Image::IRegion& piece, const CBlackSeparatorsList& whiteLines) const
{
    const int tolerance = search.OnePoint();
    // Fast mode fills every piece, whatever its outline, and so skips the test.
    const bool isFilled = search.IsFastMode || IsRegionNearlyRectangular(piece, tolerance);
    return {.Region = isFilled ? fillRegionExceptHoles(piece) : removeSpurs(piece, tolerance),
        .WhiteLinesOverlap = calculateWhiteLinesOverlap(piece, whiteLines)};
}

CLineCandidates CZoneShapesBuilder::selectLongLinesInside(
    const Image::IRegion& region, const CLineCandidates& lines) const
{
    CLineCandidates selected;
    for (const CLineFragment* line : lines) {
        Korv::Assert(line->Orientation() == orientation);
        if (line->Length() > RetryLineRatio * line->Thickness() && region.Contains(line->Rect().ToRect()))
            selected.push_back(line);
    }
    return selected;
}

bool IsRegionNearlyRectangular(const Image::IRegion& region, int tolerance)
{
    const std::vector<Korv::CRect> rects = region.GetRects();
    // An empty region passes too, as it has no rectangles to compare.
    if (rects.size() < 2)
        return true;
    const std::array edges{&Korv::CRect::Left, &Korv::CRect::Right, &Korv::CRect::Top, &Korv::CRect::Bottom};
    return std::all_of(edges.begin(), edges.end(), [&](auto edge) { return isEdgeSteady(rects, edge, tolerance); });
}

} // namespace Pagora
