// The trained backbone and all seven heads on an A4 page, and the merging of their patches by itself. The networks
// take the same time whatever the page shows.
#include "ObjectsExtraction/Src/Neural/BackboneCalculator.h"
#include "ObjectsExtraction/Src/Neural/BlobsMerger.h"
#include "Platform/Classification/ClassifiersManager.h"
#include "Toolset/Images/ImageFunctions.h"
#include "Toolset/Statistics/NumericalTools.h"

#include <benchmark/benchmark.h>

namespace Pagora {
namespace {

// The page image is made once, outside the loop. The calculator is built anew in every iteration,
// so its construction and the preparation of patches count in the time along with the heads.
void BackboneAndHeads(benchmark::State& state)
{
    const int threadCount = static_cast<int>(state.range(0));
    CBackboneCalculatorSettings settings{.PageImage = CreateBWImage(2480, 3508, 300)};
    // With one thread no processor is set, and the calculator runs with the default of its
    // settings.
    if (threadCount > 1)
        settings.Processor = &CClassifiersManager::GetObject().GetAsyncProcessor(threadCount, true);
    for (auto _ : state) {
        CBackboneCalculator calculator(settings);
        calculator.PreparePatches();
        benchmark::DoNotOptimize(calculator.CalculateHeads(AllHeadTypes));
    }
}

void MergeStripes(benchmark::State& state)
{
    constexpr Korv::CSize Page{1280, 1792};
    constexpr int ThreadCount = 4;
    // The stripes are in page pixels and serve every head; each head scales its own copy.
    const std::vector<Korv::CRect> stripes =
        LayOutPatchGrid(Korv::CRect(Page), ComputePatchSize(Page, TPatchShape::Stripes, ThreadCount), ThreadCount);
    // Enough for a stripe of any head.
    const std::vector<float> values(Page.Area(), 0.5F);
    for (auto _ : state) {
        for (const CHeadDescription& head : HeadDescriptions) {
            const CBlobsMergerSettings settings{
                head.MergeMode, Page, PatchOverlap, head.ScaleExponent, head.ChannelCount};
            // The merger writes through a view, so the tensor is declared before it and outlives
            // it.
            CDnnTensor output(settings.GetMergedSize().Width, settings.GetMergedSize().Height, head.ChannelCount);
            CBlobsMerger merger(settings, output.View());
            for (const Korv::CRect& stripe : stripes) {
                // Scaling changes the rectangle in place, hence the copy: the merger needs the
                // size of the values in the head's cells, but the position of the stripe in page
                // pixels.
                Korv::CRect cells = stripe;
                ScaleByPowerOfTwo(cells, head.ScaleExponent, TScaling::Exact);
                merger.Merge({values.data(), cells.Width(), cells.Height(), head.ChannelCount}, stripe);
            }
            merger.Finish();
        }
    }
}

// Real time is used because the default, the processor time of the calling thread, would miss work
// done on other threads.
BENCHMARK(BackboneAndHeads)->ArgName("threads")->Arg(1)->Arg(4)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(MergeStripes)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Pagora

BENCHMARK_MAIN();
