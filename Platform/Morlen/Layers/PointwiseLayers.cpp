/*
 * Applies activations, adds blobs, and joins or cuts channels without moving values between
 * pixels. GetOutputDesc settles the output's shape or refuses the inputs, and Run then fills a
 * blob of that shape without checking again, so the same inputs must have been accepted first.
 * Sums and channel ranges split their work through forEachItemRange, and each range writes its own
 * part of the output.
 */
#include "Platform/Morlen/Layers/PointwiseLayers.h"

#include "Platform/Morlen/DnnArchive.h"
#include "Platform/Morlen/MathEngine.h"

#include <algorithm>
#include <functional>
#include <limits>

namespace Morlen {

// Gives infinity rather than 0 for an uncapped ReLU, so that callers can clamp with the result
// without a special case.
std::optional<float> CActivationLayer::GetReLUCap() const
{
    if (function != TActivationFunction::ReLU)
        return std::nullopt;
    return parameter > 0 ? parameter : std::numeric_limits<float>::infinity();
}

void CActivationLayer::SerializeParameters(CDnnArchive& archive)
{
    archive.SerializeEnum(function, TActivationFunction::Sigmoid);
    archive.SerializeFloat(parameter);
    // GetReLUCap would take a negative cap for no cap at all. NaN fails this comparison too, while
    // a leaky slope may have any sign.
    archive.Check(function != TActivationFunction::ReLU || parameter >= 0);
}

void CActivationLayer::Run(std::span<const CDnnBlobPtr> inputs, CDnnBlob& output)
{
    const std::span<const float> source = inputs[0]->GetBuffer();
    // Each result depends only on the value at its own place, so the output may be the input's own
    // buffer.
    const auto apply = [&](auto activation) { std::ranges::transform(source, output.GetBuffer().begin(), activation); };
    switch (function) {
    case TActivationFunction::ReLU:
        apply([cap = *GetReLUCap()](float x) { return std::min(std::max(x, 0.F), cap); });
        break;
    case TActivationFunction::LeakyReLU:
        apply([slope = parameter](float x) { return x * (x < 0 ? slope : 1.F); });
        break;
    case TActivationFunction::HardSwish:
        // The factor climbs from 0 at -3 to 1 at 3, so an x of 1 gives 1 * 4 / 6, about 0.67.
        apply([](float x) { return x * std::min(std::max(x + 3, 0.F), 6.F) / 6; });
        break;
    case TActivationFunction::Sigmoid:
        output.GetMathEngine().VectorSigmoid(source, output.GetBuffer());
        break;
    }
}

std::optional<CBlobDesc> CSumLayer::GetOutputDesc(std::span<const CDnnBlobPtr> inputs) const
{
    const CBlobDesc& desc = inputs[0]->GetDesc();
    if (!std::ranges::all_of(
            inputs, [&](const CDnnBlobPtr& input) { return input->GetDesc().HasEqualDimensions(desc); }))
        return std::nullopt;
    return desc;
}

void CSumLayer::Run(std::span<const CDnnBlobPtr> inputs, CDnnBlob& output)
{
    forEachItemRange(output.GetDataSize(), 1, [&](int64_t first, int64_t end) {
        // The first step reads inputs[0] and later ones add to the result, so the output needs no
        // clearing and may lie over the first input.
        std::span<const float> sum = inputs[0]->GetBuffer().subspan(first, end - first);
        const std::span<float> result = output.GetBuffer().subspan(first, end - first);
        for (const CDnnBlobPtr& term : inputs.subspan(1)) {
            std::transform(sum.begin(), sum.end(), term->GetBuffer().begin() + first, result.begin(), std::plus());
            sum = result;
        }
    });
}

std::optional<CBlobDesc> CConcatenationLayer::GetOutputDesc(std::span<const CDnnBlobPtr> inputs) const
{
    CBlobDesc desc = inputs[0]->GetDesc();
    int64_t channels = 0;
    for (const CDnnBlobPtr& input : inputs) {
        // Taking over this input's channel count leaves only the other dimensions to compare. The
        // total is 64-bit, so exceeding INT_MAX is noticed instead of wrapping.
        desc.SetDimSize(TBlobDim::Channels, input->GetChannelsCount());
        channels += input->GetChannelsCount();
        if (!desc.HasEqualDimensions(input->GetDesc()) || channels > INT_MAX)
            return std::nullopt;
    }
    desc.SetDimSize(TBlobDim::Channels, static_cast<int>(channels));
    return desc;
}

void CChannelRangeLayer::SerializeParameters(CDnnArchive& archive)
{
    archive.SerializeInt(first, 0, CDnnArchive::MaxChannels);
    archive.SerializeInt(count, 1, CDnnArchive::MaxChannels);
}

std::optional<CBlobDesc> CChannelRangeLayer::GetOutputDesc(std::span<const CDnnBlobPtr> inputs) const
{
    CBlobDesc desc = inputs[0]->GetDesc();
    if (first >= desc.Channels())
        return std::nullopt;
    desc.SetDimSize(TBlobDim::Channels, count);
    return desc;
}

void CChannelRangeLayer::Run(std::span<const CDnnBlobPtr> inputs, CDnnBlob& output)
{
    const std::span<const float> source = inputs[0]->GetBuffer();
    const int channels = inputs[0]->GetChannelsCount();
    // With 4 channels, first 2 and count 3, two channels are copied and one is zeroed.
    // GetOutputDesc has refused a first past the last channel, so this is at least 1.
    const int copiedCount = std::min(count, channels - first);
    forEachItemRange(
        static_cast<int64_t>(source.size() / channels), channels, [&](int64_t firstPixel, int64_t endPixel) {
            float* target = output.GetBuffer().data() + firstPixel * count;
            for (size_t start = first + firstPixel * channels; start < static_cast<size_t>(endPixel * channels);
                 start += channels) {
                target = std::copy_n(&source[start], copiedCount, target);
                target = std::fill_n(target, count - copiedCount, 0.F);
            }
        });
}

} // namespace Morlen
