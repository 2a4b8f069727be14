// The black separators of a page should take at most three yardsticks in fast mode, and a page of halftone dots at
// most two seconds in any.
#include "Benchmarks/Support/PageBenchmark.h"
#include "ObjectsExtraction/Src/Model/ModuleMemory.h"
#include "ObjectsExtraction/Src/Separators/BlackSeparatorsExtractor.h"
#include "ObjectsExtraction/Src/Separators/BlackSeparatorsRemover.h"
#include "Tests/Support/TestPage.h"
#include "Toolset/Images/ImageTransforms.h"

namespace Pagora {
namespace {

constexpr TTextGraphicsType Script = TTextGraphicsType::Latin;

int countSeparators(const Image::IImage& image, bool isFastMode)
{
    const CApiCallFrame frame;
    const CBlackSeparatorsExtractor extractor(
        image, TransposeBWImage(image), {.Script = Script, .IsFastMode = isFastMode});
    const CBlackSeparatorsLists found = extractor.Extract(CInvertedZones());
    return found.Horizontal.Count() + found.Vertical.Count();
}

template<bool IsFastMode>
void extractSeparators(benchmark::State& state, const CPage& page)
{
    const CModuleMemory memory;
    page.Measure(state, [&] { return countSeparators(*page.BWImage, IsFastMode); });
}

void extractAndRemoveSeparators(benchmark::State& state, const CPage& page)
{
    const CModuleMemory memory;
    page.Measure(state, [&] {
        const CApiCallFrame frame;
        return RemoveBlackSeparatorsFromImage(*page.BWImage, Script, true)->GetWidth();
    });
}

// An A4 screen under one rule, without which the text would not be looked at.
void halftone(benchmark::State& state)
{
    Testing::CTestPage page(2480, 3508);
    page.Fill({100, 40, 2380, 44}).Screen({100, 100, 2380, 3408}, state.range(0), state.range(1));
    const auto image = page.BWImage();
    const CModuleMemory memory;
    for ([[maybe_unused]] auto iteration : state)
        benchmark::DoNotOptimize(countSeparators(*image, false));
}

const CPageBenchmark fast("fast", extractSeparators<true>);
const CPageBenchmark normal("normal", extractSeparators<false>);
const CPageBenchmark removal("fastWithRemoval", extractAndRemoveSeparators);
BENCHMARK(halftone)
    ->ArgNames({"dot", "period"})
    ->Args({2, 4})
    ->Args({3, 6})
    ->Args({5, 8})
    ->Args({9, 14})
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Pagora
