#include "Inc/RleLines.h"
#include "Platform/Image/Internal/AffineMaps.h"
#include "Platform/Image/Internal/Operations.h"

#include <cstring>
#include <numeric>

namespace Image {

namespace {

// Only the columns in which a line differs from the one above cost anything: there a vertical run starts or ends.
void transposeRuns(const CRlePixels& source, CRlePixels& target)
{
    struct CVerticalRun {
        int X;
        CRleStroke Rows;
    };
    // On a page the runs are about as many as the strokes, so that the vector seldom has to move.
    std::vector<CVerticalRun> runs;
    size_t strokeCount = 0;
    for (int y = 0; y < source.Height(); ++y)
        strokeCount += source.Line(y).StrokeCount();
    runs.reserve(strokeCount);
    std::vector<int> runTops(source.Width());
    std::vector<size_t> columnEnds(source.Width());
    int y = 0;
    const auto startRuns = [&](int start, int end) { std::fill(runTops.begin() + start, runTops.begin() + end, y); };
    const auto endRuns = [&](int start, int end) {
        for (int x = start; x < end; ++x) {
            runs.push_back({x, {runTops[x], y}});
            ++columnEnds[x];
        }
    };
    CRleLine above = EmptyRleLine;
    for (; y <= source.Height(); ++y) {
        const CRleLine line = y < source.Height() ? source.Line(y) : EmptyRleLine;
        ForEachRleDifference(above, line, [&](int start, int end, bool isBlack) {
            if (isBlack)
                startRuns(start, end);
            else
                endRuns(start, end);
        });
        above = line;
    }

    // A counting sort by column keeps the runs of each in order from the top.
    std::exclusive_scan(columnEnds.begin(), columnEnds.end(), columnEnds.begin(), size_t{0});
    std::vector<CRleStroke> strokes(runs.size());
    for (const CVerticalRun& run : runs)
        strokes[columnEnds[run.X]++] = run.Rows;
    size_t columnStart = 0;
    for (int x = 0; x < source.Width(); ++x) {
        target.SetLine(x, std::span(strokes).subspan(columnStart, columnEnds[x] - columnStart));
        columnStart = columnEnds[x];
    }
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
