// What the inference graph costs on top of XNNPACK, for a 3 x 3 convolution of 32 channels. The graph should reach at
// least 80% of the direct call's rate.
#include "Platform/Morlen/Dnn.h"
#include "Platform/Morlen/Layers/ConvLayer.h"

#include <benchmark/benchmark.h>
#include <xnnpack.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr int Channels = 32;
constexpr int Kernel = 3;
constexpr Morlen::CConvGeometry Geometry{Channels, Channels, 1, {Kernel, 1, 1, 1}, {Kernel, 1, 1, 1}};
// 32 * 3 * 3 * 32 = 9,216 weights, without the biases.
constexpr int WeightCount = Channels * Kernel * Kernel * Channels;

Morlen::CLayerWeights makeWeights()
{
    // All weights are equal, so the order of their dimensions does not matter and both benchmarks
    // can share them. There is one bias for each output channel.
    return {std::vector(WeightCount, 0.01F), std::vector(Channels, 0.5F)};
}

void reportRate(benchmark::State& state)
{
    // Each weight costs a multiplication and an addition at every pixel, and biases are not
    // counted. For 448 x 320 that is 2 * 9,216 * 143,360, or about 2.64 billion operations an
    // iteration, which the counter flag turns into a rate over all iterations.
    state.counters["FLOP"] = {2. * WeightCount * static_cast<double>(state.range(0) * state.range(1)),
        benchmark::Counter::kIsIterationInvariantRate};
}

// The best case: the buffers and the operator's tables are made once, outside the measurement.
void DirectConvolution(benchmark::State& state)
{
    const size_t height = state.range(0);
    const size_t width = state.range(1);
    const Morlen::CLayerWeights weights = makeWeights();
    // XNNPACK may read a little past the end of its input. The constant is in bytes but is added
    // here as a number of floats, which leaves more room than required.
    const std::vector<float> input(height * width * Channels + XNN_EXTRA_BYTES, 1);
    std::vector<float> output(height * width * Channels);
    xnn_operator_t convolution = nullptr;
    Korv::Assert(xnn_initialize(nullptr) == xnn_status_success);
    // Padding of 1 on each side with a 3 x 3 kernel and a stride of 1 keeps the output as large as
    // the input. The infinite bounds leave the output unclamped.
    Korv::Assert(
        xnn_create_convolution2d_nhwc_f32(1, 1, 1, 1, Kernel, Kernel, 1, 1, 1, 1, 1, Channels, Channels, Channels,
            Channels, weights.Weights.data(), weights.Biases.data(), -INFINITY, INFINITY, 0, &convolution)
        == xnn_status_success);
    // The operator keeps pointers to both buffers, which must therefore stay in place until the
    // last run. Without a thread pool the work stays on the calling thread.
    Korv::Assert(xnn_setup_convolution2d_nhwc_f32(convolution, 1, height, width, input.data(), output.data(), nullptr)
        == xnn_status_success);
    for (auto _ : state)
        xnn_run_operator(convolution, nullptr);
    xnn_delete_operator(convolution);
    reportRate(state);
}

void GraphConvolution(benchmark::State& state)
{
    const auto engine = Morlen::CreateCpuMathEngine();
    const auto input = Morlen::CDnnBlob::CreateBlob(*engine,
        Morlen::CBlobDesc::Image(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), Channels));
    std::ranges::fill(input->GetBuffer(), 1.F);
    Morlen::CRandom random(0);
    Morlen::CDnn dnn(random, *engine);
    // The blob must be set before the first run. The cast to a reference throws if the added layer
    // is of another type.
    dynamic_cast<Morlen::CSourceLayer&>(dnn.AddLayer(Morlen::CSourceLayer(), "in")).SetBlob(input);
    dnn.AddLayer(Morlen::CBaseConvLayer(Geometry, makeWeights()), "convolution", {"in"});
    dnn.AddLayer(Morlen::CSinkLayer(), "out", {"convolution"});
    // No run precedes the loop, so whatever the graph prepares on its first run is measured as
    // well.
    for (auto _ : state)
        dnn.RunOnce();
    reportRate(state);
}

// An A4 page at 37.5 and at 75 dpi.
BENCHMARK(DirectConvolution)->Args({448, 320})->Args({896, 640})->Unit(benchmark::kMillisecond);
// The sizes match those of the direct call, so that the two rates can be compared.
BENCHMARK(GraphConvolution)->Args({448, 320})->Args({896, 640})->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
