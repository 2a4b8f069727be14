/*
 * Runs the detection backbone over patches of the page image and turns the heads' outputs into one
 * tensor per head. PreparePatches must come first: it makes the working image and the patch
 * rectangles. CalculateHeads then works in two stages, each waiting for all its tasks. In the
 * first, groups of patches go through the backbone and the heads, and the results land in
 * patchTensors by patch and head; in the second, one task per head merges them over the patches.
 * Patch indexes refer to the order of layout->Rects, so that order must not change in between.
 */
#include "ObjectsExtraction/Src/Neural/BackboneCalculator.h"

#include "ObjectsExtraction/Src/Model/CallFrame.h"
#include "ObjectsExtraction/Src/Model/Settings/ModuleRegistry.h"
#include "ObjectsExtraction/Src/Neural/BackboneImage.h"
#include "ObjectsExtraction/Src/Neural/BlobsMerger.h"
#include "ObjectsExtraction/Src/Neural/ObjectDetectionHeadsCalculator.h"
#include "Platform/Classification/ClassifiersManager.h"
#include "Platform/Morlen/DnnBlob.h"
#include "Toolset/Async/Async.h"
#include "Toolset/Async/ProcessorWorkSharing.h"
#include "Toolset/Dnn/DnnTools.h"
#include "Toolset/Images/Converters.h"
#include "Toolset/Images/Regions.h"
#include "Toolset/Statistics/NumericalTools.h"

namespace Pagora {

namespace {

// The calling thread's backbone network, for one patch after another.
class CBackbone {
public:
    CBackbone(bool isLowMemory, Morlen::IWorkSharing* workSharing) :
        workSharing(workSharing),
        network(CClassifiersManager::GetObject().GetDnnWrapper("ObjectsDetection.Backbone.dnn")),
        source(network.Dnn.GetOnlyLayer<Morlen::CSourceLayer>("theImageInput")),
        sink(network.Dnn.GetRequiredLayer<Morlen::CSinkLayer>(FusedFeaturesLayerName))
    {
        if (isLowMemory)
            network.MathEngine.CleanUp();
    }

    // The fused features of the patch, a rectangle of the image. The network keeps nothing of the run.
    Morlen::CDnnBlobPtr Run(const Image::IImage& image, const Korv::CRect& patch)
    {
        setInput(image, patch);
        RunDetectionNetwork(network, workSharing);
        // The blob is moved out of the sink before the network is reset and cleaned up, so that
        // the features outlast both.
        const auto features = std::make_shared<Morlen::CDnnBlob>(std::move(*sink.GetBlob()));
        DnnTools::ResetSourceBlobs(network);
        network.MathEngine.CleanUp();

        // The heads and the merging of their outputs take the features to be of this stride and depth.
        const Korv::CSize expected{patch.Width() / FusedFeaturesStride, patch.Height() / FusedFeaturesStride};
        network.Dnn.CheckArchitecture(GetBlobWidth(*features, ChannelLastLayout) == expected.Width
                && GetBlobHeight(*features, ChannelLastLayout) == expected.Height
                && GetBlobChannelCount(*features, ChannelLastLayout) == FeatureCount,
            sink.GetName());
        return features;
    }

private:
    static constexpr int ColorCount = 3;
    static constexpr int FeatureCount = 480;

    Morlen::IWorkSharing* const workSharing;
    DnnTools::CDnnWrapper& network;
    Morlen::CSourceLayer& source;
    const Morlen::CSinkLayer& sink;
    // Kept for the next patch, which mostly has the same area.
    Morlen::CDnnBlobPtr input;

    void setInput(const Image::IImage& image, const Korv::CRect& patch)
    {
        const Morlen::CBlobDesc desc = CreateBlobDesc(PlanarLayout, patch.Width(), patch.Height(), ColorCount);
        // Only the total size has to agree: a 640 by 320 patch and a 320 by 640 one both need
        // 614400 values, so the buffer just gets new dimensions.
        if (input != nullptr && input->GetDataSize() == desc.BlobSize())
            input->ReinterpretDimensions(desc);
        else
            input = Morlen::CDnnBlob::CreateBlob(network.MathEngine, desc);
        FillInputBlobFromImage(
            image, patch, CreateBlobVolumeView(*input, PlanarLayout), Async::RowBandsOf(workSharing));
        source.SetBlob(input);
    }
};

// The module's allocations of a task go to a heap of its own.
void runWithTemporaryHeap(const std::function<void()>& task)
{
    // Lasts until the task returns, so a result that outlives the task has to be allocated under
    // another manager, as prepareHeadOutput does.
    const CTemporaryHeapSwitcher temporaryHeap;
    task();
}

Korv::rational scaleRationalByPowerOfTwo(Korv::rational value, int exponent)
{
    // An exponent of -2 turns 300 into 75 and one of 1 turns it into 600. The shift takes the
    // absolute value because a negative count is undefined.
    const int factor = 1 << std::abs(exponent);
    return exponent < 0 ? value / factor : value * factor;
}

Korv::CPtr<Image::IRegion> scaleRectsToRegion(std::vector<Korv::CRect> rects, int exponent)
{
    for (Korv::CRect& rect : rects)
        ScaleByPowerOfTwo(rect, exponent, TScaling::Exact);
    return CreateRegionFromRects(rects);
}

} // namespace

// The base class reads the page image before the parameter is moved from, as bases are initialised
// first. threadCount uses the settings member instead, and is 1 when there is no processor.
CBackboneCalculator::CBackboneCalculator(CBackboneCalculatorSettings calculatorSettings) :
    CDebugInfoLogger(*calculatorSettings.PageImage), settings(std::move(calculatorSettings)),
    threadCount(settings.Processor != nullptr ? std::max(1, settings.Processor->ThreadCount()) : 1)
{}

void CBackboneCalculator::PreparePatches()
{
    Korv::Assert(patchTensors.empty());
    layout = layOutPatches();
}

std::unique_ptr<CObjectDetectionHeadsResults> CBackboneCalculator::CalculateHeads(const CHeadTypeSet& types)
{
    Korv::Assert(layout.has_value());
    auto results = std::make_unique<CObjectDetectionHeadsResults>();
    if (!types.IsEmpty()) {
        // The merging moves tensors out of patchTensors, so all patches must be done before it
        // starts. With no types asked for, the backbone does not run at all.
        runPatchGroups(types);
        mergeHeadOutputs(types, *results);
    }
    return results;
}

CBackboneCalculator::CPatchLayout CBackboneCalculator::layOutPatches() const
{
    const int resolution =
        settings.Resolution == CBackboneCalculatorSettings::ImageResolution ? Resolution() : settings.Resolution;
    const auto converter = CreateCompoundConverter(GetImageSize(*settings.PageImage));
    // The workers are idle until the patches are laid out, so they make the working image's rows.
    Async::COptionalWorkSharing workSharing(settings.Processor);
    const Korv::CPtr<const Image::IImage> image =
        CreateBackboneImage(*settings.PageImage, resolution, *converter, Async::RowBandsOf(workSharing.Get()));

    const CPatchSize patchSize = ComputePatchSize(GetImageSize(*image), choosePatchShape(), threadCount);
    CPatchLayout result{GetImageResolution(*image), converter,
        ChoosePatchLayout(settings.PageRegions, *converter, patchSize, threadCount), image};
    // Patches of equal area end up side by side, which suits the reuse of the input blob in
    // setInput.
    SortPatchesByArea(result.Rects);
    // The patches are read in place, as copies of them would overlap.
    for (const Korv::CRect& rect : result.Rects) {
        Korv::Assert(rect.Width() % PatchSideUnit == 0 && rect.Height() % PatchSideUnit == 0);
        Korv::Assert(Korv::CRect(GetImageSize(*image)).Contains(rect));
    }
    return result;
}

TPatchShape CBackboneCalculator::choosePatchShape() const
{
    // Stripes are the default whenever there is a processor, even in low-memory mode; only a
    // setting of False then leads to the last line.
    if (ReadTriStateSetting(Settings::RunBackboneOnStripes, settings.Processor != nullptr))
        return TPatchShape::Stripes;
    return settings.IsLowMemory ? TPatchShape::LowMemory : TPatchShape::Normal;
}

void CBackboneCalculator::runTasks(const std::vector<std::function<void()>>& tasks) const
{
    // The processor may be null when threadCount is 1, so this branch must not use it. A lone task
    // also stays on the calling thread.
    if (threadCount == 1 || tasks.size() == 1) {
        std::ranges::for_each(tasks, runWithTemporaryHeap);
        return;
    }
    Async::CFutures futures;
    // The lambdas hold references into tasks, so the wait must end before the caller's vector
    // goes.
    for (const std::function<void()>& task : tasks)
        futures.Add(Async::RunFunction(*settings.Processor, [&task] { runWithTemporaryHeap(task); }));
    futures.Wait();
}

void CBackboneCalculator::runPatchGroups(const CHeadTypeSet& types)
{
    // Sized before the tasks start and not resized while they run, so each can write to its own
    // patches' elements without a lock.
    patchTensors = std::vector<CPatchHeadTensors>(layout->Rects.size());
    std::vector<std::function<void()>> tasks;
    // The group is captured by value because the loop's vector is gone by the time the tasks run.
    for (const std::vector<int>& group : GroupPatchesByArea(layout->Rects, threadCount))
        tasks.emplace_back([this, group, types] { runBackboneOnPatches(group, types); });
    runTasks(tasks);
}

void CBackboneCalculator::runBackboneOnPatches(std::span<const int> patches, const CHeadTypeSet& types)
{
    // The workers that no patch keeps busy, and those whose patches are done, help with the layers of the others.
    Async::COptionalWorkSharing workSharing(settings.Processor);
    Morlen::IWorkSharing* const sharing = workSharing.Get();
    CBackbone backbone(settings.IsLowMemory, sharing);
    for (const int patch : patches) {
        // The features are tens of megabytes, so the heads run before the next patch does.
        const CObjectDetectionHeadsCalculator heads(backbone.Run(*layout->Image, layout->Rects[patch]), sharing);
        for (const TObjectDetectionHeadType type : types)
            patchTensors[patch][GetHeadIndex(type)] = heads.StartHeadJob(type);
    }
}

void CBackboneCalculator::mergeHeadOutputs(const CHeadTypeSet& types, CObjectDetectionHeadsResults& results)
{
    std::vector<std::function<void()>> tasks;
    for (const TObjectDetectionHeadType type : types) {
        // Each output sits on the heap before any merging starts, so the reference stays valid
        // while further slots are filled, and no two tasks write to one output.
        CHeadOutput& output = *(results.GetSlot(type) = std::make_unique<CHeadOutput>());
        tasks.emplace_back([this, type, &output] { mergeHeadOverPatches(type, output); });
    }
    runTasks(tasks);
}

void CBackboneCalculator::mergeHeadOverPatches(TObjectDetectionHeadType type, CHeadOutput& output)
{
    const CHeadDescription& description = GetHeadDescription(type);
    Korv::Assert(!patchTensors.empty() && patchTensors.front()[GetHeadIndex(type)].ElementCount() != 0);
    CBlobsMergerSettings mergerSettings{.MergeMode = description.MergeMode,
        .PageSize = layout->Converter->GetTargetSize(),
        .Margin = PatchOverlap,
        .ScaleExponent = description.ScaleExponent,
        .ChannelCount = description.ChannelCount};
    output = prepareHeadOutput(description, mergerSettings.GetMergedSize());
    // A region is passed only when the patches leave part of the output uncovered: 6000 covered of
    // 100 by 80 elements, say, but not 8000.
    if (output.Region->GetArea() != output.Tensor.Size().Area())
        mergerSettings.Region = output.Region;

    CBlobsMerger merger(mergerSettings, output.Tensor.View());
    for (size_t patch = 0; patch < patchTensors.size(); ++patch) {
        // Moved into a local so that each patch's memory is freed once it is merged. The tensors
        // can therefore be merged only once.
        const CDnnTensor tensor = std::move(patchTensors[patch][GetHeadIndex(type)]);
        merger.Merge(tensor.View(), layout->Rects[patch]);
    }
    merger.Finish();
}

CHeadOutput CBackboneCalculator::prepareHeadOutput(const CHeadDescription& description, Korv::CSize size) const
{
    // The output outlives the worker's temporary heap.
    const Korv::CMemoryManagerSwitcher defaultAllocation;
    const Korv::CPtr<Image::IRegion> region = scaleRectsToRegion(layout->Rects, description.ScaleExponent);
    Korv::Assert(Korv::CRect(size).Contains(region->GetBoundingRect()));
    // Works on a fresh compound converter, since the layout's is shared by the merging tasks of
    // all heads and must not gain this head's scaling step.
    const auto converter = CreateCoordinatesConvertersCreator()->CreateCompound(*layout->Converter);
    converter->Append(*CreateSizeScalingCoordinatesConverter(layout->Converter->GetTargetSize(), size));
    return {CDnnTensor(size.Width, size.Height, description.ChannelCount),
        scaleRationalByPowerOfTwo(layout->Resolution, description.ScaleExponent), converter, region};
}

} // namespace Pagora
