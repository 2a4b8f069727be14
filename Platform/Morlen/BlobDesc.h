// The shape of a blob.
#pragma once

#include <array>
#include <cstdint>

namespace Morlen {

// The seven dimensions, from the one that varies slowest in memory to the fastest. The first three count objects.
enum class TBlobDim { BatchLength, BatchWidth, ListSize, Height, Width, Depth, Channels };

class CBlobDesc {
public:
    static constexpr int DimCount = 7;
    using CDimSizes = std::array<int, DimCount>;

    // Every dimension is 1.
    CBlobDesc() = default;
    explicit CBlobDesc(const CDimSizes& dimSizes);
    // One channel-last image.
    static CBlobDesc Image(int height, int width, int channels)
    {
        return CBlobDesc({1, 1, 1, height, width, 1, channels});
    }

    int DimSize(TBlobDim dim) const { return sizes[static_cast<int>(dim)]; }
    // The size must be positive.
    void SetDimSize(TBlobDim dim, int size);

    int Height() const { return DimSize(TBlobDim::Height); }
    int Width() const { return DimSize(TBlobDim::Width); }
    int Channels() const { return DimSize(TBlobDim::Channels); }

    // Whether the element count fits an int, as that of every blob does. The three counts below require it.
    bool IsAddressable() const;
    int ObjectCount() const { return product(TBlobDim::BatchLength, TBlobDim::ListSize); }
    int ObjectSize() const { return product(TBlobDim::Height, TBlobDim::Channels); }
    int BlobSize() const { return product(TBlobDim::BatchLength, TBlobDim::Channels); }

    bool HasEqualDimensions(const CBlobDesc& other) const { return sizes == other.sizes; }

private:
    CDimSizes sizes{1, 1, 1, 1, 1, 1, 1};

    int product(TBlobDim first, TBlobDim last) const;
};

} // namespace Morlen
