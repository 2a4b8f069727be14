// Runs the backbone and the detection heads for the heads that a page still lacks: prepared on the calling thread,
// calculated on a worker or inline, and handed to the page's results on the thread that waits for it.
#pragma once

#include "ObjectsExtraction/Src/Neural/BackboneCalculator.h"
#include "ObjectsExtraction/Src/Pipeline/ObjectsExtractor.h"
#include "Toolset/Async/Async.h"

namespace Pagora {

class CObjectsExtractor::CBackboneAndHeadsCalculationJob : public Async::CJob {
public:
    // Without a processor the calculator runs everything on the calling thread.
    CBackboneAndHeadsCalculationJob(CObjectsExtractor& extractor, Async::CAsyncProcessor* processor) :
        processor(processor), extractor(extractor), data(extractor.data)
    {}

    void Prepare() override;
    void Run() override;
    void Finish() override;

private:
    std::unique_ptr<CBackboneCalculator> calculator;
    CHeadTypeSet requestedHeads;
    Async::CAsyncProcessor* const processor;
    CObjectsExtractor& extractor;
    CExtractionData& data;
    // All that Run reads of the page.
    CBackboneCalculatorSettings settings;
    std::unique_ptr<CObjectDetectionHeadsResults> results;
    // Cleared when the context lists no region, and nothing is then calculated.
    bool hasWork = true;
};

} // namespace Pagora
