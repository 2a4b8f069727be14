/*
 * Pools, upsamples and repacks channel-last images, and converts between planar and channel-last
 * layouts. GetOutputDesc works out the new shape and refuses inputs that do not fit it; Run relies
 * on that shape and checks nothing itself. For work on a grid, Run wraps the blobs in CPixels,
 * which turns object, row and column into a pointer, while the planar conversions transpose the
 * buffer as a matrix. Bilinear, block and planar work is split through forEachItemRange into
 * ranges that write separate parts of the output; pooling and nearest upsampling visit the pixels
 * in one loop.
 */
#include "Platform/Morlen/Layers/SpatialLayers.h"

#include "Platform/Morlen/DnnArchive.h"

#include <algorithm>
#include <functional>

namespace Morlen {

namespace {

// The pixels of the images in a channel-last blob.
class CPixels {
public:
    // Keeps a bare pointer and no share in the blob, so the blob must outlive this object and keep
    // its buffer.
    explicit CPixels(CDnnBlob& blob) :
        Objects(blob.GetObjectCount()), Height(blob.GetHeight()), Width(blob.GetWidth()),
        Channels(blob.GetChannelsCount()), values(blob.GetBuffer().data())
    {}

    const int Objects;
    const int Height;
    const int Width;
    const int Channels;

    // With height 4, width 5 and 3 channels, object 1, row 2, column 3 starts at ((1 * 4 + 2) * 5
    // + 3) * 3 = 99.
    float* At(int object, int y, int x) const { return values + ((object * Height + y) * Width + x) * Channels; }

    // Calls visit(object, y, x) in the order of memory.
    template<class TVisit>
    void ForEach(TVisit visit) const
    {
        for (int object = 0; object < Objects; ++object) {
            for (int y = 0; y < Height; ++y)
                for (int x = 0; x < Width; ++x)
                    visit(object, y, x);
        }
    }

private:
    float* const values;
};

// The same objects with another grid; none when the blob holds no images or a size is impossible.
std::optional<CBlobDesc> resized(CBlobDesc desc, int64_t height, int64_t width, int64_t channels)
{
    // The sizes arrive in 64 bits and are checked before the casts below, so a product too large
    // for an int is refused, not wrapped.
    if (desc.DimSize(TBlobDim::Depth) != 1 || std::min({height, width, channels}) < 1
        || std::max({height, width, channels}) > INT_MAX)
        return std::nullopt;
    desc.SetDimSize(TBlobDim::Height, static_cast<int>(height));
    desc.SetDimSize(TBlobDim::Width, static_cast<int>(width));
    desc.SetDimSize(TBlobDim::Channels, static_cast<int>(channels));
    return desc;
}

template<class TCombine>
void pool(const CPixels& source, const CPoolingWindow& window, const CPixels& target, TCombine combine)
{
    target.ForEach([&](int object, int y, int x) {
        float* pixel = target.At(object, y, x);
        // Starting from the window's first pixel instead of zero keeps the maximum of negative
        // values right. That pixel must not be combined again, or a sum would count it twice, so
        // dx starts at 1 in the first row.
        std::copy_n(source.At(object, y * window.StrideY, x * window.StrideX), source.Channels, pixel);
        for (int dy = 0; dy < window.Height; ++dy) {
            for (int dx = dy == 0 ? 1 : 0; dx < window.Width; ++dx) {
                const float* next = source.At(object, y * window.StrideY + dy, x * window.StrideX + dx);
                std::transform(pixel, pixel + source.Channels, next, pixel, combine);
            }
        }
    });
}

// The two source pixels round an upsampled one along an axis, and the share of the second.
struct CInterpolation {
    int Before;
    int After;
    float Share;
};

std::vector<CInterpolation> interpolations(int sourceSize, int factor)
{
    std::vector<CInterpolation> result;
    for (int i = 0; i < sourceSize * factor; ++i) {
        // Maps the centre of a target pixel to the source. Two pixels at factor 2 give -0.25,
        // 0.25, 0.75 and 1.25. The first is raised to 0, which also makes the cast round down; the
        // last gets 1 for both Before and After, so its share has no effect.
        const double position = std::max((i + 0.5) / factor - 0.5, 0.);
        const int before = static_cast<int>(position);
        result.push_back({before, std::min(before + 1, sourceSize - 1), static_cast<float>(position - before)});
    }
    return result;
}

void interpolate(const float* before, const float* after, float share, int count, float* result)
{
    std::transform(
        before, before + count, after, result, [share](float from, float to) { return from + (to - from) * share; });
}

// The target rows from the first to before the end, counted over all objects.
void upsampleBilinear(const CPixels& source, int factor, const CPixels& target, int64_t firstRow, int64_t endRow)
{
    const std::vector<CInterpolation> rows = interpolations(source.Height, factor);
    const std::vector<CInterpolation> columns = interpolations(source.Width, factor);
    const int channels = source.Channels;
    // The two source rows are blended into this one first, still at source width. Each call has
    // its own, so calls for different ranges do not disturb each other.
    std::vector<float> row(source.Width * channels);
    for (int64_t targetRow = firstRow; targetRow < endRow; ++targetRow) {
        // Rows are numbered through all objects: with a target height of 8, row 19 is row 3 of
        // object 2.
        const int object = static_cast<int>(targetRow / target.Height);
        const int y = static_cast<int>(targetRow % target.Height);
        interpolate(source.At(object, rows[y].Before, 0), source.At(object, rows[y].After, 0), rows[y].Share,
            source.Width * channels, row.data());
        for (int x = 0; x < target.Width; ++x) {
            const CInterpolation& column = columns[x];
            interpolate(&row[column.Before * channels], &row[column.After * channels], column.Share, channels,
                target.At(object, y, x));
        }
    }
}

// Calls copy(a block's row in the fine image, the same values in the packed pixel, their count) for the packed rows
// from the first to before the end, counted over all objects.
template<class TCopy>
void forEachBlockRow(
    const CPixels& fine, int block, const CPixels& packed, int64_t firstRow, int64_t endRow, TCopy copy)
{
    // The rows of a block follow one another inside the packed pixel. With a block of 2 and 3 fine
    // channels, the second row starts at value 6 of 12.
    const int rowSize = block * fine.Channels;
    for (int64_t packedRow = firstRow; packedRow < endRow; ++packedRow) {
        const int object = static_cast<int>(packedRow / packed.Height);
        const int y = static_cast<int>(packedRow % packed.Height);
        for (int x = 0; x < packed.Width; ++x) {
            // The caller's copy chooses the direction, so both layers use this one layout and stay
            // inverse to each other.
            for (int dy = 0; dy < block; ++dy)
                copy(fine.At(object, y * block + dy, x * block), packed.At(object, y, x) + dy * rowSize, rowSize);
        }
    }
}

// Works in tiles, so that both the rows that are read and those that are written stay in the cache. Only the columns
// from the first to before the end.
void transposeMatrix(
    const float* source, size_t rows, size_t columns, float* target, size_t firstColumn, size_t endColumn)
{
    constexpr size_t TileSide = 64;
    for (size_t top = 0; top < rows; top += TileSide) {
        const size_t bottom = std::min(top + TileSide, rows);
        // A column fills the target from column * rows for rows values, so calls with separate
        // column ranges never write the same place.
        for (size_t left = firstColumn; left < endColumn; left += TileSide) {
            for (size_t column = left; column < std::min(left + TileSide, endColumn); ++column)
                for (size_t row = top; row < bottom; ++row)
                    target[column * rows + row] = source[row * columns + column];
        }
    }
}

CBlobDesc planarDesc(int height, int width, int channels)
{
    return CBlobDesc({1, channels, height, width, 1, 1, 1});
}

} // namespace

void CPoolingLayer::SerializeParameters(CDnnArchive& archive)
{
    archive.SerializeEnum(kind, TPoolingKind::Mean);
    // The order of this list is the order in the archive. The lower bound of 1 matters because
    // GetOutputDesc divides by the strides.
    for (int* size : {&window.Height, &window.Width, &window.StrideY, &window.StrideX})
        archive.SerializeInt(*size, 1, CDnnArchive::MaxWindow);
}

std::optional<CBlobDesc> CPoolingLayer::GetOutputDesc(std::span<const CDnnBlobPtr> inputs) const
{
    const CBlobDesc& desc = inputs[0]->GetDesc();
    // The division below rounds towards zero, so without this test a height of 2, a window of 3
    // and a stride of 2 would give -1 / 2 + 1 = 1 row.
    if (desc.Height() < window.Height || desc.Width() < window.Width)
        return std::nullopt;
    // A height of 5 with a window and stride of 2 gives 3 / 2 + 1 = 2 rows, and the last input row
    // is unused.
    return resized(desc, (desc.Height() - window.Height) / window.StrideY + 1,
        (desc.Width() - window.Width) / window.StrideX + 1, desc.Channels());
}

void CPoolingLayer::Run(std::span<const CDnnBlobPtr> inputs, CDnnBlob& output)
{
    if (kind == TPoolingKind::Maximum) {
        pool(CPixels(*inputs[0]), window, CPixels(output),
            [](float first, float second) { return std::max(first, second); });
        return;
    }
    // This leaves sums in the output. Every window is whole, so one scale turns them all into
    // means.
    pool(CPixels(*inputs[0]), window, CPixels(output), std::plus());
    const float scale = 1.F / static_cast<float>(window.Height * window.Width);
    for (float& sum : output.GetBuffer())
        sum *= scale;
}

void CUpsamplingLayer::SerializeParameters(CDnnArchive& archive)
{
    archive.SerializeEnum(kind, TUpsamplingKind::Bilinear);
    archive.SerializeInt(factor, 1, CDnnArchive::MaxWindow);
}

std::optional<CBlobDesc> CUpsamplingLayer::GetOutputDesc(std::span<const CDnnBlobPtr> inputs) const
{
    const CBlobDesc& desc = inputs[0]->GetDesc();
    return resized(desc, int64_t{desc.Height()} * factor, int64_t{desc.Width()} * factor, desc.Channels());
}

void CUpsamplingLayer::Run(std::span<const CDnnBlobPtr> inputs, CDnnBlob& output)
{
    const CPixels source(*inputs[0]);
    const CPixels target(output);
    if (kind == TUpsamplingKind::Bilinear) {
        forEachItemRange(int64_t{target.Objects} * target.Height, int64_t{target.Width} * target.Channels,
            [&](int64_t first, int64_t end) { upsampleBilinear(source, factor, target, first, end); });
        return;
    }
    target.ForEach([&](int object, int y, int x) {
        std::copy_n(source.At(object, y / factor, x / factor), source.Channels, target.At(object, y, x));
    });
}

void CSpaceToDepthLayer::SerializeParameters(CDnnArchive& archive)
{
    archive.SerializeInt(block, 1, CDnnArchive::MaxWindow);
}

std::optional<CBlobDesc> CSpaceToDepthLayer::GetOutputDesc(std::span<const CDnnBlobPtr> inputs) const
{
    const CBlobDesc& desc = inputs[0]->GetDesc();
    // A remainder would leave pixels outside any block. With a block of 2, 4 by 6 pixels of 3
    // channels become 2 by 3 of 12.
    if (desc.Height() % block != 0 || desc.Width() % block != 0)
        return std::nullopt;
    return resized(desc, desc.Height() / block, desc.Width() / block, int64_t{desc.Channels()} * block * block);
}

void CSpaceToDepthLayer::Run(std::span<const CDnnBlobPtr> inputs, CDnnBlob& output)
{
    const CPixels fine(*inputs[0]);
    const CPixels packed(output);
    // An item is one packed row, which takes in block whole fine rows, so no block is split
    // between two ranges.
    forEachItemRange(int64_t{packed.Objects} * packed.Height, int64_t{packed.Width} * packed.Channels,
        [&](int64_t first, int64_t end) {
            forEachBlockRow(fine, block, packed, first, end,
                [](const float* fineRow, float* packedRow, int count) { std::copy_n(fineRow, count, packedRow); });
        });
}

void CDepthToSpaceLayer::SerializeParameters(CDnnArchive& archive)
{
    archive.SerializeInt(block, 1, CDnnArchive::MaxWindow);
}

std::optional<CBlobDesc> CDepthToSpaceLayer::GetOutputDesc(std::span<const CDnnBlobPtr> inputs) const
{
    const CBlobDesc& desc = inputs[0]->GetDesc();
    // Each block pixel takes an equal share of the channels: with a block of 2, 12 channels leave
    // 3, and 10 are refused.
    if (desc.Channels() % (block * block) != 0)
        return std::nullopt;
    return resized(
        desc, int64_t{desc.Height()} * block, int64_t{desc.Width()} * block, desc.Channels() / (block * block));
}

void CDepthToSpaceLayer::Run(std::span<const CDnnBlobPtr> inputs, CDnnBlob& output)
{
    const CPixels fine(output);
    const CPixels packed(*inputs[0]);
    forEachItemRange(int64_t{packed.Objects} * packed.Height, int64_t{packed.Width} * packed.Channels,
        [&](int64_t first, int64_t end) {
            forEachBlockRow(fine, block, packed, first, end,
                [](float* fineRow, const float* packedRow, int count) { std::copy_n(packedRow, count, fineRow); });
        });
}

std::optional<CBlobDesc> CFromPlanarLayer::GetOutputDesc(std::span<const CDnnBlobPtr> inputs) const
{
    const CDnnBlob& input = *inputs[0];
    const CBlobDesc image = CBlobDesc::Image(input.GetListSize(), input.GetHeight(), input.GetBatchWidth());
    // The sizes agree only if the dimensions that the image leaves out, such as the batch length,
    // hold a single entry.
    if (image.BlobSize() != input.GetDataSize())
        return std::nullopt;
    return image;
}

void CFromPlanarLayer::Run(std::span<const CDnnBlobPtr> inputs, CDnnBlob& output)
{
    // As a matrix, the planar input has a row for each channel and a column for each pixel.
    // Transposing it brings the channels of a pixel together.
    const size_t rows = output.GetChannelsCount();
    const size_t columns = static_cast<size_t>(output.GetHeight()) * output.GetWidth();
    forEachItemRange(static_cast<int64_t>(columns), static_cast<int64_t>(rows), [&](int64_t first, int64_t end) {
        transposeMatrix(inputs[0]->GetBuffer().data(), rows, columns, output.GetBuffer().data(), first, end);
    });
}

std::optional<CBlobDesc> CToPlanarLayer::GetOutputDesc(std::span<const CDnnBlobPtr> inputs) const
{
    const CDnnBlob& input = *inputs[0];
    const CBlobDesc planar = planarDesc(input.GetHeight(), input.GetWidth(), input.GetChannelsCount());
    if (planar.BlobSize() != input.GetDataSize())
        return std::nullopt;
    return planar;
}

void CToPlanarLayer::Run(std::span<const CDnnBlobPtr> inputs, CDnnBlob& output)
{
    const CDnnBlob& input = *inputs[0];
    // The roles are the reverse of those in CFromPlanarLayer: pixels are the rows, and an item is
    // one whole output plane.
    const size_t rows = static_cast<size_t>(input.GetHeight()) * input.GetWidth();
    const size_t columns = input.GetChannelsCount();
    forEachItemRange(static_cast<int64_t>(columns), static_cast<int64_t>(rows), [&](int64_t first, int64_t end) {
        transposeMatrix(input.GetBuffer().data(), rows, columns, output.GetBuffer().data(), first, end);
    });
}

} // namespace Morlen
