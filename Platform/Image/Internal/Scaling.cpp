#include "Inc/RleLines.h"
#include "Platform/Image/Internal/Operations.h"

#include <cstring>

namespace Image {

namespace {

// Two of a cell's four pixels are black when one of its columns is black in both lines, or both columns in either.
// An odd last row or column stands in for its missing neighbour.
//
// So each stretch of columns that is black in either line gives one run of cells: those it covers whole, and a cell
// that it covers only half when that column is black in both lines or is the odd last one. Every other cell that the
// stretch touches is covered whole, so only the colours at its two ends are kept.
void halveRuns(const CRlePixels& source, CRlePixels& target)
{
    // The strokes of a target line, which never outnumber its words. They are written directly rather than through a
    // line buffer, since every page is halved.
    std::vector<CRleStroke> line(MaxRleLineWords(target.Width()));
    size_t count = 0;
    struct CStretch {
        int Start;
        int End;
        bool StartsBlackInBoth;
        bool EndsBlackInBoth;
    };
    const auto addCells = [&](const CStretch& stretch) {
        const int first = (stretch.Start + (stretch.StartsBlackInBoth ? 0 : 1)) / 2;
        const int last = (stretch.End + (stretch.EndsBlackInBoth || stretch.End == source.Width() ? 1 : 0)) / 2;
        // Cells of two stretches may touch, and then make one stroke.
        if (first >= last)
            return;
        if (count > 0 && first == line[count - 1].End)
            line[count - 1] = {line[count - 1].Start, last};
        else
            line[count++] = {first, last};
    };
    for (int y = 0; y < target.Height(); ++y) {
        count = 0;
        // Before the first interval, a stretch that ends left of every column.
        CStretch stretch{-1, -1, false, false};
        const CRleLine upper = source.Line(2 * y);
        const CRleLine lower = source.Line(std::min(2 * y + 1, source.Height() - 1));
        ForEachRleBlackInterval(upper, lower, [&](int start, int end, bool isUpperBlack, bool isLowerBlack) {
            const bool isBlackInBoth = isUpperBlack && isLowerBlack;
            if (start > stretch.End) {
                if (stretch.End >= 0)
                    addCells(stretch);
                stretch = {start, end, isBlackInBoth, isBlackInBoth};
            } else {
                stretch.End = end;
                stretch.EndsBlackInBoth = isBlackInBoth;
            }
        });
        if (stretch.End >= 0)
            addCells(stretch);
        target.SetLine(y, std::span(line.data(), count));
    }
}

template<int PixelSize>
void halveBytes(const IImage& source, IImage& target)
{
    const CBytePixels& from = source.GetBytePixels();
    const int wholeCells = source.GetWidth() / 2;
    const bool hasOddColumn = source.GetWidth() % 2 != 0;
    for (int y = 0; y < target.GetHeight(); ++y) {
        const uint8_t* upper = from.Line(2 * y).data();
        const uint8_t* lower = from.Line(std::min(2 * y + 1, from.Height() - 1)).data();
        uint8_t* to = target.GetBytePixels().WritableLine(y).data();
        for (int x = 0; x < wholeCells; ++x, upper += 2 * PixelSize, lower += 2 * PixelSize) {
            for (int i = 0; i < PixelSize; ++i)
                *to++ = (upper[i] + upper[i + PixelSize] + lower[i] + lower[i + PixelSize] + 2) / 4;
        }
        for (int i = 0; hasOddColumn && i < PixelSize; ++i)
            to[i] = (upper[i] + lower[i] + 1) / 2;
    }
}

// How much of each source pixel a target pixel covers along one axis. Weights are whole numbers, and those of one
// target pixel add up to the source length, so averages are exact.
class CAxisCoverage {
public:
    struct CTap {
        int Source;
        uint32_t Weight;
    };

    CAxisCoverage(int sourceLength, int targetLength)
    {
        for (int target = 0; target < targetLength; ++target) {
            const int start = target * sourceLength;
            const int end = start + sourceLength;
            for (int source = start / targetLength; source * targetLength < end; ++source) {
                const int weight = std::min(end, (source + 1) * targetLength) - std::max(start, source * targetLength);
                taps.push_back({source, static_cast<uint32_t>(weight)});
            }
            starts.push_back(taps.size());
        }
    }

    std::span<const CTap> Taps(int target) const
    {
        return {taps.data() + starts[target], taps.data() + starts[target + 1]};
    }

private:
    std::vector<CTap> taps;
    std::vector<size_t> starts{0};
};

void averageRuns(const CRlePixels& source, CRlePixels& target)
{
    const CAxisCoverage rows(source.Height(), target.Height());
    const int64_t fullCoverage = int64_t{source.Width()} * source.Height();
    // How the black coverage changes from one target column to the next.
    std::vector<int64_t> changes;
    const auto addEdge = [&](int sourceX, int64_t weight) {
        const auto [x, passed] = std::div(sourceX * target.Width(), source.Width());
        changes[x] += weight * (source.Width() - passed);
        changes[x + 1] += weight * passed;
    };
    CRleLineBuffer line;
    for (int y = 0; y < target.Height(); ++y) {
        changes.assign(target.Width() + 2, 0);
        for (const auto [sourceY, weight] : rows.Taps(y)) {
            for (const CRleStroke stroke : source.Line(sourceY)) {
                addEdge(stroke.Start, weight);
                addEdge(stroke.End, -int64_t{weight});
            }
        }
        line.Clear();
        int64_t coverage = 0;
        for (int x = 0; x < target.Width(); ++x) {
            coverage += changes[x];
            if (2 * coverage >= fullCoverage)
                line.Add(x, x + 1);
        }
        target.SetLine(y, line.Line());
    }
}

// Averages lines of `PixelSize` values a pixel, which `addLine(sourceY, weight, sums)` adds to `sums` times their
// weight, so that a source that is not bytes is read a line at a time.
template<int PixelSize, class TAddLine>
void averageLines(Korv::CSize source, TAddLine addLine, IImage& target, const CRowBandsRunner& rowBands)
{
    // Takes an exact half upward in spite of the rounded reciprocal, and is too small to move any other mean.
    constexpr double Half = 0.5 + 1e-11;
    const CAxisCoverage rows(source.Height, target.GetHeight());
    const CAxisCoverage columns(source.Width, target.GetWidth());
    const double toMean = 1.0 / static_cast<double>(source.Area());
    const int width = target.GetWidth();
    CBytePixels& pixels = target.GetBytePixels();
    ForEachRowBand(rowBands, target.GetHeight(), [&](int first, int end) {
        std::vector<uint32_t> columnSums;
        for (int y = first; y < end; ++y) {
            columnSums.assign(source.Width * PixelSize, 0);
            for (const auto [sourceY, weight] : rows.Taps(y))
                addLine(sourceY, static_cast<uint16_t>(weight), std::span<uint32_t>(columnSums));
            uint8_t* to = pixels.WritableLine(y).data();
            for (int x = 0; x < width; ++x) {
                std::array<int64_t, PixelSize> sums{};
                for (const auto [sourceX, weight] : columns.Taps(x)) {
                    for (int i = 0; i < PixelSize; ++i)
                        sums[i] += int64_t{weight} * columnSums[sourceX * PixelSize + i];
                }
                for (const int64_t sum : sums)
                    *to++ = static_cast<uint8_t>(static_cast<double>(sum) * toMean + Half);
            }
        }
    });
}

template<int PixelSize>
void averageBytes(const IImage& source, IImage& target, const CRowBandsRunner& rowBands)
{
    const CBytePixels& from = source.GetBytePixels();
    const auto addLine = [&](int y, uint16_t weight, std::span<uint32_t> sums) {
        const std::span<const uint8_t> line = from.Line(y);
        std::transform(line.begin(), line.end(), sums.begin(), sums.begin(),
            [weight](uint8_t value, uint32_t sum) { return sum + weight * value; });
    };
    averageLines<PixelSize>(GetImageSize(source), addLine, target, rowBands);
}

// The lines as `ToGray` makes them: black runs of black and white, on white that adds nothing; the ink of colour.
void averageToGray(const IImage& source, IImage& target, const CRowBandsRunner& rowBands)
{
    static_assert(WhiteColor.Gray == 0);
    if (IsBWImage(source)) {
        const CRlePixels& from = source.GetRlePixels();
        const auto addLine = [&](int y, uint16_t weight, std::span<uint32_t> sums) {
            const uint32_t black = uint32_t{weight} * BlackColor.Gray;
            for (const CRleStroke stroke : from.Line(y)) {
                for (int x = stroke.Start; x < stroke.End; ++x)
                    sums[x] += black;
            }
        };
        averageLines<1>(GetImageSize(source), addLine, target, rowBands);
    } else {
        const CBytePixels& from = source.GetBytePixels();
        const auto addLine = [&](int y, uint16_t weight, std::span<uint32_t> sums) {
            const uint8_t* pixel = from.Line(y).data();
            for (uint32_t& sum : sums) {
                sum += weight * GrayOfColor(pixel[0], pixel[1], pixel[2]);
                pixel += 3;
            }
        };
        averageLines<1>(GetImageSize(source), addLine, target, rowBands);
    }
}

// For each target pixel along an axis, the source pixel under its centre.
std::vector<int> nearestSources(int sourceLength, int targetLength)
{
    std::vector<int> sources(targetLength);
    for (int i = 0; i < targetLength; ++i)
        sources[i] = static_cast<int>(int64_t{2 * i + 1} * sourceLength / (2 * targetLength));
    return sources;
}

void pickRuns(const CRlePixels& source, CRlePixels& target)
{
    // The first target column whose centre is not left of a source boundary.
    const auto toTarget = [&](int x) {
        return static_cast<int>((int64_t{2} * x * target.Width() + source.Width() - 1) / (2 * source.Width()));
    };
    const std::vector<int> rows = nearestSources(source.Height(), target.Height());
    CRleLineBuffer line;
    for (int y = 0; y < target.Height(); ++y) {
        line.Clear();
        for (const CRleStroke stroke : source.Line(rows[y]))
            line.Add(toTarget(stroke.Start), toTarget(stroke.End));
        target.SetLine(y, line.Line());
    }
}

template<int PixelSize>
void pickBytes(const IImage& source, IImage& target)
{
    const std::vector<int> rows = nearestSources(source.GetHeight(), target.GetHeight());
    const std::vector<int> columns = nearestSources(source.GetWidth(), target.GetWidth());
    for (int y = 0; y < target.GetHeight(); ++y) {
        const uint8_t* from = source.GetBytePixels().Line(rows[y]).data();
        uint8_t* to = target.GetBytePixels().WritableLine(y).data();
        for (const int x : columns) {
            std::memcpy(to, from + x * PixelSize, PixelSize);
            to += PixelSize;
        }
    }
}

} // namespace

Korv::CPtr<IImage> Halve(const IImage& image)
{
    const CImageInfo& info = image.GetInfo();
    const auto result = CreateImage(image.GetColorType(),
        {HalveLength(info.Width), HalveLength(info.Height), HalveLength(info.HorizontalResolution),
            HalveLength(info.VerticalResolution)});
    if (IsBWImage(image))
        halveRuns(image.GetRlePixels(), result->GetRlePixels());
    else
        WithPixelSize(image, [&](auto pixelSize) { halveBytes<pixelSize>(image, *result); });
    return result;
}

Korv::CPtr<IImage> StretchByAveraging(const IImage& image, const CImageInfo& target, const CRowBandsRunner& rowBands)
{
    const auto result = CreateUnfilledImage(image.GetColorType(), target);
    if (IsBWImage(image))
        averageRuns(image.GetRlePixels(), result->GetRlePixels());
    else
        WithPixelSize(image, [&](auto pixelSize) { averageBytes<pixelSize>(image, *result, rowBands); });
    return result;
}

Korv::CPtr<IImage> StretchToGrayByAveraging(
    const IImage& image, const CImageInfo& target, const CRowBandsRunner& rowBands)
{
    if (image.GetColorType() == TColorType::Gray)
        return StretchByAveraging(image, target, rowBands);
    const auto result = CreateUnfilledImage(TColorType::Gray, target);
    averageToGray(image, *result, rowBands);
    return result;
}

Korv::CPtr<IImage> StretchToNearest(const IImage& image, const CImageInfo& target)
{
    const auto result = CreateImage(image.GetColorType(), target);
    if (IsBWImage(image))
        pickRuns(image.GetRlePixels(), result->GetRlePixels());
    else
        WithPixelSize(image, [&](auto pixelSize) { pickBytes<pixelSize>(image, *result); });
    return result;
}

} // namespace Image
