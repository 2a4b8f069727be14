// Benchmarks that run once for each page. The shared `main` takes the page files from the command line, or else the
// project's samples:
//
//     void transpose(benchmark::State& state, const CPage& page)
//     {
//         page.Measure(state, [&] { return TransposeBWImage(*page.BWImage); });
//     }
//     const CPageBenchmark transposing("transpose", transpose);
//
// Times differ between machines, so each is also reported in yardsticks: as a multiple of the time that Leptonica's
// `pixConnCompBB` takes to find the 8-connected components of the same page in the same run, timed again right before
// each measurement, since a virtual machine's speed drifts from one minute to the next.
#pragma once

#include "ObjectsExtraction/Src/Model/ModuleMemory.h"
#include "Platform/Image/Image.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <string>

namespace Pagora {

// The median time of a few runs of the yardstick on the page.
std::chrono::duration<double> TimeYardstick(const Image::IImage& page);

struct CPage {
    std::string Name;
    // The file in gray.
    Korv::CPtr<const Image::IImage> SourceImage;
    // By one threshold for the whole page, which leaves a black-and-white file as it is.
    Korv::CPtr<const Image::IImage> BWImage;

    // Runs the benchmark's loop over `work`, which returns its result so that it cannot be optimised away.
    template<class TWork>
    void Measure(benchmark::State& state, TWork work) const
    {
        const std::chrono::duration<double> yardstick = TimeYardstick(*BWImage);
        const auto start = std::chrono::steady_clock::now();
        for ([[maybe_unused]] auto iteration : state)
            benchmark::DoNotOptimize(work());
        state.counters["yardsticks"] = {
            (std::chrono::steady_clock::now() - start) / yardstick, benchmark::Counter::kAvgIterations};
    }

    // The same with the memory that a call of the module has. The result must hold nothing of the call's heap.
    template<class TWork>
    void MeasureCall(benchmark::State& state, TWork work) const
    {
        const CModuleMemory memory;
        Measure(state, [&work] {
            const CApiCallFrame frame;
            return work();
        });
    }
};

// Reads the file.
CPage LoadPage(const std::string& path);

// A static object of this class adds a benchmark.
class CPageBenchmark {
public:
    using TBody = std::function<void(benchmark::State&, const CPage&)>;

    CPageBenchmark(std::string name, TBody body);

    // Registers every added benchmark for each of the files. A page is loaded only while its benchmarks run.
    static void RegisterAll(const std::vector<std::string>& paths);
};

} // namespace Pagora
