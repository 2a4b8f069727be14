// The searches that start from components and from words. A page of halftone dots, each of which might belong to a
// dotted line, should take at most two seconds.
#include "Benchmarks/Support/PageBenchmark.h"
#include "ObjectsExtraction/Src/Model/ModuleMemory.h"
#include "ObjectsExtraction/Src/Model/Params/ObjectsExtractionParams.h"
#include "ObjectsExtraction/Src/Raster/RasterComponentsExtractor.h"
#include "ObjectsExtraction/Src/Separators/DottedSeparatorsExtractor.h"
#include "ObjectsExtraction/Src/Separators/WhiteSeparatorsExtractor.h"
#include "ObjectsExtraction/Src/Text/WordsBuilder.h"
#include "Tests/Support/TestObjects.h"

#include <random>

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

// An A4 screen whose dots stray by up to the jitter. All are kept, although a page would have lost the smallest.
void halftone(benchmark::State& state)
{
    constexpr int Resolution = 300;
    const int dot = state.range(0);
    const int period = state.range(1);
    const int jitter = state.range(2);

    const CModuleMemory memory;
    const CApiCallFrame frame;
    std::mt19937 random;
    const auto stray = [&] { return static_cast<int>(random() % (jitter + 1)); };
    CRasterComponents components;
    for (int y = 100; y < 3408; y += period) {
        for (int x = 100; x < 2380; x += period)
            components.Add(Testing::MakeComponent({x + stray(), y + stray(), x + dot + stray(), y + dot + stray()}));
    }
    for ([[maybe_unused]] auto iteration : state)
        state.counters["found"] = countDotted(components, Resolution);
}

const CPageBenchmark dotted("dotted", extractDotted);
const CPageBenchmark white("white", extractWhite);
BENCHMARK(halftone)
    ->ArgNames({"dot", "period", "jitter"})
    ->Args({3, 6, 0})
    ->Args({3, 6, 1})
    ->Args({5, 10, 3})
    ->Args({9, 14, 0})
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Pagora
