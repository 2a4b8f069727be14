// Measuring how far the black reaches around a white word or line.

#pragma once

#include "Inc/RleStroke.h"
#include "Inc/SRect.h"
#include "ObjectsExtraction/Src/Zones/ZoneSearch.h"
#include "Platform/Image/ImageLines.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

namespace Pagora {

// The page without its thin strokes and narrow cracks. The lines of the horizontal image are the rows of the page, and
// those of the vertical image its columns.
using CLineImages = CByOrientation<Korv::CPtr<const Image::IImage>>;

CLineImages PrepareLineImages(const CZoneSearch& search);

// The black pixels of every line of an image, summed over blocks of columns. The search for a nearly white line may
// have to pass every line up to the image border, as on noise; these small tables settle most lines without reading
// their strokes. A line is counted when it is first asked about, since most searches stop after a few lines; a table is
// therefore for one thread only, though it is read through const calls.
class CLineBlackCounts {
public:
    explicit CLineBlackCounts(const Image::IImage& image);

    // The block boundaries around the columns [left, right), found once for a search that passes many lines.
    struct CSpan {
        // Those of the whole blocks inside the columns, and those of the blocks that the columns touch.
        int InnerFirst;
        int InnerLast;
        int OuterFirst;
        int OuterLast;
        // Those of the whole narrow blocks inside the columns, by which groups of lines are measured.
        int GroupFirst;
        int GroupLast;
    };
    CSpan SpanOf(int left, int right) const
    {
        return {boundaryAtOrAfter(left, BlockWidth), boundaryAtOrBefore(right, BlockWidth),
            boundaryAtOrBefore(left, BlockWidth), boundaryAtOrAfter(right, BlockWidth),
            boundaryAtOrAfter(left, GroupBlockWidth), boundaryAtOrBefore(right, GroupBlockWidth)};
    }

    // The black pixels of line y in the columns, from below and from above.
    int AtLeast(int y, const CSpan& span) const { return between(y, span.InnerFirst, span.InnerLast); }
    int AtMost(int y, const CSpan& span) const { return between(y, span.OuterFirst, span.OuterLast); }
    int AtLeast(int y, int left, int right) const { return AtLeast(y, SpanOf(left, right)); }
    int AtMost(int y, int left, int right) const { return AtMost(y, SpanOf(left, right)); }

    // Line y, or the first line past it in the direction of step (+1 or -1) that groups of lines do not show to hold
    // at least `black` pixels in the columns; it may lie outside the image. Every line passed over holds that many.
    // Through the dark of a noise page a scan so passes a whole group of lines at a time.
    int PassLinesWithAtLeast(int y, int step, const CSpan& span, int black) const;

private:
    static constexpr int BlockWidth = 32;
    // Narrower blocks, so that a group tells about spans as narrow as a word is high.
    static constexpr int GroupBlockWidth = 8;
    static constexpr int GroupHeight = 16;
    static_assert(MaxImageSide <= std::numeric_limits<uint16_t>::max());

    Image::CRleImageReader reader;
    int width;
    int boundaryCount;
    // For each line, the black pixels before each block boundary. The boundaries lie every 32 columns and the last one
    // at the end of the line, so that a span reaching the end takes the narrower last block as a whole one. A line is
    // cleared only when it is counted.
    std::unique_ptr<uint16_t[]> blackBefore;
    mutable std::vector<uint8_t> isCounted;
    // For each group of lines, the sums up to each narrow block boundary of the fewest black pixels that any line of
    // the group has in each narrow block. A group is counted when a scan first reaches its edge.
    int groupBoundaryCount;
    std::unique_ptr<uint16_t[]> groupBlackBefore;
    mutable std::vector<uint8_t> isGroupCounted;

    int between(int y, int first, int last) const
    {
        if (isCounted[y] == 0)
            countLine(y);
        const uint16_t* line = blackBefore.get() + static_cast<size_t>(y) * boundaryCount;
        return first < last ? line[last] - line[first] : 0;
    }
    void countLine(int y) const;
    void countGroup(int group) const;
    int groupAtLeast(int group, const CSpan& span) const
    {
        if (isGroupCounted[group] == 0)
            countGroup(group);
        const uint16_t* sums = groupBlackBefore.get() + static_cast<size_t>(group) * groupBoundaryCount;
        return sums[span.GroupLast] - sums[span.GroupFirst];
    }
    int lastBoundary(int blockWidth) const { return (width + blockWidth - 1) / blockWidth; }
    int boundaryAtOrAfter(int x, int blockWidth) const
    {
        return x >= width ? lastBoundary(blockWidth) : (std::max(x, 0) + blockWidth - 1) / blockWidth;
    }
    int boundaryAtOrBefore(int x, int blockWidth) const
    {
        return x >= width ? lastBoundary(blockWidth) : std::max(x, 0) / blockWidth;
    }
};

using CLineImagesBlackCounts = CByOrientation<std::optional<CLineBlackCounts>>;

CLineImagesBlackCounts CountLineImagesBlack(const CLineImages& images);

// Each rectangle contains the one before it.
struct CBlackAreaRecord {
    CSRect Object;
    // Straight out from each side of the object, up to where the black ends. Narrow white gaps are passed.
    CSRect Bounds;
    // On from there to the first nearly white line; a side that has none stays where it is.
    CSRect Outer;
};

enum class TBlackAreaExtent {
    // The outer rectangle is the bounds.
    BoundsOnly,
    WithOuterBounds
};

// The orientation is that of the text. An empty object is an internal error.
CBlackAreaRecord MakeBlackAreaRecord(const CZoneSearch& search, const CLineImages& images, const CSRect& object,
    TOrientation orientation, TBlackAreaExtent extent);

// The black areas around rectangles on the line images of one search, each measured once: a line of one word has the
// word's rectangle, and the lines of a retried zone are among those that its zones were built from. It keeps the images
// and refers to the search, so that every area it gives is one measured on them.
class CBlackAreas {
public:
    CBlackAreas(const CZoneSearch& search, CLineImages images) : search(search), images(std::move(images)) {}

    const CLineImages& Images() const { return images; }

    // The bounds of the object's record, without its outer bounds.
    CSRect Bounds(const CSRect& object, TOrientation orientation);
    // The whole record. The outer bounds are sought by the counts of the images, made for the first record asked for.
    CBlackAreaRecord Record(const CSRect& object, TOrientation orientation);

private:
    const CZoneSearch& search;
    CLineImages images;
    CLineImagesBlackCounts counts;
    // The bounds do not depend on whether outer bounds were sought as well.
    using CKey = std::tuple<TOrientation, int, int, int, int>;
    std::map<CKey, CSRect> bounds;

    static CKey keyOf(const CSRect& object, TOrientation orientation)
    {
        return {orientation, object.Left, object.Top, object.Right, object.Bottom};
    }
};

} // namespace Pagora
