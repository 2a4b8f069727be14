// The searches that start from components and from words. A page of halftone dots, each of which might belong to a
// dotted line, should take at most two seconds.
#include "Benchmarks/Support/PageBenchmark.h"
#include "ObjectsExtraction/Src/Model/ModuleMemory.h"
#include "ObjectsExtraction/Src/Model/Params/ObjectsExtractionParams.h"
#include "ObjectsExtraction/Src/Raster/RasterComponentsExtractor.h"
#include "ObjectsExtraction/Src/Separators/DottedSeparatorsExtractor.h"
#include "ObjectsExtraction/Src/Separators/WhiteSeparatorsExtractor.h"
#include "ObjectsExtraction/Src/Text/WordsBuilder.h"
#include "Tests/Support/TestPage.h"

namespace Pagora {
namespace {

constexpr TTextGraphicsType Script = TTextGraphicsType::Latin;

Korv::CPtr<CRasterComponents> componentsOf(const Image::IImage& image)
{
    return CRasterComponents::CreateFromList(CRasterComponentsExtractor(image).Extract());
}

int countDotted(const CRasterComponents& components, int resolution)
{
    CByOrientation<CDottedSeparatorsList> found;
    CDottedSeparatorsExtractor::Extract(
        CObjectsExtractionParams(Script), resolution, components, nullptr, found.Horizontal, found.Vertical);
    return found.Horizontal.Count() + found.Vertical.Count();
}

void extractDotted(benchmark::State& state, const CPage& page)
{
    const CModuleMemory memory;
    const CApiCallFrame frame;
    const auto components = componentsOf(*page.BWImage);
    const int resolution = Image::GetImageResolution(*page.BWImage);
    page.Measure(state, [&] { return state.counters["found"] = countDotted(*components, resolution); });
}

// Every word counts as text, which is the most work that the search can be given.
void extractWhite(benchmark::State& state, const CPage& page)
{
    const CModuleMemory memory;
    const CApiCallFrame frame;
    const int resolution = Image::GetImageResolution(*page.BWImage);
    const CWordsBuilder builder({.Resolution = resolution, .TextGraphicsType = Script});
    CWordFragmentsList words;
    BuildWordFragmentsFromComponentArray(builder, componentsOf(*page.BWImage)->GetObjects(), words);
    for (CWordFragmentListNode& word : words) {
        word->SetTextQuality(BestQuality);
        word->SetPunctuationQuality(WorstQuality);
    }

    const CWhiteSeparatorsExtractor extractor({.Resolution = resolution, .Script = Script});
    page.Measure(state, [&] {
        return state.counters["found"] = extractor.ExtractWithLineFragments(ConstObjectsOf(words), {}).Count();
    });
}

void measureDotted(benchmark::State& state, const Testing::CTestPage& page)
{
    const CModuleMemory memory;
    const CApiCallFrame frame;
    const auto components = componentsOf(*page.BWImage());
    for ([[maybe_unused]] auto iteration : state)
        state.counters["found"] = countDotted(*components, page.Resolution());
}

constexpr CSRect TypeArea{100, 100, 2380, 3408};

void halftone(benchmark::State& state)
{
    measureDotted(state, Testing::CTestPage(2480, 3508).Screen(TypeArea, state.range(0), state.range(1)));
}

void noise(benchmark::State& state)
{
    measureDotted(state, Testing::CTestPage(2480, 3508).Noise(TypeArea, state.range(0) / 100.0));
}

const CPageBenchmark dotted("dotted", extractDotted);
const CPageBenchmark white("white", extractWhite);
BENCHMARK(halftone)
    ->ArgNames({"dot", "period"})
    ->Args({2, 4})
    ->Args({3, 6})
    ->Args({9, 14})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(noise)->ArgName("percent")->Arg(5)->Arg(20)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Pagora
