#include "Platform/Morlen/DnnBlob.h"

#include "Platform/Korv/Errors.h"
#include "Platform/Morlen/MappedBuffer.h"

#include <xnnpack.h>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <vector>

namespace Morlen {

namespace {

constexpr size_t CacheLineBytes = 64;

// A feature map of a page is megabytes. Such a buffer is mapped by itself and unmapped when its blob goes, so that
// its memory goes back at once and the next network, often on another thread, finds it. Nothing is kept for the next
// blobs either: the sizes of one run seldom repeat, so kept buffers mostly add to the peak, and a fresh mapping costs
// less than they do. Under AddressSanitizer every buffer comes from the allocator, so that a read of a freed blob is
// caught.
bool isMapped(size_t bytes)
{
    return CDnnBlob::AreLargeBuffersMapped && bytes >= MappedBufferBytes;
}

// The vector kernels may read a little past the last value.
size_t allocationBytes(int count)
{
    const size_t bytes = count * sizeof(float) + XNN_EXTRA_BYTES;
    const size_t alignment = bytes >= 2 * HugePageBytes ? HugePageBytes
        : isMapped(bytes)                               ? SystemPageBytes
                                                        : CacheLineBytes;
    return (bytes + alignment - 1) / alignment * alignment;
}

float* allocateData(size_t bytes)
{
    if (isMapped(bytes))
        return static_cast<float*>(MapBuffer(bytes));
    void* const memory = std::aligned_alloc(CacheLineBytes, bytes);
    if (memory == nullptr)
        throw std::bad_alloc();
    return static_cast<float*>(memory);
}

// The product of the sizes from the first dimension up to, but not including, the end.
size_t extent(const CBlobDesc& desc, int first, int end)
{
    size_t result = 1;
    for (int dim = first; dim < end; ++dim)
        result *= desc.DimSize(static_cast<TBlobDim>(dim));
    return result;
}

// Calls copy(part's values, offset of the same values in the whole, count) for every pixel of every part.
template<class TCopy>
void forEachChannelRun(const CDnnBlob& whole, std::span<const CDnnBlobPtr> parts, TCopy copy)
{
    const size_t channels = whole.GetChannelsCount();
    size_t firstChannel = 0;
    for (const CDnnBlobPtr& part : parts) {
        Korv::Assert(part != nullptr && !part->IsEmpty());
        const size_t partChannels = part->GetChannelsCount();
        CBlobDesc widened = part->GetDesc();
        widened.SetDimSize(TBlobDim::Channels, whole.GetChannelsCount());
        Korv::Assert(widened.HasEqualDimensions(whole.GetDesc()) && firstChannel + partChannels <= channels);

        float* values = part->GetBuffer().data();
        const size_t pixelCount = whole.GetDataSize() / channels;
        for (size_t pixel = 0; pixel < pixelCount; ++pixel)
            copy(values + pixel * partChannels, pixel * channels + firstChannel, partChannels);
        firstChannel += partChannels;
    }
    Korv::Assert(firstChannel == channels);
}

} // namespace

void CDnnBlob::CDataDeleter::operator()(float* values) const
{
    if (isMapped(Bytes))
        UnmapBuffer(values, Bytes);
    else
        std::free(values);
}

CDnnBlob::CDnnBlob(IMathEngine& mathEngine) : mathEngine(mathEngine) {}

CDnnBlob::CDnnBlob(IMathEngine& mathEngine, const CBlobDesc& desc) :
    mathEngine(mathEngine), desc(desc), data(nullptr, CDataDeleter{allocationBytes(desc.BlobSize())})
{
    data.reset(allocateData(data.get_deleter().Bytes));
}

CDnnBlobPtr CDnnBlob::CreateBlob(IMathEngine& mathEngine, const CBlobDesc& desc)
{
    return std::make_shared<CDnnBlob>(mathEngine, desc);
}

CDnnBlobPtr CDnnBlob::Create2DImageBlob(
    IMathEngine& mathEngine, int batchLength, int batchWidth, int height, int width, int channels)
{
    return CreateBlob(mathEngine, CBlobDesc({batchLength, batchWidth, 1, height, width, 1, channels}));
}

void CDnnBlob::ReinterpretDimensions(const CBlobDesc& newDesc)
{
    Korv::Assert(newDesc.BlobSize() == GetDataSize());
    desc = newDesc;
}

CDnnBlobPtr CDnnBlob::GetCopy() const
{
    Korv::Assert(!IsEmpty());
    CDnnBlobPtr copy = CreateBlob(mathEngine, desc);
    std::ranges::copy(GetBuffer(), copy->data.get());
    return copy;
}

CDnnBlobPtr CDnnBlob::GetTransposed(TBlobDim first, TBlobDim second) const
{
    if (first == second)
        return GetCopy();
    Korv::Assert(!IsEmpty());
    CBlobDesc transposedDesc = desc;
    transposedDesc.SetDimSize(first, desc.DimSize(second));
    transposedDesc.SetDimSize(second, desc.DimSize(first));
    CDnnBlobPtr transposed = CreateBlob(mathEngine, transposedDesc);

    // The source reads as [outer][slow][middle][fast][inner], the result as [outer][fast][middle][slow][inner].
    const int slowDim = static_cast<int>(std::min(first, second));
    const int fastDim = static_cast<int>(std::max(first, second));
    const size_t outerSize = extent(desc, 0, slowDim);
    const size_t slowSize = extent(desc, slowDim, slowDim + 1);
    const size_t middleSize = extent(desc, slowDim + 1, fastDim);
    const size_t fastSize = extent(desc, fastDim, fastDim + 1);
    const size_t innerSize = extent(desc, fastDim + 1, CBlobDesc::DimCount);

    float* target = transposed->data.get();
    for (size_t outer = 0; outer < outerSize; ++outer) {
        for (size_t fast = 0; fast < fastSize; ++fast) {
            for (size_t middle = 0; middle < middleSize; ++middle) {
                for (size_t slow = 0; slow < slowSize; ++slow) {
                    const size_t run = ((outer * slowSize + slow) * middleSize + middle) * fastSize + fast;
                    target = std::copy_n(data.get() + run * innerSize, innerSize, target);
                }
            }
        }
    }
    return transposed;
}

void CDnnBlob::SplitByChannels(const CDnnBlob& whole, std::span<const CDnnBlobPtr> parts)
{
    forEachChannelRun(whole, parts, [values = whole.data.get()](float* part, size_t offset, size_t count) {
        std::copy_n(values + offset, count, part);
    });
}

void CDnnBlob::MergeByChannels(std::span<const CDnnBlobPtr> parts, CDnnBlob& whole)
{
    forEachChannelRun(whole, parts, [values = whole.data.get()](const float* part, size_t offset, size_t count) {
        std::copy_n(part, count, values + offset);
    });
}

} // namespace Morlen
