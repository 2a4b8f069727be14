// A trained network, run on the calling thread and on any that it is lent. Docs/ModelFiles.md describes its layers and
// its file.
#pragma once

#include "Platform/Korv/Errors.h"
#include "Platform/Morlen/DnnLayerGraph.h"
#include "Platform/Morlen/MathEngine.h"
#include "Platform/Morlen/WorkSharing.h"

namespace Morlen {

inline constexpr Korv::CError ERR_DNN_ARCHITECTURE{
    "ERR_DNN_ARCHITECTURE", "The network '%0' has the wrong shape at its layer '%1'."};

// Inference draws no random numbers, so the generator is only its seed.
class CRandom {
public:
    explicit CRandom(unsigned seed) : seed(seed) {}

    unsigned Seed() const { return seed; }

private:
    unsigned seed;
};

// For one thread at a time. Equal input gives equal output.
class CDnn : public CDnnLayerGraph {
public:
    // Both must outlive the network.
    CDnn(CRandom& random, IMathEngine& mathEngine) : random(random), mathEngine(mathEngine) {}

    CRandom& Random() const { return random; }
    IMathEngine& GetMathEngine() const { return mathEngine; }

    // The name of the archive that it was loaded from.
    const std::string& GetSourceName() const { return sourceName; }
    // The network is all that the archive holds. A damaged one raises ERR_BAD_ARCHIVE.
    void Serialize(Korv::CArchive& archive);
    // Makes this a network of the other's layers and weights that runs independently of it. The other is only read.
    void ShareLayersOf(const CDnn& other);

    // What a caller requires of the layers and their outputs comes from the file, which may be damaged: a network that
    // falls short raises ERR_DNN_ARCHITECTURE with the file's name and the layer's, and never an internal error.
    void CheckArchitecture(bool isAsExpected, std::string_view layerName) const;
    // The layer of this name, which must be of the type.
    template<class TLayer>
    TLayer& GetRequiredLayer(std::string_view name)
    {
        TLayer* layer = HasLayer(name) ? dynamic_cast<TLayer*>(&GetLayer(name)) : nullptr;
        CheckArchitecture(layer != nullptr, name);
        return *layer;
    }
    // The network's one layer of the type, which must have the name when one is given. A run needs every source
    // filled, so callers find their source this way: a source that they do not know of is a fault of the file.
    template<class TLayer>
    TLayer& GetOnlyLayer(std::string_view name = {})
    {
        const std::vector<TLayer*> found = GetLayersOfType<TLayer>();
        CheckArchitecture(found.size() == 1 && (name.empty() || AreLayerNamesEqual(found.front()->GetName(), name)),
            name.empty() ? TLayer::TypeName : name);
        return *found.front();
    }

    // Computes the sinks' blobs from the sources', whose sizes may differ from run to run. Each intermediate blob is
    // freed after its last reader. Input that a layer cannot take raises ERR_DNN_ARCHITECTURE.
    void RunOnce();

    // Every run works out its sizes afresh, so the request is always met.
    void RequestReshape(bool /*forced*/) {}
    // Frees what the last run left in the sinks, and with the flag the sources' blobs too.
    void CleanUp(bool totalCleanUp);
    // Makes the next run take notice of inputs that were reconnected.
    void ForceRebuild() { steps.clear(); }
    // Lets the layers of later runs spread their work over the threads of the sharing, which must outlive those runs;
    // null keeps them on the calling thread. The outputs are the same either way.
    void SetWorkSharing(IWorkSharing* sharing) { workSharing = sharing; }

private:
    // The work of one layer. Layers and their outputs go by their index in the graph.
    struct CStep {
        std::vector<int> Inputs;
        // The last layer that reads this one's output, if any does.
        int LastReader = 0;
        int ReaderCount = 0;
        // An activation that the convolution before it has already applied.
        bool IsFused = false;
    };

    CRandom& random;
    IMathEngine& mathEngine;
    std::string sourceName;
    std::vector<CStep> steps;
    IWorkSharing* workSharing = nullptr;

    void onLayersChanged() override { ForceRebuild(); }
    void planSteps();
    void fuseActivations();
    CDnnBlobPtr runStep(int index, const std::vector<CDnnBlobPtr>& outputs);
};

struct CDnnOptimizationSettings {};

struct CDnnOptimizationReport {
    int MobileNetV2ResidualBlocks = 0;
    int MobileNetV2NonResidualBlocks = 0;
};

// Rewrites blocks of layers into faster equivalents. The CPU engine has none beyond what RunOnce fuses by itself.
inline CDnnOptimizationReport OptimizeDnn(CDnn& /*dnn*/, const CDnnOptimizationSettings& /*settings*/ = {})
{
    return {};
}

} // namespace Morlen
