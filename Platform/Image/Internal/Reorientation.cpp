#include "Inc/RleLines.h"
#include "Platform/Image/Internal/AffineMaps.h"
#include "Platform/Image/Internal/Operations.h"

#include <cstring>
#include <numeric>

namespace Image {

namespace {

// Calls `visit(start, end, isBlack)` for each span of columns in which a line differs from the one above, from the top
// down to an empty line below the last. Only there a vertical run starts or ends.
template<class Visitor>
void forEachVerticalChange(const CRlePixels& source, Visitor&& visit)
{
    CRleLine above = EmptyRleLine;
    for (int y = 0; y <= source.Height(); ++y) {
        const CRleLine line = y < source.Height() ? source.Line(y) : EmptyRleLine;
        ForEachRleDifference(above, line, [&](int start, int end, bool isBlack) { visit(y, start, end, isBlack); });
        above = line;
    }
}

// Two walks over the source: the first counts the runs of each column, and the second puts each in its place. On a
// page of noise the runs are millions, and a list of them in the order of the walk, to be sorted by column, took
// three times the room of the strokes that it made.
void transposeRuns(const CRlePixels& source, CRlePixels& target)
{
    const int width = source.Width();
    // A run ends in each column of a span that turns white; counted at the ends of the span, and summed up after.
    std::vector<int64_t> countSteps(width + 1);
    forEachVerticalChange(source, [&](int /*y*/, int start, int end, bool isBlack) {
        if (!isBlack) {
            ++countSteps[start];
            --countSteps[end];
        }
    });
    std::vector<size_t> columnStarts(width);
    size_t runCount = 0;
    int64_t columnCount = 0;
    for (int x = 0; x < width; ++x) {
        columnStarts[x] = runCount;
        columnCount += countSteps[x];
        runCount += static_cast<size_t>(columnCount);
    }

    // Where the next run of each column goes, and at last where the column ends.
    std::vector<size_t> columnEnds = columnStarts;
    std::vector<CRleStroke> strokes(runCount);
    std::vector<int> runTops(width);
    forEachVerticalChange(source, [&](int y, int start, int end, bool isBlack) {
        if (isBlack) {
            std::fill(runTops.begin() + start, runTops.begin() + end, y);
            return;
        }
        for (int x = start; x < end; ++x)
            strokes[columnEnds[x]++] = CRleStroke(runTops[x], y);
    });
    for (int x = 0; x < width; ++x)
        target.SetLine(x, std::span(strokes).subspan(columnStarts[x], columnEnds[x] - columnStarts[x]));
}

template<int PixelSize>
void transposeBytes(const CBytePixels& source, CBytePixels& target)
{
    // So many source rows are read side by side, which keeps their current bytes in the cache.
    constexpr int StripHeight = 64;
    const size_t stride = source.Line(0).size();
    for (int top = 0; top < source.Height(); top += StripHeight) {
        const int height = std::min(StripHeight, source.Height() - top);
        for (int x = 0; x < target.Height(); ++x) {
            const uint8_t* from = &source.Line(top)[x * PixelSize];
            uint8_t* to = &target.WritableLine(x)[top * PixelSize];
            for (int row = 0; row < height; ++row)
                std::memcpy(to + row * PixelSize, from + row * stride, PixelSize);
        }
    }
}

void mirrorRuns(const CRlePixels& source, CRlePixels& target, TMirrorDirection direction)
{
    std::vector<CRleStroke> strokes;
    for (int y = 0; y < source.Height(); ++y) {
        const CRleLine line = source.Line(y);
        if (direction == TMirrorDirection::TopBottom) {
            target.SetLine(source.Height() - 1 - y, line);
            continue;
        }
        strokes.resize(line.StrokeCount());
        std::transform(line.begin(), line.end(), strokes.rbegin(), [width = source.Width()](CRleStroke stroke) {
            return CRleStroke(width - stroke.End, width - stroke.Start);
        });
        target.SetLine(y, strokes);
    }
}

template<int PixelSize>
void mirrorBytes(const CBytePixels& source, CBytePixels& target, TMirrorDirection direction)
{
    for (int y = 0; y < source.Height(); ++y) {
        const std::span<const uint8_t> from = source.Line(y);
        if (direction == TMirrorDirection::TopBottom) {
            std::copy(from.begin(), from.end(), target.WritableLine(source.Height() - 1 - y).begin());
            continue;
        }
        const std::span<uint8_t> to = target.WritableLine(y);
        for (size_t i = 0; i < from.size(); i += PixelSize)
            std::memcpy(&to[from.size() - PixelSize - i], &from[i], PixelSize);
    }
}

// Gives each target pixel the source pixel under its centre; those that fall outside the source are left alone.
template<int PixelSize>
void sampleBytes(const IImage& source, IImage& target, const CAffineMap toSource)
{
    const CBytePixels& from = source.GetBytePixels();
    const Korv::CSize sourceSize = GetImageSize(source);
    const int width = target.GetWidth();
    for (int y = 0; y < target.GetHeight(); ++y) {
        uint8_t* to = target.GetBytePixels().WritableLine(y).data();
        for (int x = 0; x < width; ++x) {
            const CPlanePoint at = Apply(toSource, {x + 0.5, y + 0.5});
            if (0 <= at.X && at.X < sourceSize.Width && 0 <= at.Y && at.Y < sourceSize.Height) {
                const uint8_t* line = from.Line(static_cast<int>(at.Y)).data();
                std::memcpy(to + x * PixelSize, line + static_cast<int>(at.X) * PixelSize, PixelSize);
            }
        }
    }
}

Korv::CPtr<IImage> rotateBySampling(const IImage& image, const Korv::rational& degrees, const CImageColor& fill)
{
    if (IsBWImage(image))
        return ToBlackWhite(*rotateBySampling(*ToGray(image), degrees, fill.IsWhite ? WhiteColor : BlackColor), 0);
    const Korv::CSize size = RotatedSize(GetImageSize(image), degrees);
    const auto result = CreateImage(image.GetColorType(), InfoWithSize(image, size), fill);
    const CAffineMap toSource = RotationMap(GetImageSize(image), size, degrees).Inverse();
    WithPixelSize(image, [&](auto pixelSize) { sampleBytes<pixelSize>(image, *result, toSource); });
    return result;
}

} // namespace

Korv::CPtr<IImage> Transpose(const IImage& image)
{
    const CImageInfo& info = image.GetInfo();
    const auto result = CreateImage(
        image.GetColorType(), {info.Height, info.Width, info.VerticalResolution, info.HorizontalResolution});
    if (IsBWImage(image))
        transposeRuns(image.GetRlePixels(), result->GetRlePixels());
    else
        WithPixelSize(
            image, [&](auto pixelSize) { transposeBytes<pixelSize>(image.GetBytePixels(), result->GetBytePixels()); });
    return result;
}

Korv::CPtr<IImage> Mirror(const IImage& image, TMirrorDirection direction)
{
    const auto result = CreateImage(image.GetColorType(), image.GetInfo());
    if (IsBWImage(image)) {
        mirrorRuns(image.GetRlePixels(), result->GetRlePixels(), direction);
    } else {
        WithPixelSize(image,
            [&](auto pixelSize) { mirrorBytes<pixelSize>(image.GetBytePixels(), result->GetBytePixels(), direction); });
    }
    return result;
}

Korv::CPtr<IImage> Rotate(const IImage& image, const Korv::rational& degrees, const CImageColor& fill)
{
    const std::optional<int> turns = CountQuarterTurns(degrees);
    if (!turns)
        return rotateBySampling(image, degrees, fill);
    switch (*turns) {
    case 1:
        return Mirror(*Transpose(image), TMirrorDirection::LeftRight);
    case 2:
        return Mirror(*Mirror(image, TMirrorDirection::LeftRight), TMirrorDirection::TopBottom);
    case 3:
        return Mirror(*Transpose(image), TMirrorDirection::TopBottom);
    default:
        return image.Clone();
    }
}

} // namespace Image
