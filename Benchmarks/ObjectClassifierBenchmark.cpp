// The target: the European classifier takes at most 20 ms for 10,000 fragments of distinct shapes.
#include "ObjectsExtraction/Src/Classifiers/ObjectClassifier.h"

#include "ObjectsExtraction/Src/Model/ModuleMemory.h"

#include <benchmark/benchmark.h>

#include <random>

namespace Pagora {
namespace {

// Statistics like those of words, no two of the same size.
CWordFragmentsList makeDistinctFragments()
{
    constexpr int HeightCount = 50;
    constexpr int WidthCount = 200;
    std::mt19937 random(1);
    const auto percentOf = [&](int whole, int low, int high) {
        return whole * (low + static_cast<int>(random() % (high - low))) / 100;
    };

    CWordFragmentsList list;
    for (int height = 15; height < 15 + HeightCount; ++height) {
        for (int width = 15; width < 15 + WidthCount; ++width) {
            const CRasterProperties properties{percentOf(width * height, 20, 50), percentOf(width, 0, 100) / height,
                percentOf(width, 100, 250), percentOf(width, 100, 200), static_cast<int16_t>(height / 2)};
            const auto component = MakePooled<CRasterComponent>(CSRect(0, 0, width, height), properties);
            list.AddLast(CreateWordFragmentNodeFromComponent(*component, TOrientation::Horizontal));
        }
    }
    return list;
}

void classify(benchmark::State& state, TTextGraphicsType script)
{
    const CModuleMemory memory;
    const CApiCallFrame frame;
    CWordFragmentsList fragments = makeDistinctFragments();
    // A new classifier each time, which knows none of the shapes.
    for ([[maybe_unused]] auto iteration : state)
        CObjectClassifier(300, {}, script).CalculateQualities(fragments, nullptr);
}

BENCHMARK_CAPTURE(classify, european, TTextGraphicsType::Latin)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(classify, universal, TTextGraphicsType::Universal)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Pagora

BENCHMARK_MAIN();
