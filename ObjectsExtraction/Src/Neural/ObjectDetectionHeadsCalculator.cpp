/*
 * Turns the fused features of one patch into the output of a chosen head. The features become the
 * source of the head's network, the network runs, and the shape of its output is checked. The raw
 * values are then decoded in place in the network's own blob and copied into the tensor that is
 * returned. The channel functions reach the values through one planar span, so they change the
 * blob they are given.
 */
#include "ObjectsExtraction/Src/Neural/ObjectDetectionHeadsCalculator.h"

#include "ObjectsExtraction/Src/Model/CallFrame.h"
#include "Platform/Classification/ClassifiersManager.h"
#include "Toolset/Dnn/DnnTools.h"
#include "Toolset/Statistics/NumericalTools.h"

namespace Pagora {

namespace {

// In the planar layout each channel is one unbroken plane, so a range of channels is one span,
// with its end exclusive. With planes of 4 by 3 pixels, first 1 and end 3 give the 24 values from
// index 12.
std::span<float> getChannelRange(Morlen::CDnnBlob& blob, int first, int end)
{
    const CVolumeView<float> volume = CreateBlobVolumeView(blob, PlanarLayout);
    Korv::Assert(0 <= first && first < end && end <= volume.Depth());
    return volume.Buffer().subspan(first * volume.PlaneSize(), (end - first) * volume.PlaneSize());
}

void decode(TObjectDetectionHeadType type, Morlen::CDnnBlob& blob)
{
    using enum TObjectDetectionHeadType;
    const int channelCount = GetHeadDescription(type).ChannelCount;
    switch (type) {
    case MultiClassObjects:
        NormalizeAcrossChannelRange(blob, 0, channelCount);
        break;
    case ObjectProperties:
        // The direction of the text, between these two, is no probability.
        for (const int channel : {PropertiesChannel::SquareCheckmark, PropertiesChannel::InvertedText})
            ActivateChannelRange(blob, channel, channel + 1);
        break;
    case IndependentObjects:
    case Links:
    case TextLines:
    case Separators:
        ActivateChannelRange(blob, 0, channelCount);
        break;
    case Barcodes:
        // The mask, then the classes.
        ActivateChannelRange(blob, 0, 1);
        // The mask stays out of the softmax, or the class probabilities alone would add up to less
        // than 1.
        NormalizeAcrossChannelRange(blob, 1, channelCount);
        break;
    }
}

} // namespace

CDnnTensor CObjectDetectionHeadsCalculator::StartHeadJob(TObjectDetectionHeadType type) const
{
    const CHeadDescription& description = GetHeadDescription(type);
    CClassifiersManager& manager = CClassifiersManager::GetObject();
    const CTemporaryHeapSwitcher temporaryHeap;

    DnnTools::CDnnWrapper& head = manager.GetDnnWrapper("ObjectsDetection." + std::string(description.Name) + ".dnn");
    Morlen::CSinkLayer& sink = head.Dnn.GetOnlyLayer<Morlen::CSinkLayer>();
    head.Dnn.GetOnlyLayer<Morlen::CSourceLayer>(FusedFeaturesLayerName).SetBlob(fusedFeatures);
    RunDetectionNetwork(head, workSharing);

    Morlen::CDnnBlob& logits = *sink.GetBlob();
    const CVolumeView<float> volume = CreateBlobVolumeView(logits, PlanarLayout);
    // The merging places the output's cells by the head's scale, so they must be that many to a cell of the features.
    const int scale = ScaleByPowerOfTwo(FusedFeaturesStride, description.ScaleExponent, TScaling::Exact);
    const Korv::CSize expected{GetBlobWidth(*fusedFeatures, ChannelLastLayout) * scale,
        GetBlobHeight(*fusedFeatures, ChannelLastLayout) * scale};
    // With a scale of 2, features of 192 by 96 cells must give an output of 384 by 192. The last
    // condition makes the view span the whole blob, so the copy below leaves out none of its
    // values.
    head.Dnn.CheckArchitecture(volume.Size() == expected && volume.Depth() == description.ChannelCount
            && std::ssize(volume.Buffer()) == logits.GetDataSize(),
        sink.GetName());
    // The view looks into this same blob, so the copy must follow the decoding to hold
    // probabilities.
    decode(type, logits);
    CDnnTensor tensor = CopyTensorFromVolume(volume);

    DnnTools::ResetSourceBlobs(head);
    head.MathEngine.CleanUp();
    return tensor;
}

void RunDetectionNetwork(DnnTools::CDnnWrapper& network, Morlen::IWorkSharing* workSharing)
{
    constexpr int PoolBlobSizeLimit = 2;
    const Korv::CMemoryManagerSwitcher allocation(CClassifiersManager::GetObject().GetClassifiersAllocator());
    const Morlen::CPoolBlobSizeLimitSwitcher poolLimit(network.MathEngine, PoolBlobSizeLimit);
    // The network stays with this thread, and must not keep threads that are lent for this run only.
    struct CSharingReset {
        Morlen::CDnn& Dnn;
        ~CSharingReset() { Dnn.SetWorkSharing(nullptr); }
    } const sharingReset{network.Dnn};
    // The guard already exists here, so the sharing is taken back even when the run throws.
    network.Dnn.SetWorkSharing(workSharing);
    network.Dnn.RunOnce();
}

void ActivateChannelRange(Morlen::CDnnBlob& blob, int first, int end)
{
    const std::span<float> values = getChannelRange(blob, first, end);
    blob.GetMathEngine().VectorSigmoid(values, values);
}

void NormalizeAcrossChannelRange(Morlen::CDnnBlob& blob, int first, int end)
{
    const std::span<float> values = getChannelRange(blob, first, end);
    const int pixelCount = GetBlobWidth(blob, PlanarLayout) * GetBlobHeight(blob, PlanarLayout);
    // Rows are channels and columns are pixels, so each column holds one pixel's values across the
    // range.
    blob.GetMathEngine().MatrixSoftmaxByColumns(values, end - first, pixelCount, values);
}

} // namespace Pagora
