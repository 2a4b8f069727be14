// What every layer of a network has, and the two layers through which a caller reaches the network.
#pragma once

#include "Platform/Morlen/DnnBlob.h"
#include "Platform/Morlen/WorkSharing.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Morlen {

class CDnnArchive;

// Layer names compare without regard to case.
bool AreLayerNamesEqual(std::string_view first, std::string_view second);

class CBaseLayer {
public:
    virtual ~CBaseLayer() = default;

    const std::string& GetName() const { return name; }
    int GetInputCount() const { return static_cast<int>(inputNames.size()); }
    const std::string& GetInputName(int input) const;
    // Any number of layers may read an output.
    virtual int GetOutputCount() const { return 1; }
    // Reconnects an input. In a network that has run, ForceRebuild must follow.
    void Connect(int input, const CBaseLayer& layer, int output = 0);

    // The rest is for the network that owns the layer.

    // The type's name in a model file.
    virtual std::string_view GetTypeName() const = 0;
    // A layer that shares the weights, but nothing that a run changes.
    virtual std::unique_ptr<CBaseLayer> Clone() const = 0;
    virtual void SerializeParameters(CDnnArchive& /*archive*/) {}
    virtual bool AcceptsInputCount(int count) const { return count == 1; }
    // The shape of the output, or none when the inputs do not fit the layer.
    virtual std::optional<CBlobDesc> GetOutputDesc(std::span<const CDnnBlobPtr> inputs) const = 0;
    // Fills an output of that shape. The inputs stay as they are, unless the output is the first input itself.
    virtual void Run(std::span<const CDnnBlobPtr> inputs, CDnnBlob& output) = 0;
    // Whether the output may be the first input, when it has the output's shape: true for a layer that computes each
    // value from the values at the same place only, and reads them before it writes there.
    virtual bool CanOverwriteFirstInput() const { return false; }
    // Run, with the work spread over the threads of the sharing when there is one; null keeps it on the calling
    // thread. The layer holds the sharing for this run only.
    void RunSharing(std::span<const CDnnBlobPtr> inputs, CDnnBlob& output, IWorkSharing* sharing);

protected:
    IWorkSharing* GetWorkSharing() const { return workSharing; }
    // Calls fill(first, end) on ranges that together cover the items once, spread over the lent threads when the
    // items hold enough values to be worth it.
    void forEachItemRange(
        int64_t itemCount, int64_t valuesPerItem, const std::function<void(int64_t first, int64_t end)>& fill) const;

private:
    friend class CDnnLayerGraph;

    std::string name;
    std::vector<std::string> inputNames;
    IWorkSharing* workSharing = nullptr;
};

// Gives a layer class its type name, from its TypeName, and its cloning, from its copy constructor.
template<class TLayer, class TBase = CBaseLayer>
class CLayer : public TBase {
public:
    using TBase::TBase;

    std::string_view GetTypeName() const final { return TLayer::TypeName; }
    std::unique_ptr<CBaseLayer> Clone() const final
    {
        return std::make_unique<TLayer>(static_cast<const TLayer&>(*this));
    }
};

// A layer that computes nothing and holds a blob for the caller. A clone holds none.
class CTerminalLayer : public CBaseLayer {
public:
    CTerminalLayer() = default;
    CTerminalLayer(const CTerminalLayer& other) : CBaseLayer(other) {}

    // Null before the first blob arrives.
    const CDnnBlobPtr& GetBlob() const { return blob; }
    void SetBlob(CDnnBlobPtr newBlob) { blob = std::move(newBlob); }

    std::optional<CBlobDesc> GetOutputDesc(std::span<const CDnnBlobPtr> /*inputs*/) const final { return std::nullopt; }
    void Run(std::span<const CDnnBlobPtr> /*inputs*/, CDnnBlob& /*output*/) final {}

private:
    CDnnBlobPtr blob;
};

// An input of the network. A run does not change its blob.
class CSourceLayer final : public CLayer<CSourceLayer, CTerminalLayer> {
public:
    static constexpr std::string_view TypeName = "Source";

    bool AcceptsInputCount(int count) const override { return count == 0; }
};

// An output of the network. Each run leaves it a new blob, which the caller may change or move away.
class CSinkLayer final : public CLayer<CSinkLayer, CTerminalLayer> {
public:
    static constexpr std::string_view TypeName = "Sink";

    int GetOutputCount() const override { return 0; }
};

} // namespace Morlen
