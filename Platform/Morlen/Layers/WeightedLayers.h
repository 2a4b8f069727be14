// The layers that carry trained weights. They take and give channel-last blobs.
#pragma once

#include "Platform/Morlen/BaseLayer.h"

namespace Morlen {

// The weights of each output channel, one channel after another, and a bias for each.
struct CLayerWeights {
    std::vector<float> Weights;
    std::vector<float> Biases;
};

// x * scale + shift, for each channel. The scales are its weights, the shifts its biases.
class CBatchNormalizationLayer final : public CLayer<CBatchNormalizationLayer> {
public:
    static constexpr std::string_view TypeName = "BatchNormalization";

    CBatchNormalizationLayer() = default;
    explicit CBatchNormalizationLayer(CLayerWeights scalesAndShifts);

    int GetChannelsCount() const { return static_cast<int>(weights->Biases.size()); }
    // The weights of a layer that gives by itself what it gave followed by this one.
    CLayerWeights FoldInto(const CLayerWeights& preceding) const;

    void SerializeParameters(CDnnArchive& archive) override;
    std::optional<CBlobDesc> GetOutputDesc(std::span<const CDnnBlobPtr> inputs) const override;
    void Run(std::span<const CDnnBlobPtr> inputs, CDnnBlob& output) override;

private:
    std::shared_ptr<const CLayerWeights> weights = std::make_shared<CLayerWeights>();
};

// A layer whose every output channel is a weighted sum plus a bias.
class CLinearLayer : public CBaseLayer {
public:
    CLinearLayer() = default;
    explicit CLinearLayer(CLayerWeights weights) : weights(std::make_shared<CLayerWeights>(std::move(weights))) {}

    int GetOutputChannelsCount() const { return static_cast<int>(weights->Biases.size()); }
    // Folds a normalisation of this layer's output into the weights. Clones keep the weights they had.
    void ApplyBatchNormalization(const CBatchNormalizationLayer& normalization);

protected:
    std::shared_ptr<const CLayerWeights> weights = std::make_shared<CLayerWeights>();
};

// Turns each object into one pixel of the output channels.
class CFullyConnectedLayer final : public CLayer<CFullyConnectedLayer, CLinearLayer> {
public:
    static constexpr std::string_view TypeName = "FullyConnected";

    CFullyConnectedLayer() = default;
    explicit CFullyConnectedLayer(CLayerWeights weights);

    void SerializeParameters(CDnnArchive& archive) override;
    std::optional<CBlobDesc> GetOutputDesc(std::span<const CDnnBlobPtr> inputs) const override;
    void Run(std::span<const CDnnBlobPtr> inputs, CDnnBlob& output) override;

private:
    int inputSize = 0;
};

} // namespace Morlen
