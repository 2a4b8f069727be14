/*
 * Allocates and moves the planar float tensor, copies volumes into it and describes blobs by a
 * layout, so that a suitable blob can be viewed in place.
 */
#include "Toolset/Dnn/DnnTensor.h"

#include <algorithm>

namespace Pagora {

CDnnTensor::CDnnTensor(int width, int height, int channelCount)
{
    Korv::Assert(width >= 0 && height >= 0 && channelCount >= 0);
    // Widened first, so the product cannot overflow an int: 50000 by 50000 is already 2500000000
    // elements.
    data = std::make_unique_for_overwrite<float[]>(int64_t{width} * height * channelCount);
    view = {data.get(), width, height, channelCount};
}

CDnnTensor& CDnnTensor::operator=(CDnnTensor&& other) noexcept
{
    data = std::move(other.data);
    view = std::exchange(other.view, {});
    return *this;
}

CDnnTensor CopyTensorFromVolume(const CVolumeView<const float>& volume)
{
    CDnnTensor tensor(volume.Width(), volume.Height(), volume.Depth());
    // One straight copy, so the volume's values must lie without gaps in the tensor's own order.
    std::copy_n(volume.Data(), tensor.ElementCount(), tensor.View().Data());
    return tensor;
}

Morlen::CBlobDesc CreateBlobDesc(const CBlobLayout& layout, int width, int height, int channelCount)
{
    Morlen::CBlobDesc desc;
    desc.SetDimSize(layout.Width, width);
    desc.SetDimSize(layout.Height, height);
    desc.SetDimSize(layout.Channels, channelCount);
    return desc;
}

CVolumeView<float> CreateBlobVolumeView(Morlen::CDnnBlob& blob, const CBlobLayout& layout)
{
    Korv::Assert(layout.Channels < layout.Height && layout.Height < layout.Width);
    return {blob.GetBuffer().data(), GetBlobWidth(blob, layout), GetBlobHeight(blob, layout),
        GetBlobChannelCount(blob, layout)};
}

} // namespace Pagora
