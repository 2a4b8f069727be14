// Two-dimensional convolution of channel-last blobs, on the calling thread and on any that the network is lent.
#pragma once

#include "Platform/Morlen/Layers/WeightedLayers.h"

#include <limits>

namespace Morlen {

// How a convolution moves along one axis. The padding is zeros, on both sides.
struct CConvAxis {
    int Kernel = 1;
    int Stride = 1;
    int Padding = 0;
    int Dilation = 1;

    // The input pixels from the kernel's first tap to its last.
    int Span() const { return (Kernel - 1) * Dilation + 1; }
    // 0 when the kernel does not fit.
    int OutputSize(int inputSize) const;
};

struct CConvGeometry {
    int InputChannels = 1;
    int OutputChannels = 1;
    int Groups = 1;
    CConvAxis Y;
    CConvAxis X;

    int WeightsPerOutputChannel() const { return Y.Kernel * X.Kernel * (InputChannels / Groups); }
};

// The range that a layer's output is clamped to.
struct CClampRange {
    float Min = -std::numeric_limits<float>::infinity();
    float Max = std::numeric_limits<float>::infinity();

    bool operator==(const CClampRange&) const = default;
};

// The weights of an output channel run by kernel row, kernel column and input channel of its group.
class CBaseConvLayer final : public CLayer<CBaseConvLayer, CLinearLayer> {
public:
    static constexpr std::string_view TypeName = "Convolution";

    CBaseConvLayer();
    CBaseConvLayer(const CConvGeometry& geometry, CLayerWeights weights);
    CBaseConvLayer(const CBaseConvLayer& other);
    ~CBaseConvLayer() override;

    // Lets the network run a following ReLU inside this layer, which saves a pass over the output.
    void SetOutputClamp(const CClampRange& range) { clamp = range; }

    void SerializeParameters(CDnnArchive& archive) override;
    std::optional<CBlobDesc> GetOutputDesc(std::span<const CDnnBlobPtr> inputs) const override;
    void Run(std::span<const CDnnBlobPtr> inputs, CDnnBlob& output) override;

private:
    class CKernel;

    CConvGeometry geometry;
    CClampRange clamp;
    // Made on the first run. It remembers its last input, so no two networks share one.
    std::unique_ptr<CKernel> kernel;
};

} // namespace Morlen
