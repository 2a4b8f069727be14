// Reads model files from any bytes: a classifier's file when the first byte is even, a network's when it is odd. A
// damaged file may only raise a check error that names it; anything else aborts, so that the fuzzer keeps the input.
// With PAGORA_FUZZ_SEEDS set to a folder, the program writes a sound small classifier there and ends; networks are
// seeded from the models folder with an odd byte in front.
#include "Platform/Classification/DnnWrapper.h"
#include "Platform/Classification/PerceptronClassifier.h"
#include "Platform/Korv/Archive.h"
#include "Tests/Fuzz/FuzzTarget.h"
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

// An even first byte makes the rest a classifier file, an odd one a network.
bool isNetwork(std::span<const uint8_t> input)
{
    return (input[0] & 1) != 0;
}

void WriteFuzzSeeds(const std::string& folder)
{
    writeSeeds(folder);
}

void LoadFuzzInput(std::span<const uint8_t> input)
{
    load(input.data() + 1, input.size() - 1, isNetwork(input));
}

bool IsDocumentedRefusal(const Korv::CCheckException& error, std::span<const uint8_t> input)
{
    return namesFile(error, isNetwork(input) ? "Fuzz.Network.dnn" : classifierPath());
}

} // namespace Pagora::Testing
