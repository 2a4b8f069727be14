#include "ObjectsExtraction/Src/Pipeline/BackboneAndHeadsJob.h"

#include "ObjectsExtraction/Src/Model/CallFrame.h"
#include "Toolset/Async/ProcessorWorkSharing.h"

namespace Pagora {

namespace {

// Lends the processor's workers to the classifiers of the extraction while it lives, when there are any to lend.
class CEstimatesSharingLoan {
public:
    CEstimatesSharingLoan(CShapeResultsCache& results, Async::CAsyncProcessor* processor) :
        results(results), sharing(processor)
    {
        results.LendEstimatesSharing(sharing.Get());
    }
    CEstimatesSharingLoan(const CEstimatesSharingLoan&) = delete;
    CEstimatesSharingLoan& operator=(const CEstimatesSharingLoan&) = delete;
    ~CEstimatesSharingLoan() { results.LendEstimatesSharing(nullptr); }

private:
    CShapeResultsCache& results;
    Async::COptionalWorkSharing sharing;
};

} // namespace

void CObjectsExtractor::CBackboneAndHeadsCalculationJob::Prepare()
{
    extractor.CreateObjectsDetectionContext();
    const CObjectsDetectionContext& context = data.GetObjectsDetectionContext();
    hasWork = !context.RegionRects.empty();
    if (!hasWork)
        return;

    {
        // Until the job is queued the workers have little else to do, so they share the classification of the words
        // that the estimate of the resolution is made from.
        const CEstimatesSharingLoan loan(data.ShapeResults, processor);
        extractor.ensureResolution();
        settings.Resolution = extractor.EstimatePageResolution(context.PageImage);
    }
    settings.PageImage = context.PageImage;
    settings.Processor = processor;
    settings.IsLowMemory = context.IsLowMemory;
    settings.PageRegions = context.RegionRects;

    calculator = std::make_unique<CBackboneCalculator>(settings);
    calculator->PreparePatches();
    requestedHeads = data.HeadsResults.GetMissingHeadsMask();
}

void CObjectsExtractor::CBackboneAndHeadsCalculationJob::Run()
{
    if (!hasWork)
        return;
    Korv::Assert(calculator != nullptr);
    results = calculator->CalculateHeads(requestedHeads);
}

void CObjectsExtractor::CBackboneAndHeadsCalculationJob::Finish()
{
    if (!hasWork)
        return;
    const CResultHeapSwitcher resultHeap;
    if (requestedHeads.IsEmpty())
        return;
    Korv::Assert(results != nullptr);
    for (const TObjectDetectionHeadType type : requestedHeads)
        Korv::Assert(results->Find(type) != nullptr);
    for (int index = 0; index < HeadTypeCount; ++index) {
        const auto type = static_cast<TObjectDetectionHeadType>(index);
        std::unique_ptr<CHeadOutput>& output = results->GetSlot(type);
        if (output == nullptr)
            continue;
        std::unique_ptr<CHeadOutput>& pageOutput = data.HeadsResults.GetSlot(type);
        Korv::Assert(pageOutput == nullptr);
        pageOutput = std::move(output);
    }
    results.reset();
}

void CObjectsExtractor::EnsureHeadsResults()
{
    CreateObjectsDetectionContext();
    if (data.GetObjectsDetectionContext().RegionRects.empty())
        return;
    if (!data.HeadsResults.HasAllHeads()) {
        CBackboneAndHeadsCalculationJob job(*this, nullptr);
        job.RunInline();
    }
    Korv::Assert(data.HeadsResults.HasAllHeads());
}

} // namespace Pagora
