#include "Platform/Morlen/Layers/ConvLayer.h"

#include "Platform/Korv/Errors.h"
#include "Platform/Morlen/DnnArchive.h"

#include <xnnpack.h>

#include <algorithm>
#include <new>

namespace Morlen {

namespace {

// XNNPACK keeps a pointer for every tap of every output pixel, and writes them anew for every input size: 40 MB a
// layer for a page. In bands of one height that table is written once and stays in the cache.
constexpr int BandPixels = 4096;

void checkStatus(xnn_status status)
{
    if (status == xnn_status_out_of_memory)
        throw std::bad_alloc();
    Korv::Assert(status == xnn_status_success);
}

bool isValid(const CConvGeometry& geometry)
{
    return geometry.InputChannels % geometry.Groups == 0 && geometry.OutputChannels % geometry.Groups == 0;
}

} // namespace

// The packed weights. It pads on the left and the right only, so that it can run on any band of rows.
class CBaseConvLayer::CKernel {
public:
    CKernel(
        const CConvGeometry& geometry, std::shared_ptr<const CLayerWeights> layerWeights, const CClampRange& clamp) :
        weights(std::move(layerWeights)),
        clamp(clamp)
    {
        static const xnn_status initialization = xnn_initialize(nullptr);
        checkStatus(initialization);
        checkStatus(xnn_create_convolution2d_nhwc_f32(0, geometry.X.Padding, 0, geometry.X.Padding, geometry.Y.Kernel,
            geometry.X.Kernel, geometry.Y.Stride, geometry.X.Stride, geometry.Y.Dilation, geometry.X.Dilation,
            geometry.Groups, geometry.InputChannels / geometry.Groups, geometry.OutputChannels / geometry.Groups,
            geometry.InputChannels, geometry.OutputChannels, weights->Weights.data(), weights->Biases.data(), clamp.Min,
            clamp.Max, 0, &convolution));
    }
    CKernel(const CKernel&) = delete;
    CKernel& operator=(const CKernel&) = delete;
    ~CKernel() { xnn_delete_operator(convolution); }

    bool IsMadeFrom(const std::shared_ptr<const CLayerWeights>& otherWeights, const CClampRange& otherClamp) const
    {
        return weights == otherWeights && clamp == otherClamp;
    }

    void Run(const float* input, int height, int width, float* output)
    {
        checkStatus(xnn_setup_convolution2d_nhwc_f32(convolution, 1, height, width, input, output, nullptr));
        checkStatus(xnn_run_operator(convolution, nullptr));
    }

private:
    const std::shared_ptr<const CLayerWeights> weights;
    const CClampRange clamp;
    xnn_operator_t convolution = nullptr;
};

int CConvAxis::OutputSize(int inputSize) const
{
    const int64_t room = int64_t{inputSize} + 2 * Padding - Span();
    return room < 0 || room >= INT_MAX ? 0 : static_cast<int>(room / Stride + 1);
}

CBaseConvLayer::CBaseConvLayer() = default;

CBaseConvLayer::CBaseConvLayer(const CConvGeometry& geometry, CLayerWeights layerWeights) :
    CLayer(std::move(layerWeights)), geometry(geometry)
{
    Korv::Assert(isValid(geometry) && GetOutputChannelsCount() == geometry.OutputChannels);
    Korv::Assert(weights->Weights.size() == weights->Biases.size() * geometry.WeightsPerOutputChannel());
}

CBaseConvLayer::CBaseConvLayer(const CBaseConvLayer& other) : CLayer(other), geometry(other.geometry) {}

CBaseConvLayer::~CBaseConvLayer() = default;

void CBaseConvLayer::SerializeParameters(CDnnArchive& archive)
{
    for (int* count : {&geometry.InputChannels, &geometry.OutputChannels, &geometry.Groups})
        archive.SerializeInt(*count, 1, CDnnArchive::MaxChannels);
    for (int CConvAxis::*field : {&CConvAxis::Kernel, &CConvAxis::Stride, &CConvAxis::Padding, &CConvAxis::Dilation}) {
        const int minimum = field == &CConvAxis::Padding ? 0 : 1;
        archive.SerializeInt(geometry.Y.*field, minimum, CDnnArchive::MaxWindow);
        archive.SerializeInt(geometry.X.*field, minimum, CDnnArchive::MaxWindow);
    }
    archive.Check(isValid(geometry));
    archive.SerializeWeights(weights, geometry.OutputChannels, geometry.WeightsPerOutputChannel());
}

std::optional<CBlobDesc> CBaseConvLayer::GetOutputDesc(std::span<const CDnnBlobPtr> inputs) const
{
    CBlobDesc desc = inputs[0]->GetDesc();
    const int height = geometry.Y.OutputSize(desc.Height());
    const int width = geometry.X.OutputSize(desc.Width());
    if (desc.Channels() != geometry.InputChannels || desc.DimSize(TBlobDim::Depth) != 1 || height == 0 || width == 0)
        return std::nullopt;
    desc.SetDimSize(TBlobDim::Height, height);
    desc.SetDimSize(TBlobDim::Width, width);
    desc.SetDimSize(TBlobDim::Channels, geometry.OutputChannels);
    return desc;
}

void CBaseConvLayer::Run(std::span<const CDnnBlobPtr> inputs, CDnnBlob& output)
{
    if (kernel == nullptr || !kernel->IsMadeFrom(weights, clamp))
        kernel = std::make_unique<CKernel>(geometry, weights, clamp);
    const CDnnBlob& input = *inputs[0];
    for (int object = 0; object < input.GetObjectCount(); ++object) {
        convolveImage(&input.GetBuffer()[object * input.GetObjectSize()], input.GetHeight(), input.GetWidth(),
            &output.GetBuffer()[object * output.GetObjectSize()]);
    }
}

void CBaseConvLayer::convolveImage(const float* input, int height, int width, float* output)
{
    const int outputHeight = geometry.Y.OutputSize(height);
    const int outputWidth = geometry.X.OutputSize(width);
    const size_t inputRowSize = static_cast<size_t>(width) * geometry.InputChannels;
    const size_t outputRowSize = static_cast<size_t>(outputWidth) * geometry.OutputChannels;
    const int bandHeight = std::clamp(BandPixels / outputWidth, 1, outputHeight);
    const int inputBandHeight = (bandHeight - 1) * geometry.Y.Stride + geometry.Y.Span();

    std::vector<float> paddedBand;
    for (int nextRow = 0; nextRow < outputHeight; nextRow += bandHeight) {
        // The last band moves up to keep the common height.
        const int row = std::min(nextRow, outputHeight - bandHeight);
        const int top = row * geometry.Y.Stride - geometry.Y.Padding;
        if (top >= 0 && top + inputBandHeight <= height) {
            kernel->Run(input + top * inputRowSize, inputBandHeight, width, output + row * outputRowSize);
            continue;
        }
        paddedBand.assign(inputBandHeight * inputRowSize + XNN_EXTRA_BYTES / sizeof(float), 0.F);
        for (int y = std::max(top, 0); y < std::min(top + inputBandHeight, height); ++y)
            std::copy_n(input + y * inputRowSize, inputRowSize, &paddedBand[(y - top) * inputRowSize]);
        kernel->Run(paddedBand.data(), inputBandHeight, width, output + row * outputRowSize);
    }
}

} // namespace Morlen
