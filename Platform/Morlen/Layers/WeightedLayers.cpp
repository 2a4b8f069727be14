/*
 * Runs and serializes the layers with trained weights: a scale and shift for each channel, and a
 * fully connected product. The number of biases serves as the number of output channels, and the
 * weights lie channel after channel in one array. They are held through shared pointers to const,
 * so folding a normalisation into a linear layer builds new weights instead of changing the old
 * ones.
 */
#include "Platform/Morlen/Layers/WeightedLayers.h"

#include "Platform/Korv/Errors.h"
#include "Platform/Morlen/DnnArchive.h"

#include <numeric>

namespace Morlen {

CBatchNormalizationLayer::CBatchNormalizationLayer(CLayerWeights scalesAndShifts) :
    weights(std::make_shared<CLayerWeights>(std::move(scalesAndShifts)))
{
    Korv::Assert(!weights->Biases.empty() && weights->Weights.size() == weights->Biases.size());
}

CLayerWeights CBatchNormalizationLayer::FoldInto(const CLayerWeights& preceding) const
{
    Korv::Assert(preceding.Biases.size() == weights->Biases.size());
    CLayerWeights folded = preceding;
    const size_t weightsPerChannel = folded.Weights.size() / folded.Biases.size();
    for (size_t channel = 0; channel < folded.Biases.size(); ++channel) {
        // (w * x + b) * scale + shift equals (w * scale) * x + (b * scale + shift). Weight 2 and
        // bias 1 with scale 3 and shift 4 become 6 and 7, and an x of 5 gives 37 either way.
        const float scale = weights->Weights[channel];
        for (float& weight : std::span(folded.Weights).subspan(channel * weightsPerChannel, weightsPerChannel))
            weight *= scale;
        folded.Biases[channel] = folded.Biases[channel] * scale + weights->Biases[channel];
    }
    return folded;
}

void CBatchNormalizationLayer::SerializeParameters(CDnnArchive& archive)
{
    // The count has no member of its own but follows from the biases, so a local copy goes through
    // the archive and then sizes the weights.
    int channels = GetChannelsCount();
    archive.SerializeInt(channels, 1, CDnnArchive::MaxChannels);
    archive.SerializeWeights(weights, channels, 1);
}

std::optional<CBlobDesc> CBatchNormalizationLayer::GetOutputDesc(std::span<const CDnnBlobPtr> inputs) const
{
    if (inputs[0]->GetChannelsCount() != GetChannelsCount())
        return std::nullopt;
    return inputs[0]->GetDesc();
}

void CBatchNormalizationLayer::Run(std::span<const CDnnBlobPtr> inputs, CDnnBlob& output)
{
    const std::span<const float> source = inputs[0]->GetBuffer();
    const std::span<float> target = output.GetBuffer();
    const size_t channels = GetChannelsCount();
    forEachItemRange(static_cast<int64_t>(source.size() / channels), static_cast<int64_t>(channels),
        [&](int64_t firstPixel, int64_t endPixel) {
            for (size_t pixel = firstPixel * channels; pixel < endPixel * channels; pixel += channels)
                for (size_t channel = 0; channel < channels; ++channel)
                    target[pixel + channel] =
                        source[pixel + channel] * weights->Weights[channel] + weights->Biases[channel];
        });
}

void CLinearLayer::ApplyBatchNormalization(const CBatchNormalizationLayer& normalization)
{
    // Other holders of the old pointer still see the old weights. The normalisation must not also
    // run after this layer, or it would be applied twice.
    weights = std::make_shared<CLayerWeights>(normalization.FoldInto(*weights));
}

CFullyConnectedLayer::CFullyConnectedLayer(CLayerWeights layerWeights) : CLayer(std::move(layerWeights))
{
    // The argument has been moved from by now, so the checks must read the member.
    Korv::Assert(!weights->Biases.empty() && weights->Weights.size() % weights->Biases.size() == 0);
    inputSize = static_cast<int>(weights->Weights.size() / weights->Biases.size());
}

void CFullyConnectedLayer::SerializeParameters(CDnnArchive& archive)
{
    int outputSize = GetOutputChannelsCount();
    archive.SerializeInt(inputSize, 1, INT_MAX);
    archive.SerializeInt(outputSize, 1, CDnnArchive::MaxChannels);
    archive.SerializeWeights(weights, outputSize, inputSize);
}

std::optional<CBlobDesc> CFullyConnectedLayer::GetOutputDesc(std::span<const CDnnBlobPtr> inputs) const
{
    // Only the total size of an object counts: 2 by 3 pixels of 4 channels suit an inputSize of
    // 24.
    if (inputs[0]->GetObjectSize() != inputSize)
        return std::nullopt;
    CBlobDesc desc = inputs[0]->GetDesc();
    for (TBlobDim dim : {TBlobDim::Height, TBlobDim::Width, TBlobDim::Depth})
        desc.SetDimSize(dim, 1);
    desc.SetDimSize(TBlobDim::Channels, GetOutputChannelsCount());
    return desc;
}

void CFullyConnectedLayer::Run(std::span<const CDnnBlobPtr> inputs, CDnnBlob& output)
{
    const std::span<const float> source = inputs[0]->GetBuffer();
    float* target = output.GetBuffer().data();
    for (auto object = source.begin(); object != source.end(); object += inputSize) {
        // The weights are read from the start again for each object, and the bias is the sum's
        // initial value: inputs 1 and 2, weights 3 and 4 and bias 5 give 16.
        auto row = weights->Weights.begin();
        for (float bias : weights->Biases) {
            *target++ = std::transform_reduce(object, object + inputSize, row, bias);
            row += inputSize;
        }
    }
}

} // namespace Morlen
