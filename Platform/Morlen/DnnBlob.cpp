#include "Platform/Morlen/DnnBlob.h"

#include "Platform/Korv/Errors.h"

#include <sys/mman.h>
#include <xnnpack.h>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <vector>

namespace Morlen {

namespace {

constexpr size_t CacheLineBytes = 64;
constexpr size_t HugePageBytes = 2 << 20;

// A feature map of a page is tens of megabytes. Such a buffer comes fresh from the kernel, which zeroes every page of
// it, so a thread keeps the large buffers that its blobs give back for the next run, which mostly asks for the same
// sizes.
constexpr size_t PooledBytes = size_t{1} << 20;
// What a thread may hold beyond its blobs' needs: a run of the largest network on a page stays within it.
constexpr size_t MaxPooledBytesPerThread = size_t{768} << 20;
// A buffer that is far larger than asked for is better left for a blob of its own size.
constexpr size_t MaxPooledSlack = 2;

struct CPooledBuffer {
    void* Memory = nullptr;
    size_t Bytes = 0;
};

// Set when the thread's pool is gone, so that a blob that dies at the thread's end frees its buffer itself.
thread_local bool isPoolDestroyed = false;

class CBufferPool {
public:
    CBufferPool() = default;
    CBufferPool(const CBufferPool&) = delete;
    CBufferPool& operator=(const CBufferPool&) = delete;
    ~CBufferPool()
    {
        Clear();
        isPoolDestroyed = true;
    }

    void Clear()
    {
        for (const CPooledBuffer& buffer : buffers)
            std::free(buffer.Memory);
        buffers.clear();
        keptBytes = 0;
    }

    // The smallest kept buffer that holds the bytes without too much to spare, if there is one.
    void* Take(size_t bytes)
    {
        auto best = buffers.end();
        for (auto buffer = buffers.begin(); buffer != buffers.end(); ++buffer) {
            if (buffer->Bytes >= bytes && buffer->Bytes <= bytes * MaxPooledSlack
                && (best == buffers.end() || buffer->Bytes < best->Bytes))
                best = buffer;
        }
        if (best == buffers.end())
            return nullptr;
        void* memory = best->Memory;
        keptBytes -= best->Bytes;
        buffers.erase(best);
        return memory;
    }

    // Keeps the buffer if there is room, else frees it.
    void Give(void* memory, size_t bytes)
    {
        if (keptBytes + bytes > MaxPooledBytesPerThread) {
            std::free(memory);
            return;
        }
        buffers.push_back({memory, bytes});
        keptBytes += bytes;
    }

private:
    std::vector<CPooledBuffer> buffers;
    size_t keptBytes = 0;
};

// Under AddressSanitizer every buffer is its own allocation, so that a read of a freed blob is caught.
#ifdef __SANITIZE_ADDRESS__
constexpr bool IsPoolingOn = false;
#else
constexpr bool IsPoolingOn = true;
#endif

bool isPooled(size_t bytes)
{
    return IsPoolingOn && bytes >= PooledBytes && !isPoolDestroyed;
}

CBufferPool& threadPool()
{
    thread_local CBufferPool pool;
    return pool;
}

// The vector kernels may read a little past the last value.
size_t allocationBytes(int count)
{
    const size_t bytes = count * sizeof(float) + XNN_EXTRA_BYTES;
    const size_t alignment = bytes >= 2 * HugePageBytes ? HugePageBytes : CacheLineBytes;
    return (bytes + alignment - 1) / alignment * alignment;
}

float* allocateData(size_t bytes)
{
    if (isPooled(bytes)) {
        if (void* memory = threadPool().Take(bytes); memory != nullptr)
            return static_cast<float*>(memory);
    }
    const size_t alignment = bytes >= 2 * HugePageBytes ? HugePageBytes : CacheLineBytes;
    void* memory = std::aligned_alloc(alignment, bytes);
    if (memory == nullptr)
        throw std::bad_alloc();
    if (alignment == HugePageBytes)
        madvise(memory, bytes, MADV_HUGEPAGE);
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
    if (isPooled(Bytes))
        threadPool().Give(values, Bytes);
    else
        std::free(values);
}

void CDnnBlob::FreeThreadBuffers()
{
    if (IsPoolingOn && !isPoolDestroyed)
        threadPool().Clear();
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
