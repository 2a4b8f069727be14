/*
 * Runs a network whose layers are stored in the order they execute. The first RunOnce resolves
 * input names to layer indices, notes who reads each output last, and merges suitable activations
 * into the convolutions before them; later runs reuse this plan while it exists. A run then takes
 * blobs from the sources, passes them along by step index and leaves results in the sinks. Steps
 * match layers by position, so a change to the layers has to be followed by a rebuild, as in
 * ShareLayersOf.
 */
#include "Platform/Morlen/Dnn.h"

#include "Platform/Korv/Archive.h"
#include "Platform/Morlen/Layers/ConvLayer.h"
#include "Platform/Morlen/Layers/PointwiseLayers.h"

#include <algorithm>

namespace Morlen {

void CDnn::Serialize(Korv::CArchive& archive)
{
    if (archive.IsStoring())
        return storeLayers(archive);
    loadLayers(archive);
    sourceName = archive.Name();
}

void CDnn::ShareLayersOf(const CDnn& other)
{
    // Sharing with itself would clear the very layers that are to be cloned.
    Korv::Assert(&other != this);
    layers.clear();
    for (const auto& layer : other.layers)
        layers.push_back(layer->Clone());
    sourceName = other.sourceName;
    ForceRebuild();
}

void CDnn::CheckArchitecture(bool isAsExpected, std::string_view layerName) const
{
    if (!isAsExpected)
        Korv::GenerateCheck(ERR_DNN_ARCHITECTURE, sourceName, layerName);
}

void CDnn::RunOnce()
{
    if (steps.empty()) {
        planSteps();
        fuseActivations();
    }
    // Drops the sinks' blobs of the previous run but keeps the sources', which this run reads.
    CleanUp(false);
    std::vector<CDnnBlobPtr> outputs(layers.size());
    for (int index = 0; index < std::ssize(steps); ++index) {
        outputs[index] = runStep(index, outputs);
        // Frees an intermediate blob as soon as its last reader is done: one read by steps 3 and 5
        // lives until step 5 ends. An input listed twice is just reset twice.
        for (const int input : steps[index].Inputs)
            if (steps[input].LastReader == index)
                outputs[input].reset();
    }
}

void CDnn::CleanUp(bool totalCleanUp)
{
    for (const auto& layer : layers) {
        auto* terminal = dynamic_cast<CTerminalLayer*>(layer.get());
        if (terminal != nullptr && (totalCleanUp || dynamic_cast<CSinkLayer*>(terminal) != nullptr))
            terminal->SetBlob(nullptr);
    }
}

void CDnn::planSteps()
{
    // Built aside and moved into place at the end, so an exception on the way leaves no half-made
    // plan for the next run to take as complete.
    std::vector<CStep> planned(layers.size());
    for (int index = 0; index < std::ssize(layers); ++index) {
        for (int input = 0; input < layers[index]->GetInputCount(); ++input) {
            const int feeder = indexOf(layers[index]->GetInputName(input));
            // A feeder must stand before its reader, because RunOnce goes through the steps once,
            // in order, and would otherwise hand over a null blob.
            Korv::Assert(feeder < index);
            planned[index].Inputs.push_back(feeder);
            // The index only grows, so the last write is the latest reader. ReaderCount counts
            // inputs, not layers: a layer that reads the same output twice adds 2.
            planned[feeder].LastReader = index;
            ++planned[feeder].ReaderCount;
        }
    }
    steps = std::move(planned);
}

void CDnn::fuseActivations()
{
    for (int index = 0; index < std::ssize(layers); ++index) {
        auto* convolution = dynamic_cast<CBaseConvLayer*>(layers[index].get());
        if (convolution == nullptr)
            continue;
        const int reader = steps[index].LastReader;
        const auto* activation = dynamic_cast<const CActivationLayer*>(layers[reader].get());
        // With a second reader the convolution must stay unclamped, since that reader needs the
        // values from before the activation.
        const bool isFusible =
            steps[index].ReaderCount == 1 && activation != nullptr && activation->GetReLUCap().has_value();
        // Set in both cases, so that a clamp from an earlier plan does not outlive its fusion. A
        // cap of 6 gives the range 0 to 6.
        convolution->SetOutputClamp(isFusible ? CClampRange{0, *activation->GetReLUCap()} : CClampRange{});
        if (isFusible)
            steps[reader].IsFused = true;
    }
}

CDnnBlobPtr CDnn::runStep(int index, const std::vector<CDnnBlobPtr>& outputs)
{
    CBaseLayer& layer = *layers[index];
    const CStep& step = steps[index];
    if (const auto* source = dynamic_cast<const CSourceLayer*>(&layer)) {
        Korv::Assert(source->GetBlob() != nullptr && !source->GetBlob()->IsEmpty());
        return source->GetBlob();
    }
    if (auto* sink = dynamic_cast<CSinkLayer*>(&layer)) {
        // The caller may change a sink's blob, so it must be neither a source's nor another sink's.
        const CDnnBlobPtr& result = outputs[step.Inputs[0]];
        // The reference adds no count, so 1 means that only the outputs list holds the blob. A
        // source's blob is also held by its layer and is therefore copied.
        sink->SetBlob(result.use_count() == 1 ? result : result->GetCopy());
        return nullptr;
    }
    // The convolution has already clamped these values, so its blob is passed on as it is. RunOnce
    // then resets the convolution's own entry, which leaves one holder again.
    if (step.IsFused)
        return outputs[step.Inputs[0]];

    // An input that no later step reads, and that nothing outside the run holds, can take the output: that saves a
    // buffer of the size of a feature map at every residual sum. Not when the step reads it again as a later input,
    // which would then see the partial result.
    const bool isFirstInputFree = !step.Inputs.empty() && steps[step.Inputs[0]].LastReader == index
        && outputs[step.Inputs[0]].use_count() == 1 && std::ranges::count(step.Inputs, step.Inputs[0]) == 1;
    // Filled only after the use count has been read above: each pointer copied here raises it, and
    // no input would ever look free.
    std::vector<CDnnBlobPtr> inputs;
    for (const int input : step.Inputs)
        inputs.push_back(outputs[input]);
    const std::optional<CBlobDesc> desc = layer.GetOutputDesc(inputs);
    // Has to come before the shape is used, as it is dereferenced below and its element count must
    // fit an int.
    CheckArchitecture(desc.has_value() && desc->IsAddressable(), layer.GetName());
    CDnnBlobPtr output =
        layer.CanOverwriteFirstInput() && isFirstInputFree && inputs[0]->GetDesc().HasEqualDimensions(*desc)
        ? inputs[0]
        : CDnnBlob::CreateBlob(mathEngine, *desc);
    layer.RunSharing(inputs, *output, workSharing);
    return output;
}

} // namespace Morlen
