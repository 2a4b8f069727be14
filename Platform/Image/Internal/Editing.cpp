/*
 * Edits images in place or into new ones, working on strokes of black in black-and-white images
 * and on bytes in gray and colour ones. Paint and Invert clip the region to the image and visit it
 * row by row, each row with a mask of the columns to change. Cut is built from CopyInto and Paint.
 * EraseSmallAreas collects black runs, groups them into connected areas and paints the chosen ones
 * white in one go.
 */
#include "Inc/RleLines.h"
#include "Platform/Image/Internal/Bands.h"
#include "Platform/Image/Internal/Operations.h"

namespace Image {

namespace {

// Calls `visit(y, mask)` for the rows of the region's part inside the image.
template<class TVisitor>
void forEachRow(const IImage& image, const IRegion& region, TVisitor visit)
{
    // The caller's region is left as it is. After the clipping, each row and column handed to
    // `visit` exists in the image, so the visitors do no range checks.
    const auto inside = CreateRegionObject(GetImageRect(image));
    inside->Intersect(region);
    CRleLineBuffer mask;
    ForEachBand(inside->GetRects(), [&](std::span<const Korv::CRect> band) {
        // The rows of a band have the same columns, so one mask serves them all.
        mask.Clear();
        for (const Korv::CRect& rect : band)
            mask.Add(rect.Left, rect.Right);
        for (int y = band.front().Top; y < band.front().Bottom; ++y)
            visit(y, mask.Line());
    });
}

void combineWithRegion(IImage& image, const IRegion& region, TRleOperation operation)
{
    CRlePixels& pixels = image.GetRlePixels();
    const CRleStroke wholeRow{0, image.GetWidth()};
    CRleLineBuffer result;
    forEachRow(image, region, [&](int y, CRleLine mask) {
        const CRleLine line = pixels.Line(y);
        // Inverting a whole row, as inverting a whole page does in every row, is taking its white runs: one pass
        // over its own strokes.
        if (operation == TRleOperation::SymmetricDifference && mask.StrokeCount() == 1 && mask.Front() == wholeRow) {
            // A line of n strokes leaves at most n + 1 white runs: at width 10, the single stroke
            // [2, 5) leaves [0, 2) and [5, 10).
            result.Rewrite(line.StrokeCount() + 1,
                [&](CRleStroke* target) { return InvertRleLine(line, wholeRow.End, target) - 1; });
        } else {
            CombineRleLines(line, mask, operation, result);
        }
        // The new row is built in a separate buffer, because the old one is read until the
        // combination is done.
        pixels.SetLine(y, result.Line());
    });
}

// Calls `change(bytes)` for each run of the region's pixels in a gray or colour image.
template<class TChange>
void changeBytes(IImage& image, const IRegion& region, TChange change)
{
    CBytePixels& pixels = image.GetBytePixels();
    const int pixelSize = BytesPerPixel(image.GetColorType());
    forEachRow(image, region, [&](int y, CRleLine mask) {
        const std::span<uint8_t> line = pixels.WritableLine(y);
        // Columns become byte offsets: in a colour image the run [4, 6) is the 6 bytes from offset
        // 12.
        for (const CRleStroke run : mask)
            change(line.subspan(run.Start * pixelSize, run.Length() * pixelSize));
    });
}

// Adds the part of a line in the columns [left, right), moved by the offset.
void addPart(CRleLineBuffer& buffer, CRleLine line, int left, int right, int offset = 0)
{
    // A crossing stroke may stick out of the range, so it is clipped before it is moved: [3, 12)
    // cut to the columns [5, 10) with offset 2 gives [7, 12).
    for (const CRleStroke stroke : line.Crossing(left, right))
        buffer.Add(std::max<int>(stroke.Start, left) + offset, std::min<int>(stroke.End, right) + offset);
}

void copyRuns(const CRlePixels& source, CRlePixels& target, const Korv::CRect& place, Korv::CPoint point)
{
    CRleLineBuffer line;
    for (int y = place.Top; y < place.Bottom; ++y) {
        // Each row is put together again from left to right: the target up to the place, the
        // source's part, then the target after the place.
        line.Clear();
        addPart(line, target.Line(y), 0, place.Left);
        // The source is addressed in its own columns and moved back by the offset. With the point
        // at -3 and the place starting at 0, reading starts at source column 3.
        addPart(line, source.Line(y - point.Y), place.Left - point.X, place.Right - point.X, point.X);
        addPart(line, target.Line(y), place.Right, target.Width());
        target.SetLine(y, line.Line());
    }
}

} // namespace

void Paint(IImage& image, const IRegion& region, const CImageColor& color)
{
    switch (image.GetColorType()) {
    case TColorType::BlackWhite:
        // Strokes are black, so white takes the region away from them and a colour not marked
        // white adds it.
        return combineWithRegion(image, region, color.IsWhite ? TRleOperation::Difference : TRleOperation::Union);
    case TColorType::Gray:
        return changeBytes(
            image, region, [gray = color.Gray](std::span<uint8_t> run) { std::fill(run.begin(), run.end(), gray); });
    case TColorType::Color:
        return changeBytes(image, region, [color](std::span<uint8_t> run) {
            // Pixels are stored as blue, green, red. The run holds whole pixels, as changeBytes
            // multiplies both its start and its length by the pixel size.
            for (size_t i = 0; i < run.size(); i += 3) {
                run[i] = color.Blue;
                run[i + 1] = color.Green;
                run[i + 2] = color.Red;
            }
        });
    }
}

void Invert(IImage& image, const IRegion& region)
{
    if (IsBWImage(image))
        return combineWithRegion(image, region, TRleOperation::SymmetricDifference);
    changeBytes(image, region, [](std::span<uint8_t> run) {
        for (uint8_t& byte : run)
            byte = 255 - byte;
    });
}

void CopyInto(const IImage& source, IImage& target, Korv::CPoint point)
{
    // Rows are written while others are still to be read, so copying an image into itself would
    // read pixels already replaced.
    Korv::Assert(source.GetColorType() == target.GetColorType() && &source != &target);
    // The place is in target coordinates; subtracting the point leads back to the source. A source
    // 100 wide put at -30 fills target columns 0 to 69 from source column 30 on.
    const Korv::CRect place = GetImageRect(source).Shifted(point) & GetImageRect(target);
    if (IsBWImage(source))
        return copyRuns(source.GetRlePixels(), target.GetRlePixels(), place, point);
    const int pixelSize = BytesPerPixel(source.GetColorType());
    const CBytePixels& from = source.GetBytePixels();
    CBytePixels& to = target.GetBytePixels();
    for (int y = place.Top; y < place.Bottom; ++y) {
        std::copy_n(&from.Line(y - point.Y)[(place.Left - point.X) * pixelSize], place.Width() * pixelSize,
            &to.WritableLine(y)[place.Left * pixelSize]);
    }
}

Korv::CPtr<IImage> Cut(const IImage& image, const IRegion& region, const CImageColor& fill)
{
    const Korv::CRect bounds = region.GetBoundingRect();
    const auto result = CreateImage(image.GetColorType(), InfoWithSize(image, bounds.Size()), fill);
    // Moves the corner of the bounds to (0, 0). Where the region overhangs the image nothing is
    // copied, and the fill from the creation remains.
    CopyInto(image, *result, -bounds.TopLeft());
    // The copy took the whole bounding box, so for other shapes the pixels outside the region are
    // filled again. They are found in the image's coordinates and then moved to those of the
    // result.
    if (!region.IsRect()) {
        const auto outside = CreateRegionObject(bounds);
        outside->Subtract(region);
        outside->Offset(-bounds.Left, -bounds.Top);
        Paint(*result, *outside, fill);
    }
    return result;
}

std::vector<Korv::CRect> GetBlackRuns(const IImage& image, const Korv::CRect& rect)
{
    // The rectangle must lie inside the image, as its rows are used directly as line numbers.
    const CRlePixels& pixels = image.GetRlePixels();
    std::vector<Korv::CRect> runs;
    CRleLineBuffer line;
    for (int y = rect.Top; y < rect.Bottom; ++y) {
        line.Clear();
        addPart(line, pixels.Line(y), rect.Left, rect.Right);
        for (const CRleStroke stroke : line)
            runs.emplace_back(stroke.Start, y, stroke.End, y + 1);
    }
    return runs;
}

void EraseSmallAreas(IImage& image, const IRegion& region, int maxSize)
{
    // One pixel around the region is enough to see that an area leaves it.
    const Korv::CRect window = region.GetBoundingRect().Inflated(1, 1) & GetImageRect(image);
    // Pixels that meet only at a corner belong to one area, so a diagonal line is judged as a
    // whole.
    const CConnectedRects areas(GetBlackRuns(image, window), TConnectivity::Eight);
    std::vector<Korv::CRect> garbage;
    for (int i = 0; i < areas.Count(); ++i) {
        const std::span<const Korv::CRect> runs = areas.Part(i);
        const Korv::CRect bounds = GetBounds(runs);
        // The size is the longer side of the bounding box, not the pixel count: with a limit of
        // 10, a line of 1 x 20 stays. A single run that is not within the region, such as one in
        // the extra frame of pixels, saves its whole area.
        if (std::max(bounds.Width(), bounds.Height()) <= maxSize
            && std::all_of(runs.begin(), runs.end(), [&](const Korv::CRect& run) { return region.Contains(run); }))
            garbage.insert(garbage.end(), runs.begin(), runs.end());
    }
    const auto erased = CreateRegionObject();
    erased->SetRects(garbage);
    Paint(image, *erased, WhiteColor);
}

} // namespace Image
