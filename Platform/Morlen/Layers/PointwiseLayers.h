// The layers whose every output pixel comes from the same pixel of their inputs.
#pragma once

#include "Platform/Morlen/BaseLayer.h"

namespace Morlen {

// The values are those of the model file.
enum class TActivationFunction { ReLU, LeakyReLU, HardSwish, Sigmoid };

class CActivationLayer final : public CLayer<CActivationLayer> {
public:
    static constexpr std::string_view TypeName = "Activation";

    // The parameter is the cap of a ReLU, 0 for none, or the slope of a leaky one.
    explicit CActivationLayer(TActivationFunction function = TActivationFunction::ReLU, float parameter = 0) :
        function(function), parameter(parameter)
    {}

    // The largest output of a ReLU, which may be infinite; none for any other function.
    std::optional<float> GetReLUCap() const;

    void SerializeParameters(CDnnArchive& archive) override;
    std::optional<CBlobDesc> GetOutputDesc(std::span<const CDnnBlobPtr> inputs) const override
    {
        return inputs[0]->GetDesc();
    }
    void Run(std::span<const CDnnBlobPtr> inputs, CDnnBlob& output) override;
    bool CanOverwriteFirstInput() const override { return true; }

private:
    TActivationFunction function;
    float parameter;
};

class CSumLayer final : public CLayer<CSumLayer> {
public:
    static constexpr std::string_view TypeName = "Sum";

    bool AcceptsInputCount(int count) const override { return count >= 2; }
    std::optional<CBlobDesc> GetOutputDesc(std::span<const CDnnBlobPtr> inputs) const override;
    void Run(std::span<const CDnnBlobPtr> inputs, CDnnBlob& output) override;
    bool CanOverwriteFirstInput() const override { return true; }
};

// The inputs' channels, one after another.
class CConcatenationLayer final : public CLayer<CConcatenationLayer> {
public:
    static constexpr std::string_view TypeName = "Concatenation";

    bool AcceptsInputCount(int count) const override { return count >= 2; }
    std::optional<CBlobDesc> GetOutputDesc(std::span<const CDnnBlobPtr> inputs) const override;
    void Run(std::span<const CDnnBlobPtr> inputs, CDnnBlob& output) override
    {
        CDnnBlob::MergeByChannels(inputs, output);
    }
};

// A range of the input's channels. Those past the input's last one are zeros.
class CChannelRangeLayer final : public CLayer<CChannelRangeLayer> {
public:
    static constexpr std::string_view TypeName = "ChannelRange";

    explicit CChannelRangeLayer(int first = 0, int count = 1) : first(first), count(count) {}

    void SerializeParameters(CDnnArchive& archive) override;
    std::optional<CBlobDesc> GetOutputDesc(std::span<const CDnnBlobPtr> inputs) const override;
    void Run(std::span<const CDnnBlobPtr> inputs, CDnnBlob& output) override;

private:
    int first;
    int count;
};

} // namespace Morlen
