// Building words from the components of a page of text. Four times as many lines should take about five times as long
// at most. Longer lines cost more, since each fragment is tried against the rest of its row.
#include "ObjectsExtraction/Src/Model/ModuleMemory.h"
#include "ObjectsExtraction/Src/Model/Params/SkewedWordsBuilderingParams.h"
#include "ObjectsExtraction/Src/Text/SkewedWordsBuilder.h"
#include "ObjectsExtraction/Src/Text/WordsBuilder.h"
#include "Tests/Support/PageComponents.h"

#include <benchmark/benchmark.h>

namespace Pagora::Benchmarks {
namespace {

// The arguments are the numbers of columns and of lines in each.
Testing::CTestPage printPage(const benchmark::State& state)
{
    constexpr int ColumnPitch = 1150;
    constexpr int LinePitch = 50;
    const auto columns = static_cast<int>(state.range(0));
    const auto lines = static_cast<int>(state.range(1));
    Testing::CTestPage page(columns * ColumnPitch, (lines + 1) * LinePitch);
    for (int column = 0; column < columns; ++column) {
        for (int line = 1; line <= lines; ++line) {
            page.Text({20 + column * ColumnPitch, line * LinePitch},
                "Traders came by sea, bringing cloth and copper for wool.", {.Points = 10});
        }
    }
    return page;
}

void buildWords(benchmark::State& state, TOrientation orientation)
{
    const CApiCallFrame frame;
    const Testing::CPageComponents page(printPage(state));
    const CWordsBuilder builder(page.WordsParams(orientation));
    for (auto _ : state) {
        CWordFragmentsList words;
        BuildWordFragmentsFromComponentArray(builder, page.All(), words);
        state.counters["fragments"] = words.Count();
    }
}

void buildSkewedWords(benchmark::State& state)
{
    const CApiCallFrame frame;
    const Testing::CPageComponents page(printPage(state));
    const CSkewedWordsBuilder builder(
        page.WordsParams().Resolution, page.Raster(), *Korv::MakeObject<CSkewedWordsBuilderingParams>());
    for (auto _ : state) {
        std::vector<Korv::CPtr<CSkewedWordFragment>> words;
        builder.Build(page.All(), words);
        state.counters["fragments"] = static_cast<double>(words.size());
    }
}

// A quarter of a page, the same four times over, and a whole page.
void setSizes(benchmark::internal::Benchmark* run)
{
    run->Args({1, 32})->Args({1, 128})->Args({2, 64})->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(buildWords, horizontal, TOrientation::Horizontal)->Apply(setSizes);
BENCHMARK_CAPTURE(buildWords, vertical, TOrientation::Vertical)->Apply(setSizes);
BENCHMARK(buildSkewedWords)->Apply(setSizes);

} // namespace
} // namespace Pagora::Benchmarks

int main(int argc, char** argv)
{
    const Pagora::CModuleMemory memory;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
}
