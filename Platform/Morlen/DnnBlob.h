// The floats that go into a network, pass between its layers and come out of it.
#pragma once

#include "Platform/Morlen/BlobDesc.h"

#include <memory>
#include <span>
#include <vector>

namespace Morlen {

class CDnnBlob;
class IMathEngine;

using CDnnBlobPtr = std::shared_ptr<CDnnBlob>;

// A blob and its data always live on the ordinary heap, whichever memory manager is current.
class CDnnBlob {
public:
    // An empty blob: it has no data, and its sizes are 0.
    explicit CDnnBlob(IMathEngine& mathEngine);
    // The data is not initialised.
    CDnnBlob(IMathEngine& mathEngine, const CBlobDesc& desc);
    // Takes the data and leaves the other blob empty. That is how a sink's output is kept past the next run.
    CDnnBlob(CDnnBlob&& other) noexcept = default;

    // Whether buffers of a megabyte or more are mapped by themselves: everywhere but under AddressSanitizer.
#ifdef __SANITIZE_ADDRESS__
    static constexpr bool AreLargeBuffersMapped = false;
#else
    static constexpr bool AreLargeBuffersMapped = true;
#endif

    static CDnnBlobPtr CreateBlob(IMathEngine& mathEngine, const CBlobDesc& desc);
    static CDnnBlobPtr Create2DImageBlob(
        IMathEngine& mathEngine, int batchLength, int batchWidth, int height, int width, int channels);

    IMathEngine& GetMathEngine() const
    {
        return mathEngine;
    }
    bool IsEmpty() const
    {
        return data == nullptr;
    }

    const CBlobDesc& GetDesc() const
    {
        return desc;
    }
    int DimSize(TBlobDim dim) const
    {
        return IsEmpty() ? 0 : desc.DimSize(dim);
    }
    int GetBatchWidth() const
    {
        return DimSize(TBlobDim::BatchWidth);
    }
    int GetListSize() const
    {
        return DimSize(TBlobDim::ListSize);
    }
    int GetHeight() const
    {
        return DimSize(TBlobDim::Height);
    }
    int GetWidth() const
    {
        return DimSize(TBlobDim::Width);
    }
    int GetChannelsCount() const
    {
        return DimSize(TBlobDim::Channels);
    }
    int GetObjectCount() const
    {
        return IsEmpty() ? 0 : desc.ObjectCount();
    }
    int GetObjectSize() const
    {
        return IsEmpty() ? 0 : desc.ObjectSize();
    }
    int GetDataSize() const
    {
        return IsEmpty() ? 0 : desc.BlobSize();
    }

    // The data itself, valid while the blob keeps it; there is nothing to release.
    std::span<float> GetBuffer()
    {
        return {data.get(), static_cast<size_t>(GetDataSize())};
    }
    std::span<const float> GetBuffer() const
    {
        return {data.get(), static_cast<size_t>(GetDataSize())};
    }

    // Gives the same data another shape of the same element count.
    void ReinterpretDimensions(const CBlobDesc& newDesc);

    CDnnBlobPtr GetCopy() const;
    // A copy in which two dimensions have changed places.
    CDnnBlobPtr GetTransposed(TBlobDim first, TBlobDim second) const;

    // The parts have the whole's size in every other dimension, and their channels add up to the whole's.
    static void SplitByChannels(const CDnnBlob& whole, std::span<const CDnnBlobPtr> parts);
    static void MergeByChannels(std::span<const CDnnBlobPtr> parts, CDnnBlob& whole);

private:
    // Large buffers are mapped by themselves and go back to the system at once.
    struct CDataDeleter {
        CDataDeleter() noexcept : Bytes(0) {}
        explicit CDataDeleter(size_t bytes) noexcept : Bytes(bytes) {}

        // What was allocated, which may be more than the blob's values need.
        size_t Bytes;

        void operator()(float* values) const;
    };

    IMathEngine& mathEngine;
    CBlobDesc desc;
    std::unique_ptr<float[], CDataDeleter> data;
};

} // namespace Morlen
