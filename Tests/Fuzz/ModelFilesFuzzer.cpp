// Reads model files from any bytes: a classifier's file when the first byte is even, a network's when it is odd. A
// damaged file may only raise a check error that names it; anything else aborts, so that the fuzzer keeps the input.
// With PAGORA_FUZZ_SEEDS set to a folder, the program writes a sound small classifier there and ends; networks are
// seeded from the models folder with an odd byte in front.
#include "Platform/Classification/DnnWrapper.h"
#include "Platform/Classification/PerceptronClassifier.h"
#include "Platform/Korv/Archive.h"
#include "Tests/Support/ClassifierFile.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace Pagora::Testing {
namespace {

// Each process reads its own file, so that fuzzers may run side by side.
const std::string& classifierPath()
{
    static const std::string path = "/tmp/ModelFilesFuzzer." + std::to_string(getpid()) + ".cls";
    return path;
}

void writeSeeds(const std::string& folder)
{
    CClassifierFile file{
        {"Sum", "Last"}, {10, 1, 2}, {{"Raster.PixelWidth", 1, 1, 200}, {"Raster.Holes", 2}}, {{}, {}}};
    file.Layers[0] = {{1, -1, 1, -1, 1, -1}, {0, -0.25F, -0.5F}};
    file.Layers[1] = {{0.125F, 0.125F, 2, 0.5F, 0.5F, 0.5F}, {-2, -1}};
    std::vector<uint8_t> bytes{0};
    const std::vector<uint8_t> stored = file.Bytes();
    bytes.insert(bytes.end(), stored.begin(), stored.end());
    WriteFile(folder + "/small.cls", bytes);
}

bool namesFile(const Korv::CCheckException& error, const std::string& fileName)
{
    return std::ranges::any_of(
        error.Params(), [&](const std::string& param) { return param.find(fileName) != std::string::npos; });
}

void load(const uint8_t* data, size_t size, bool isNetwork)
{
    if (isNetwork) {
        DnnTools::CDnnWrapper network(CMathEngineOwner::GetMathEngine());
        Korv::CArchive archive = Korv::CArchive::ForLoading("Fuzz.Network.dnn", {data, data + size});
        network.Dnn.Serialize(archive);
    } else {
        WriteFile(classifierPath(), {data, size});
        LoadPerceptronClassifier(classifierPath());
    }
}

} // namespace
} // namespace Pagora::Testing

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (const char* folder = std::getenv("PAGORA_FUZZ_SEEDS")) {
        Pagora::Testing::writeSeeds(folder);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Pagora::Testing;
    if (size == 0)
        return 0;
    const bool isNetwork = (data[0] & 1) != 0;
    try {
        load(data + 1, size - 1, isNetwork);
    } catch (const Korv::CCheckException& error) {
        if (namesFile(error, isNetwork ? "Fuzz.Network.dnn" : classifierPath()))
            return 0;
        std::fprintf(stderr, "check error without the file's name: %s\n", error.what());
        std::abort();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "exception %s\n", error.what());
        std::abort();
    } catch (...) {
        std::fprintf(stderr, "unknown exception\n");
        std::abort();
    }
    return 0;
}
