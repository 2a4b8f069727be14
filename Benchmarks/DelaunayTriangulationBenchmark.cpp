// The target: 50,000 points in at most 200 ms, however they are spread.
#include "Toolset/Geometry/DelaunayTriangulation.h"

#include <benchmark/benchmark.h>

#include <random>

namespace Pagora {
namespace {

constexpr int PointCount = 50'000;

// Points scattered over a lattice of the given size.
void triangulate(benchmark::State& state, int columns, int rows, int step)
{
    std::mt19937 random(1);
    std::vector<CSPoint> points;
    while (points.size() < PointCount) {
        const int column = random() % columns;
        const int row = random() % rows;
        points.emplace_back(column * step, row * step);
    }
    for ([[maybe_unused]] auto iteration : state) {
        CDelaunayTriangulation triangulation;
        triangulation.AddPoints(points);
        benchmark::DoNotOptimize(triangulation.GetFaces().Count());
    }
}

BENCHMARK_CAPTURE(triangulate, scattered, 5000, 7000, 1)->Unit(benchmark::kMillisecond);
// Like the dots of a halftone, most quadruples of which share a circle.
BENCHMARK_CAPTURE(triangulate, halftone, 400, 400, 12)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Pagora

BENCHMARK_MAIN();
