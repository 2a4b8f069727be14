#include "Platform/Morlen/Layers/ConvLayer.h"

#include "Platform/Korv/Errors.h"
#include "Platform/Morlen/DnnArchive.h"

#include <xnnpack.h>

#include <algorithm>
#include <mutex>
#include <new>

namespace Morlen {

namespace {

// XNNPACK keeps a pointer for every tap of every output pixel, and writes them anew for every input size: 40 MB a
// layer for a page. In bands of one height that table is written once and stays in the cache.
constexpr int BandPixels = 4096;

// Lent threads take the rows of an output in parts of about this much work, so that none waits long for the last
// part, while each part is worth its hand-over.
constexpr double PartMultiplyAdds = 4e6;
constexpr int MaxPartCount = 32;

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

struct COperatorDeleter {
    void operator()(xnn_operator_t convolution) const { xnn_delete_operator(convolution); }
};
using COperator = std::unique_ptr<xnn_operator, COperatorDeleter>;

} // namespace

// The packed weights, in as many XNNPACK operators as threads run the layer at once: an operator remembers the band
// it was last set up for, so no two threads may run one together. It pads on the left and the right only, so that it
// can run on any band of rows.
class CBaseConvLayer::CKernel {
public:
    CKernel(
        const CConvGeometry& geometry, std::shared_ptr<const CLayerWeights> layerWeights, const CClampRange& clamp) :
        geometry(geometry),
        weights(std::move(layerWeights)), clamp(clamp)
    {
        static const xnn_status initialization = xnn_initialize(nullptr);
        checkStatus(initialization);
        idleOperators.push_back(createOperator());
        operatorCount = 1;
    }

    bool IsMadeFrom(const std::shared_ptr<const CLayerWeights>& otherWeights, const CClampRange& otherClamp) const
    {
        return weights == otherWeights && clamp == otherClamp;
    }

    void ConvolveImage(const float* input, int height, int width, float* output, IWorkSharing* sharing);

private:
    // An operator taken by one thread for some bands, and given back at the end.
    class COperatorLoan {
    public:
        explicit COperatorLoan(CKernel& kernel) : kernel(kernel), convolution(kernel.takeOperator()) {}
        COperatorLoan(const COperatorLoan&) = delete;
        COperatorLoan& operator=(const COperatorLoan&) = delete;
        ~COperatorLoan() { kernel.giveBack(std::move(convolution)); }

        xnn_operator_t Get() const { return convolution.get(); }

    private:
        CKernel& kernel;
        COperator convolution;
    };

    const CConvGeometry geometry;
    const std::shared_ptr<const CLayerWeights> weights;
    const CClampRange clamp;
    std::mutex lock;
    // Its capacity holds all operators, so that giving one back never allocates.
    std::vector<COperator> idleOperators;
    int operatorCount = 0;

    COperator createOperator() const;
    COperator takeOperator();
    void giveBack(COperator convolution) noexcept;
    void runRows(const float* input, int height, int width, float* output, int bandHeight, int firstRow, int endRow);
};

COperator CBaseConvLayer::CKernel::createOperator() const
{
    xnn_operator_t convolution = nullptr;
    checkStatus(xnn_create_convolution2d_nhwc_f32(0, geometry.X.Padding, 0, geometry.X.Padding, geometry.Y.Kernel,
        geometry.X.Kernel, geometry.Y.Stride, geometry.X.Stride, geometry.Y.Dilation, geometry.X.Dilation,
        geometry.Groups, geometry.InputChannels / geometry.Groups, geometry.OutputChannels / geometry.Groups,
        geometry.InputChannels, geometry.OutputChannels, weights->Weights.data(), weights->Biases.data(), clamp.Min,
        clamp.Max, 0, &convolution));
    return COperator(convolution);
}

COperator CBaseConvLayer::CKernel::takeOperator()
{
    {
        const std::lock_guard guard(lock);
        if (!idleOperators.empty()) {
            COperator convolution = std::move(idleOperators.back());
            idleOperators.pop_back();
            return convolution;
        }
    }
    // Packing the weights takes a while; the other threads need not wait for it.
    COperator convolution = createOperator();
    const std::lock_guard guard(lock);
    idleOperators.reserve(operatorCount + 1);
    ++operatorCount;
    return convolution;
}

void CBaseConvLayer::CKernel::giveBack(COperator convolution) noexcept
{
    const std::lock_guard guard(lock);
    idleOperators.push_back(std::move(convolution));
}

void CBaseConvLayer::CKernel::ConvolveImage(
    const float* input, int height, int width, float* output, IWorkSharing* sharing)
{
    const int outputHeight = geometry.Y.OutputSize(height);
    const int outputWidth = geometry.X.OutputSize(width);
    int bandHeight = std::clamp(BandPixels / outputWidth, 1, outputHeight);
    int partCount = 1;
    if (sharing != nullptr) {
        const double multiplyAdds = static_cast<double>(outputHeight) * outputWidth * geometry.OutputChannels
            * geometry.WeightsPerOutputChannel();
        partCount =
            std::clamp(static_cast<int>(multiplyAdds / PartMultiplyAdds), 1, std::min(MaxPartCount, outputHeight));
        // Every part holds a band. Every output pixel is summed in the same order whatever its band.
        bandHeight = std::min(bandHeight, outputHeight / partCount);
    }
    if (partCount == 1) {
        runRows(input, height, width, output, bandHeight, 0, outputHeight);
        return;
    }
    // Each part has rows of its own, so that no row is written by two threads.
    sharing->ForEachPart(partCount, [&](int part) {
        runRows(input, height, width, output, bandHeight, outputHeight * part / partCount,
            outputHeight * (part + 1) / partCount);
    });
}

// The rows from the first to before the end, in bands of one height; the last band moves up to keep that height.
void CBaseConvLayer::CKernel::runRows(
    const float* input, int height, int width, float* output, int bandHeight, int firstRow, int endRow)
{
    const COperatorLoan convolution(*this);
    const size_t inputRowSize = static_cast<size_t>(width) * geometry.InputChannels;
    const size_t outputRowSize = static_cast<size_t>(geometry.X.OutputSize(width)) * geometry.OutputChannels;
    const int inputBandHeight = (bandHeight - 1) * geometry.Y.Stride + geometry.Y.Span();
    const auto runBand = [&](const float* bandInput, int row) {
        checkStatus(xnn_setup_convolution2d_nhwc_f32(
            convolution.Get(), 1, inputBandHeight, width, bandInput, output + row * outputRowSize, nullptr));
        checkStatus(xnn_run_operator(convolution.Get(), nullptr));
    };

    std::vector<float> paddedBand;
    for (int nextRow = firstRow; nextRow < endRow; nextRow += bandHeight) {
        const int row = std::min(nextRow, endRow - bandHeight);
        const int top = row * geometry.Y.Stride - geometry.Y.Padding;
        if (top >= 0 && top + inputBandHeight <= height) {
            runBand(input + top * inputRowSize, row);
            continue;
        }
        paddedBand.assign(inputBandHeight * inputRowSize + XNN_EXTRA_BYTES / sizeof(float), 0.F);
        for (int y = std::max(top, 0); y < std::min(top + inputBandHeight, height); ++y)
            std::copy_n(input + y * inputRowSize, inputRowSize, &paddedBand[(y - top) * inputRowSize]);
        runBand(paddedBand.data(), row);
    }
}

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
        kernel->ConvolveImage(&input.GetBuffer()[object * input.GetObjectSize()], input.GetHeight(), input.GetWidth(),
            &output.GetBuffer()[object * output.GetObjectSize()], GetWorkSharing());
    }
}

} // namespace Morlen
