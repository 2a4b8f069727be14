#include "Inc/RleLines.h"
#include "Platform/Image/Internal/AffineMaps.h"
#include "Platform/Image/Internal/Operations.h"

#include <array>
#include <cstring>
#include <numeric>

namespace Image {

namespace {

// The room that the bands use in turn.
struct CBandBuffers {
    struct CVerticalRun {
        int X;
        CRleStroke Rows;
    };
    // In the order in which the walk finds them.
    std::vector<CVerticalRun> Runs;
    // The same, column after column.
    std::vector<CRleStroke> Strokes;
};

// Transposes the columns [left, right). Only the columns in which a line differs from the one above cost anything:
// there a vertical run starts or ends. The runs are listed as the walk finds them, then sorted by column.
void transposeBand(const CRlePixels& source, int left, int right, CBandBuffers& buffers, CRlePixels& target)
{
    std::vector<CBandBuffers::CVerticalRun>& runs = buffers.Runs;
    const int width = right - left;
    const bool isWhole = width == source.Width();
    // The lines cut to the band, the one above and the present one, each with its terminator.
    std::array<std::vector<CRleStroke>, 2> cuts;
    if (!isWhole) {
        for (std::vector<CRleStroke>& cut : cuts)
            cut.resize(width + 1);
    }
    const auto lineAt = [&](int y) {
        if (y == source.Height())
            return EmptyRleLine;
        if (isWhole)
            return source.Line(y);
        CRleStroke* const cut = cuts[y % 2].data();
        return CRleLine(cut, CropRleLine(source.Line(y), left, right, cut, -left) - 1);
    };

    runs.clear();
    std::vector<int> runTops(width);
    std::vector<size_t> columnEnds(width);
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
        const CRleLine line = lineAt(y);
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
    std::vector<CRleStroke>& strokes = buffers.Strokes;
    strokes.resize(runs.size());
    for (const CBandBuffers::CVerticalRun& run : runs)
        strokes[columnEnds[run.X]++] = run.Rows;
    size_t columnStart = 0;
    for (int x = 0; x < width; ++x) {
        target.SetLine(left + x, std::span(strokes).subspan(columnStart, columnEnds[x] - columnStart));
        columnStart = columnEnds[x];
    }
}

// The columns go in bands of about so many vertical runs each: on a page of noise the runs are millions, and a list of
// all of them beside the strokes that they make would take three times the room of the image. On a page of text the
// whole width is one band.
void transposeRuns(const CRlePixels& source, CRlePixels& target)
{
    // The runs are about as many as the strokes, and this many take a few megabytes to list and to sort.
    constexpr size_t RunsPerBand = size_t{1} << 18;
    // But an image of long rules along its lines has few strokes and about as many runs as black pixels, each run
    // holding one at least: so many black pixels to a band bound its lists to some ten megabytes.
    constexpr size_t MaxBlackPixelsPerBand = size_t{1} << 20;
    // The black pixels need only be estimated, from one line in so many, since the bands change nothing but the room.
    constexpr int LinesPerSample = 16;
    size_t strokeCount = 0;
    for (int y = 0; y < source.Height(); ++y)
        strokeCount += source.Line(y).StrokeCount();
    size_t blackPixels = 0;
    for (int y = 0; y < source.Height(); y += LinesPerSample) {
        for (const CRleStroke stroke : source.Line(y))
            blackPixels += static_cast<size_t>(stroke.Length()) * LinesPerSample;
    }
    const auto width = static_cast<size_t>(source.Width());
    const size_t bandCount =
        std::min(width, std::max(strokeCount / RunsPerBand, blackPixels / MaxBlackPixelsPerBand) + 1);
    const auto bandWidth = static_cast<int>((width + bandCount - 1) / bandCount);
    CBandBuffers buffers;
    // So that the lists seldom have to move.
    buffers.Runs.reserve(strokeCount / bandCount);
    buffers.Strokes.reserve(strokeCount / bandCount);
    for (int left = 0; left < source.Width(); left += bandWidth)
        transposeBand(source, left, std::min(source.Width(), left + bandWidth), buffers, target);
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
