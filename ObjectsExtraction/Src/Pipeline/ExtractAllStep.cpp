// Extract-everything: the networks run on workers while the classic steps run here, and the kinds that read the
// networks' outputs follow once they have ended.
#include "ObjectsExtraction/Src/Model/Settings/TaskOptions.h"
#include "ObjectsExtraction/Src/Pipeline/BackboneAndHeadsJob.h"
#include "ObjectsExtraction/Src/Pipeline/FaceSearchOnWorker.h"
#include "ObjectsExtraction/Src/Pipeline/NeuralSteps.h"
#include "Platform/Classification/ClassifiersManager.h"
#include "Toolset/Async/ProcessorWorkSharing.h"

namespace Pagora {

void CObjectsExtractor::ExtractAll(const CExtractAllOptions& options, int threadCount)
{
    Korv::Assert(threadCount >= 1);
    Async::CAsyncProcessor& processor = CClassifiersManager::GetObject().GetAsyncProcessor(
        std::min(threadCount, Async::CAsyncProcessor::MaxThreadCount), IsParallelExecutionAllowed());
    const bool usesSegLinks = UsesSegLinks();
    CreateObjectsDetectionContext();

    // Submitted first, so that it has a worker before the networks need them all. It makes nothing of the page.
    CFaceSearchOnWorker faceSearch(*this, processor, !options.Has(TExtractAllOption::SkipFaces));
    Async::CFuture future;
    if (!data.GetObjectsDetectionContext().RegionRects.empty() && !usesSegLinks && !data.HeadsResults.HasAllHeads()) {
        // A worker may hold the job after this call has ended, so it is not made on the call's heap.
        Korv::CPtr<Async::CJob> job;
        {
            const Korv::CMemoryManagerSwitcher sharedMemory(processor.MemoryManager());
            job = Korv::MakeObject<CBackboneAndHeadsCalculationJob>(*this, &processor);
        }
        future = Async::RunJob(processor, std::move(job));
    }

    try {
        (void)Korv::NotNull(data.Page->GetImageSet()).GetBWImage();
        runClassicSteps(options, faceSearch);
        // The kinds before the first head kind are those that the page alone feeds.
        for (int index = 0; index < static_cast<int>(TProbabilityImageType::Kind7); ++index) {
            const auto kind = static_cast<TProbabilityImageType>(index);
            Korv::Assert(!IsHeadDependentProbabilityImage(kind));
            const bool isSkipped = kind <= TProbabilityImageType::Kind2
                ? options.Has(TExtractAllOption::SkipLayoutProbabilities)
                : options.Has(TExtractAllOption::SkipArtifactProbabilities);
            if (!isSkipped)
                ExtractProbabilityImage(kind);
        }
    } catch (...) {
        // The job still reads the page; its outputs are dropped once it has let go.
        future.Abandon();
        throw;
    }

    if (future.IsValid()) {
        future.Wait();
        // The workers are idle once the networks have ended, so they take parts of what is made from the heads.
        Async::COptionalWorkSharing workSharing(&processor);
        Morlen::IWorkSharing* const sharing = workSharing.Get();
        for (int index = 0; index < ProbabilityImageTypeCount; ++index) {
            const auto kind = static_cast<TProbabilityImageType>(index);
            if (IsHeadDependentProbabilityImage(kind))
                ExtractProbabilityImage(kind, sharing);
        }
        ExtractCheckmarks();
        ExtractTextDetectionResults(sharing);
    }
    if (usesSegLinks)
        ExtractSegLinksTextLines();
}

void CObjectsExtractor::runClassicSteps(const CExtractAllOptions& options, CFaceSearchOnWorker& faceSearch)
{
    using enum TOrientation;
    ensureWorkingImage();
    ensurePageRect();
    if (data.RasterComponents == nullptr)
        ExtractRasterObjects();
    ensureWordFragments(Vertical);
    ensureWordFragments(Horizontal);
    ensureResolution();
    if (data.RleImage == nullptr)
        ExtractRasterObjects();
    if (data.InvertedZonesRleImage == nullptr)
        ExtractRasterObjects();
    if (data.PreparedImage == nullptr)
        ExtractPreparedImage();
    ensureFastBlackSeparators();
    ensureDottedSeparators();
    ensureGradientSeparators();
    if (data.ComponentsRleImage == nullptr)
        ExtractRasterComponentsVariant();
    ensureInvertedZones();
    ensureXWordFragments();
    ensureWorkingImageComponents();
    if (data.ComponentsRasterComponents == nullptr)
        ExtractRasterComponentsVariant();
    ExtractClassicCheckmarks();
    ExtractXVectorObjects();
    if (data.TransposedImage == nullptr)
        ExtractTransposedImage();
    for (const TOrientation orientation : {Vertical, Horizontal}) {
        if (data.WhiteSeparators[orientation] == nullptr)
            ExtractWhiteSeparators(orientation);
    }
    if (data.Anchors == nullptr)
        ExtractAnchors();
    if (!options.Has(TExtractAllOption::SkipFaces))
        faceSearch.Finish();
}

} // namespace Pagora
