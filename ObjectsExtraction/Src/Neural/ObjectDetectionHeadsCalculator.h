// Runs the detection heads on what the backbone gave for one patch.
#pragma once

#include "ObjectsExtraction/Src/Neural/ObjectDetectionHeads.h"
#include "Platform/Morlen/WorkSharing.h"

namespace Pagora {

namespace DnnTools {
struct CDnnWrapper;
}

// The backbone's sink, and the source of every head.
inline constexpr std::string_view FusedFeaturesLayerName = "ScaleFusion25dpi";
// Pixels of the backbone's input to a cell of its features.
inline constexpr int FusedFeaturesStride = 8;

// Lives on the thread that works on the patch.
class CObjectDetectionHeadsCalculator {
public:
    // The heads' layers may spread their work over the threads of the sharing, if there is one.
    explicit CObjectDetectionHeadsCalculator(
        Morlen::CDnnBlobPtr fusedFeatures, Morlen::IWorkSharing* workSharing = nullptr) :
        fusedFeatures(std::move(fusedFeatures)),
        workSharing(workSharing)
    {}

    // Runs the head here and now, and turns its logits into probabilities.
    CDnnTensor StartHeadJob(TObjectDetectionHeadType type) const;

private:
    const Morlen::CDnnBlobPtr fusedFeatures;
    Morlen::IWorkSharing* const workSharing;
};

// One run of the backbone or a head, on the classification library's memory, with the layers' work spread over the
// threads of the sharing when there is one.
void RunDetectionNetwork(DnnTools::CDnnWrapper& network, Morlen::IWorkSharing* workSharing = nullptr);

// Both work in place, on the channels from the first up to the end of a planar blob.
// Turns each value into a probability of its own.
void ActivateChannelRange(Morlen::CDnnBlob& blob, int first, int end);
// Turns each pixel's values into probabilities that add up to 1.
void NormalizeAcrossChannelRange(Morlen::CDnnBlob& blob, int first, int end);

} // namespace Pagora
