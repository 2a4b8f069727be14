// Turns a page into the outputs of the detection heads: the backbone and the heads run patch by patch, on workers when
// there are some, and each head's patches are then blended into one output.
#pragma once

#include "ObjectsExtraction/Src/Neural/ObjectDetectionHeads.h"
#include "ObjectsExtraction/Src/Neural/PatchLayout.h"
#include "Toolset/Structures/DebugInfoLogger.h"

#include <functional>
#include <optional>

namespace Pagora {

namespace Async {
class CAsyncProcessor;
}

struct CBackboneCalculatorSettings {
    static constexpr int ImageResolution = -1;

    Korv::CPtr<const Image::IImage> PageImage{};
    // Without one, everything runs on the calling thread.
    Async::CAsyncProcessor* Processor = nullptr;
    // What the page's resolution is taken to be, in dots per inch; by default the image's own.
    int Resolution = ImageResolution;
    // The parts of the page image that matter. When there are none, all of it does.
    std::vector<Korv::CRect> PageRegions{};
    bool IsLowMemory = false;
};

// Prepare the patches first, then calculate the heads; the two may be done on different threads.
class CBackboneCalculator : private CDebugInfoLogger {
public:
    explicit CBackboneCalculator(CBackboneCalculatorSettings settings);

    // Keeps images that are made on the current memory manager. Not to be called once heads have been calculated.
    void PreparePatches();

    // The other heads' slots stay empty. Nothing in the results lives on the current memory manager. When a worker
    // fails, its error is raised after all the others have ended.
    std::unique_ptr<CObjectDetectionHeadsResults> CalculateHeads(const CHeadTypeSet& types);

private:
    struct CPatchLayout {
        // Of the working image, in dots per inch.
        int Resolution;
        // From the page image to the working image.
        Korv::CPtr<const Image::ICoordinatesConverter> Converter;
        std::vector<Korv::CRect> Rects;
        // The working image, whose rectangles are the patches' pixels.
        Korv::CPtr<const Image::IImage> Image;
    };

    // By head type.
    using CPatchHeadTensors = std::array<CDnnTensor, HeadTypeCount>;

    const CBackboneCalculatorSettings settings;
    const int threadCount;
    std::optional<CPatchLayout> layout;
    // By patch. Workers share it without a lock: each touches only the tensors of its own patches, or of its own head.
    std::vector<CPatchHeadTensors> patchTensors;

    CPatchLayout layOutPatches() const;
    TPatchShape choosePatchShape() const;
    void runTasks(const std::vector<std::function<void()>>& tasks) const;

    void runPatchGroups(const CHeadTypeSet& types);
    void runBackboneOnPatches(std::span<const int> patches, const CHeadTypeSet& types);

    void mergeHeadOutputs(const CHeadTypeSet& types, CObjectDetectionHeadsResults& results);
    void mergeHeadOverPatches(TObjectDetectionHeadType type, CHeadOutput& output);
    CHeadOutput prepareHeadOutput(const CHeadDescription& description, Korv::CSize size) const;
};

} // namespace Pagora
