// The planar float tensor that the module keeps network results in, and how a network's blob maps onto one.
#pragma once

#include "Platform/Morlen/DnnBlob.h"
#include "Toolset/Structures/Views.h"

#include <memory>

namespace Pagora {

// The channels' planes one after another, each row by row, on the ordinary heap.
class CDnnTensor {
public:
    CDnnTensor() = default;
    // The values are not initialised.
    CDnnTensor(int width, int height, int channelCount);
    // The other tensor is left empty.
    CDnnTensor(CDnnTensor&& other) noexcept : data(std::move(other.data)), view(std::exchange(other.view, {})) {}
    CDnnTensor& operator=(CDnnTensor&& other) noexcept;

    int Width() const { return view.Width(); }
    int Height() const { return view.Height(); }
    Korv::CSize Size() const { return view.Size(); }
    int ChannelCount() const { return view.Depth(); }
    int64_t ElementCount() const { return view.PlaneSize() * view.Depth(); }

    CVolumeView<float> View() { return view; }
    CVolumeView<const float> View() const { return view; }

private:
    std::unique_ptr<float[]> data;
    CVolumeView<float> view;
};

CDnnTensor CopyTensorFromVolume(const CVolumeView<const float>& volume);

// The dimensions in which a blob keeps the columns, rows and channels of an image.
struct CBlobLayout {
    Morlen::TBlobDim Width;
    Morlen::TBlobDim Height;
    Morlen::TBlobDim Channels;
};

inline constexpr CBlobLayout ChannelLastLayout{
    Morlen::TBlobDim::Width, Morlen::TBlobDim::Height, Morlen::TBlobDim::Channels};
// The order of a tensor.
inline constexpr CBlobLayout PlanarLayout{
    Morlen::TBlobDim::Height, Morlen::TBlobDim::ListSize, Morlen::TBlobDim::BatchWidth};

inline int GetBlobWidth(const Morlen::CDnnBlob& blob, const CBlobLayout& layout)
{
    return blob.DimSize(layout.Width);
}

inline int GetBlobHeight(const Morlen::CDnnBlob& blob, const CBlobLayout& layout)
{
    return blob.DimSize(layout.Height);
}

inline int GetBlobChannelCount(const Morlen::CDnnBlob& blob, const CBlobLayout& layout)
{
    return blob.DimSize(layout.Channels);
}

// Every other dimension is 1.
Morlen::CBlobDesc CreateBlobDesc(const CBlobLayout& layout, int width, int height, int channelCount);

// The blob's own data. The layout must have the order of a tensor: channels, rows, columns.
CVolumeView<float> CreateBlobVolumeView(Morlen::CDnnBlob& blob, const CBlobLayout& layout);

} // namespace Pagora
