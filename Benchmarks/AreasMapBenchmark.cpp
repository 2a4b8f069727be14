// The spatial index at the size of a crowded page: every object is added, then asked for its neighbours.
#include "Platform/Objects/RectangularAreasMap.h"

#include <benchmark/benchmark.h>
#include <random>

namespace Pagora {
namespace {

// Letters scattered over a newspaper page at 400 dpi, with a rule for every thousand of them.
std::vector<CRectangularArea> scatterAreas(int count)
{
    std::mt19937 random(1);
    const auto between = [&](int low, int high) { return std::uniform_int_distribution(low, high)(random); };
    std::vector<CRectangularArea> areas;
    for (int i = 0; i < count; ++i) {
        const Korv::CSize letter{between(4, 40), between(4, 40)};
        const Korv::CSize rule{between(500, 4000), 3};
        const Korv::CSize size = i % 1000 != 0 ? letter : i % 2000 != 0 ? rule : rule.Transposed();
        areas.emplace_back(CSRect(Korv::CRect({between(0, 6000), between(0, 9000)}, size)));
    }
    return areas;
}

void AddAndQueryAreas(benchmark::State& state)
{
    const std::vector<CRectangularArea> areas = scatterAreas(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const CRectangularAreasMap<const CRectangularArea> map(areas);
        for (const CRectangularArea& area : areas)
            benchmark::DoNotOptimize(map.GetNearbyRectObjects(area.Rect()));
    }
}
BENCHMARK(AddAndQueryAreas)->Arg(20)->Arg(3000)->Arg(60000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Pagora

BENCHMARK_MAIN();
