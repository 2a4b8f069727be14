// The `main` of every benchmark program: PROGRAM [--benchmark_... options] [PAGE FILE...]
#include "Benchmarks/Support/PageBenchmark.h"

#include <filesystem>
#include <iostream>

namespace {

std::vector<std::string> samplePaths()
{
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::directory_iterator(PAGORA_SAMPLES)) {
        if (entry.path().extension() == ".png")
            paths.push_back(entry.path());
    }
    // Directory iteration has no specified order, so sorting keeps the benchmarks in the same
    // sequence from run to run.
    std::sort(paths.begin(), paths.end());
    return paths;
}

} // namespace

int main(int argc, char** argv)
try {
    // Initialize takes the options it recognises out of `argv` and lowers `argc`, so it must come
    // before the next line, which reads what remains as page files.
    benchmark::Initialize(&argc, argv);
    Pagora::CPageBenchmark::RegisterAll(argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : samplePaths());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
} catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
    return 1;
}
