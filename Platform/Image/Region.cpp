/*
 * Implements a set of pixels on top of a pixman region, which keeps it as sorted bands of boxes.
 * Polygons, strokes, bits and loaded data all become rectangles and pass through SetRects, which
 * puts them in band order before pixman sees them. Transposing, scaling and sideways growth take
 * the rectangles out, change them and set them again, while unions, differences and intersections
 * go straight to pixman. Queries about rows rely on the band order to find their boxes by binary
 * search.
 */
#include "Platform/Image/Region.h"

#include "Platform/Image/Internal/Bands.h"
#include "Platform/Korv/Archive.h"
#include "Platform/Korv/Factory.h"

#include <pixman.h>

namespace Image {

namespace {

using Korv::CPoint;
using Korv::CRect;

CRect toRect(const pixman_box32_t& box)
{
    return {box.x1, box.y1, box.x2, box.y2};
}

pixman_box32_t toBox(const CRect& rect)
{
    return {rect.Left, rect.Top, rect.Right, rect.Bottom};
}

// Pixman fails only when it runs out of memory.
void checkMemory(pixman_bool_t hasSucceeded)
{
    if (!hasSucceeded)
        throw std::bad_alloc();
}

class CRegion final : public IRegion {
public:
    explicit CRegion(const CRect& rect = {}) { initialize(rect); }
    // Delegating to the empty constructor first gives pixman an initialized target to copy into,
    // and lets the destructor run if the copy fails.
    CRegion(const CRegion& other) : CRegion() { checkMemory(pixman_region32_copy(&pixels, &other.pixels)); }
    CRegion& operator=(const CRegion&) = delete;
    ~CRegion() override { pixman_region32_fini(&pixels); }

    Korv::CPtr<IRegion> Clone() const override { return Korv::MakeObject<CRegion>(*this); }
    void Serialize(Korv::CArchive& archive) override;

    void SetRect(const CRect& rect) override;
    void SetRects(std::span<const CRect> rects) override;
    void SetPolygon(std::span<const CPoint> vertices) override { SetRects(FillPolygon(vertices)); }
    void SetRleLines(std::span<const CRleLine> lines, CPoint origin) override;
    void SetBitRows(std::span<const std::vector<bool>> rows, CPoint origin) override;

    void Unite(const CRect& rect) override { Unite(CRegion(rect)); }
    void Unite(const IRegion& other) override { checkMemory(pixman_region32_union(&pixels, &pixels, pixelsOf(other))); }
    void Subtract(const CRect& rect) override { Subtract(CRegion(rect)); }
    void Subtract(const IRegion& other) override
    {
        checkMemory(pixman_region32_subtract(&pixels, &pixels, pixelsOf(other)));
    }
    void Intersect(const CRect& rect) override { Intersect(CRegion(rect)); }
    void Intersect(const IRegion& other) override
    {
        checkMemory(pixman_region32_intersect(&pixels, &pixels, pixelsOf(other)));
    }
    void Offset(int dx, int dy) override { pixman_region32_translate(&pixels, dx, dy); }
    void Transpose() override
    {
        // Bands turned on their side are columns and seldom in band order, so the rectangles are
        // set anew instead of being written back in place.
        changeRects([](const CRect& rect) { return rect.Transposed(); });
    }
    void Scale(const Korv::rational& horizontal, const Korv::rational& vertical) override;
    void Grow(int dx, int dy) override;

    bool IsEmpty() const override { return boxes().empty(); }
    bool IsRect() const override { return boxes().size() == 1; }
    bool IsEqual(const IRegion& other) const override
    {
        // Pixman's empty regions remember where they were.
        return IsEmpty() ? other.IsEmpty() : pixman_region32_equal(&pixels, pixelsOf(other));
    }
    CRect GetBoundingRect() const override { return IsEmpty() ? CRect() : toRect(pixels.extents); }
    int64_t GetArea() const override { return GetAreaInside(GetBoundingRect()); }
    int64_t GetAreaInside(const CRect& rect) const override;
    int64_t GetAreaInside(const IRegion& other) const override;
    bool Contains(CPoint point) const override
    {
        return pixman_region32_contains_point(&pixels, point.X, point.Y, nullptr);
    }
    // Pixman answers in, out or partly in. Only the first means contained, while the last two
    // cases of overlap, in and partly in, both count as intersecting. Empty rectangles are settled
    // before pixman is asked.
    bool Contains(const CRect& rect) const override { return rect.IsEmpty() || locate(rect) == PIXMAN_REGION_IN; }
    bool Contains(const IRegion& other) const override;
    bool Intersects(const CRect& rect) const override { return !rect.IsEmpty() && locate(rect) != PIXMAN_REGION_OUT; }
    bool Intersects(const IRegion& other) const override;

    std::vector<CRect> GetRects() const override;
    std::vector<CPoint> GetOutlinePoints() const override;
    CRleLine GetRleLine(int y, CRleLineBuffer& buffer) const override;
    std::vector<Korv::CPtr<IRegion>> GetConnectedParts() const override
    {
        // Parts join through sides only and holes through corners too, so a diagonal contact never
        // both connects the pixels and separates the background.
        return CConnectedRects(GetRects(), TConnectivity::Four).ToRegions();
    }
    std::vector<Korv::CPtr<IRegion>> GetHoles() const override;
    CRotatedRect GetRotatedBoundingRect() const override { return FindLeastAreaRect(GetRects()); }

private:
    // Mutable because pixman takes even the regions that it only reads as writable.
    mutable pixman_region32_t pixels;

    // Every region is one of these: the interface only keeps pixman out of the header.
    static const CRegion& of(const IRegion& region) { return static_cast<const CRegion&>(region); }
    static pixman_region32_t* pixelsOf(const IRegion& region) { return &of(region).pixels; }

    void initialize(const CRect& rect);
    std::span<const pixman_box32_t> boxes() const;
    std::span<const pixman_box32_t> boxesFromRow(int top) const;
    std::span<const pixman_box32_t> boxesInRows(int top, int bottom) const;
    pixman_region_overlap_t locate(const CRect& rect) const;
    void growVertically(int dy);

    // Works on a copy of the rectangles, so the change may leave them overlapping, touching or out
    // of order: SetRects makes bands of them again.
    template<class TChange>
    void changeRects(TChange change)
    {
        std::vector<CRect> rects = GetRects();
        std::transform(rects.begin(), rects.end(), rects.begin(), change);
        SetRects(rects);
    }
};

// Expects pixels that are either new or already finalized, since whatever they held is overwritten
// without being released.
void CRegion::initialize(const CRect& rect)
{
    pixman_box32_t box = toBox(rect);
    if (rect.IsEmpty())
        pixman_region32_init(&pixels);
    else
        pixman_region32_init_with_extents(&pixels, &box);
}

// The span points into the region's own storage, so it must not be used after the region changes.
std::span<const pixman_box32_t> CRegion::boxes() const
{
    int count = 0;
    const pixman_box32_t* first = pixman_region32_rectangles(&pixels, &count);
    return {first, first + count};
}

// The boxes come in bands of equal rows, from the top: those that reach down to the row or further are the boxes from
// the first one that ends below it on, and the boxes of the row come first among them.
std::span<const pixman_box32_t> CRegion::boxesFromRow(int top) const
{
    // Bands do not overlap, so the lower edges never decrease and can be searched by halves. With
    // bands over rows 0-5, 5-9 and 12-20, the ends being exclusive, row 9 skips the first two and
    // yields the third, although that one starts below the row: callers must still check the upper
    // edge.
    const std::span<const pixman_box32_t> all = boxes();
    return {std::partition_point(all.begin(), all.end(), [top](const auto& box) { return box.y2 <= top; }), all.end()};
}

std::span<const pixman_box32_t> CRegion::boxesInRows(int top, int bottom) const
{
    const std::span<const pixman_box32_t> below = boxesFromRow(top);
    // Upper edges never decrease either, so the boxes that start above the bottom are a prefix of
    // those left.
    return {below.begin(),
        std::partition_point(below.begin(), below.end(), [bottom](const auto& box) { return box.y1 < bottom; })};
}

pixman_region_overlap_t CRegion::locate(const CRect& rect) const
{
    pixman_box32_t box = toBox(rect);
    return pixman_region32_contains_rectangle(&pixels, &box);
}

void CRegion::Serialize(Korv::CArchive& archive)
{
    archive.SerializeVersion(0);
    std::vector<CRect> rects = GetRects();
    // Storing and loading share this path. The vector takes the size that the archive returns, and
    // on loading each side is then replaced by the value read.
    rects.resize(archive.SerializeCount(rects.size(), sizeof(CRect)));
    for (CRect& rect : rects) {
        for (int* side : {&rect.Left, &rect.Top, &rect.Right, &rect.Bottom})
            archive.Serialize(*side);
    }
    if (archive.IsLoading()) {
        // Loaded rectangles must already be in band order, and their overall width and height must
        // fit an int. The differences are taken in 64 bits, because the check itself could
        // overflow: from -2000000000 to 2000000000 is 4000000000, more than an int holds.
        const CRect bounds = GetBounds(rects);
        archive.Check(AreBands(rects) && std::in_range<int>(int64_t{bounds.Right} - bounds.Left)
            && std::in_range<int>(int64_t{bounds.Bottom} - bounds.Top));
        SetRects(rects);
    }
}

void CRegion::SetRect(const CRect& rect)
{
    pixman_region32_fini(&pixels);
    initialize(rect);
}

// Calls itself once for rectangles that are not in band order, which relies on UniteIntoBands
// giving a result that AreBands accepts; otherwise the recursion would not end.
void CRegion::SetRects(std::span<const CRect> rects)
{
    // Pixman takes any rectangles, but its time grows with the square of how many of them share a row.
    if (!AreBands(rects))
        return SetRects(UniteIntoBands(rects));
    // The boxes are copied before the old content is released, so running out of memory here
    // leaves the region as it was.
    std::vector<pixman_box32_t> filled(rects.size());
    std::transform(rects.begin(), rects.end(), filled.begin(), toBox);
    pixman_region32_fini(&pixels);
    checkMemory(pixman_region32_init_rects(&pixels, filled.data(), static_cast<int>(filled.size())));
}

void CRegion::SetRleLines(std::span<const CRleLine> lines, CPoint origin)
{
    std::vector<CRect> runs;
    for (int y = 0; y < std::ssize(lines); ++y) {
        for (const CRleStroke stroke : lines[y])
            runs.push_back(CRect(stroke.Start, y, stroke.End, y + 1).Shifted(origin));
    }
    SetRects(runs);
}

void CRegion::SetBitRows(std::span<const std::vector<bool>> rows, CPoint origin)
{
    std::vector<CRect> cells;
    for (int y = 0; y < std::ssize(rows); ++y) {
        for (int x = 0; x < std::ssize(rows[y]); ++x) {
            // One cell per set bit is enough, as SetRects joins the neighbours.
            if (rows[y][x])
                cells.emplace_back(origin + CPoint{x, y}, Korv::CSize{1, 1});
        }
    }
    SetRects(cells);
}

void CRegion::Scale(const Korv::rational& horizontal, const Korv::rational& vertical)
{
    Korv::Assert(horizontal > 0 && vertical > 0);
    // Rounding outward can make neighbours overlap: scaled by 3/2, columns 0-1 and 1-2 become 0-2
    // and 1-3, which share column 1. Setting the rectangles anew unites them. A negative factor
    // would swap the sides, hence the assertion.
    changeRects([&](const CRect& rect) {
        return CRect((rect.Left * horizontal).Floor(), (rect.Top * vertical).Floor(), (rect.Right * horizontal).Ceil(),
            (rect.Bottom * vertical).Ceil());
    });
}

void CRegion::Grow(int dx, int dy)
{
    if (IsRect())
        return SetRect(GetBoundingRect().Inflated(dx, dy));
    // The rectangles of a band are whole runs, so each grows or shrinks on its own.
    if (dx != 0)
        changeRects([dx](const CRect& rect) { return rect.Inflated(dx, 0); });
    // Rectangles of adjacent bands may touch, so shrinking each one by dy would cut gaps along
    // seams inside the region. The vertical step therefore works on the region as a whole.
    growVertically(dy);
}

// Combines the region with shifted copies of itself. Each round doubles the height of the window that is covered.
void CRegion::growVertically(int dy)
{
    // For dy = 2 the window is 5 rows, and the steps 1, 2 and 1 bring the covered height from 1 to
    // 2, 4 and 5. The last step is cut short so as not to pass the window. With dy = 0 the loop
    // does not run.
    const int window = 2 * std::abs(dy) + 1;
    for (int covered = 1; covered < window;) {
        const int step = std::min(covered, window - covered);
        CRegion shifted(*this);
        shifted.Offset(0, step);
        if (dy > 0)
            Unite(shifted);
        else
            Intersect(shifted);
        covered += step;
    }
    // The copies were all shifted down, so the result is moved back up by half the window. For dy
    // = 2, row 10 has grown to rows 10-14 and ends as 8-12; for dy = -2, rows 0-9 have shrunk to
    // 4-9 and end as 2-7.
    Offset(0, -std::abs(dy));
}

int64_t CRegion::GetAreaInside(const CRect& rect) const
{
    int64_t area = 0;
    // Boxes never overlap, so their clipped areas can simply be added up.
    for (const pixman_box32_t& box : boxesInRows(rect.Top, rect.Bottom))
        area += (toRect(box) & rect).Area();
    return area;
}

int64_t CRegion::GetAreaInside(const IRegion& other) const
{
    // A single rectangle on either side needs only a sum over the other's boxes; the intersection
    // is built only when neither is one.
    if (other.IsRect())
        return GetAreaInside(other.GetBoundingRect());
    if (IsRect())
        return other.GetAreaInside(GetBoundingRect());
    CRegion common;
    checkMemory(pixman_region32_intersect(&common.pixels, &pixels, pixelsOf(other)));
    return common.GetArea();
}

bool CRegion::Contains(const IRegion& other) const
{
    const auto inner = of(other).boxes();
    // A box may be covered by several boxes of this region together, which pixman takes into
    // account. An empty region has no boxes and so is contained.
    return std::all_of(inner.begin(), inner.end(), [this](const auto& box) { return Contains(toRect(box)); });
}

bool CRegion::Intersects(const IRegion& other) const
{
    const CRect common = GetBoundingRect() & other.GetBoundingRect();
    const auto own = boxesInRows(common.Top, common.Bottom);
    // Walks the side with fewer boxes in the common rows. The comparison is strict and the common
    // rectangle is the same from both sides, so the swapped call does not swap back.
    if (own.size() > of(other).boxesInRows(common.Top, common.Bottom).size())
        return other.Intersects(*this);
    return std::any_of(own.begin(), own.end(), [&](const auto& box) { return other.Intersects(toRect(box) & common); });
}

std::vector<CRect> CRegion::GetRects() const
{
    const std::span<const pixman_box32_t> all = boxes();
    std::vector<CRect> rects(all.size());
    std::transform(all.begin(), all.end(), rects.begin(), toRect);
    return rects;
}

std::vector<CPoint> CRegion::GetOutlinePoints() const
{
    std::vector<CPoint> points;
    // Four corners for each box; a corner that two boxes share appears twice.
    points.reserve(4 * boxes().size());
    for (const pixman_box32_t& box : boxes())
        points.insert(points.end(), {{box.x1, box.y1}, {box.x2, box.y1}, {box.x2, box.y2}, {box.x1, box.y2}});
    return points;
}

CRleLine CRegion::GetRleLine(int y, CRleLineBuffer& buffer) const
{
    buffer.Clear();
    // The row's boxes are one band, which ends at the first box that starts below the row: walking there costs less
    // than a second search.
    for (const pixman_box32_t& box : boxesFromRow(y)) {
        if (box.y1 > y)
            break;
        buffer.Add(std::max(box.x1, 0), std::min(box.x2, MaxImageSide));
    }
    return buffer;
}

std::vector<Korv::CPtr<IRegion>> CRegion::GetHoles() const
{
    // With a margin all around, whatever is not enclosed is one piece, and the first.
    CRegion complement(GetBoundingRect().Inflated(1, 1));
    complement.Subtract(*this);
    auto pieces = CConnectedRects(complement.GetRects(), TConnectivity::Eight).ToRegions();
    // The margin holds the topmost pixel, so the outer piece comes first in raster order. For a
    // ring over 3 by 3 pixels the complement is the margin and the centre, and only the centre
    // remains. An empty region still gets a margin, so there is always a piece to erase.
    pieces.erase(pieces.begin());
    return pieces;
}

const Korv::CClassRegistrar<CRegion> registrar("Image.Region");

} // namespace

Korv::CPtr<IRegion> CreateRegionObject(const CRect& rect)
{
    return Korv::MakeObject<CRegion>(rect);
}

} // namespace Image
