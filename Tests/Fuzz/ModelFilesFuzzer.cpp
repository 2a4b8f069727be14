// Reads model files from any bytes, the way the module reads them: a network is loaded and its batch normalisations
// are folded. The first byte says what the rest is:
//   - DamagedModelKind: a network of the models folder, damaged as the rest says (see applyDamage);
//   - another odd byte: a network's file;
//   - an even byte: a classifier's file.
// A damaged file may only raise a check error that names it; anything else aborts, so that the fuzzer keeps the input.
// With PAGORA_FUZZ_SEEDS set to a folder, the program writes its seeds there and ends: a sound small classifier, the
// small networks of the models folder, and each network of that folder undamaged.
#include "Platform/Classification/DnnWrapper.h"
#include "Platform/Classification/PerceptronClassifier.h"
#include "Platform/Korv/Archive.h"
#include "Platform/Korv/Modules.h"
#include "Platform/Morlen/BatchNormalizationFolding.h"
#include "Tests/Fuzz/FuzzTarget.h"
#include "Tests/Support/ClassifierFile.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <ranges>

namespace Pagora::Testing {
namespace {

// Any other odd byte starts a network's file, as it did before this kind was added.
constexpr uint8_t DamagedModelKind = 0xFF;
// A network of at most this size is small enough to mutate as a whole.
constexpr size_t MaxWholeSeedBytes = 64 * 1024;

// Each process reads its own file, so that fuzzers may run side by side.
const std::string& classifierPath()
{
    static const std::string path = "/tmp/ModelFilesFuzzer." + std::to_string(getpid()) + ".cls";
    return path;
}

// Some bytes of a network's file.
struct CByteRange {
    size_t Offset;
    size_t Size;
};

// What damage can reach in a network's file.
struct CNetworkParts {
    // The fields that shape what follows them: counts, sizes, parameters. Damage there reaches the checks that the
    // weights, the bulk of a file, never do.
    std::vector<CByteRange> Fields;
    // The inputs of the layers: each one's name as stored, its length in front.
    std::vector<CByteRange> Inputs;
    std::vector<std::string> LayerNames;
};

// Walks a sound network's file (Docs/ModelFiles.md) and lists its parts: every int, and the first and the last letter
// of every name as fields, and the inputs of the layers.
class CNetworkWalker {
public:
    explicit CNetworkWalker(const std::vector<uint8_t>& bytes) : bytes(bytes) {}

    CNetworkParts Walk()
    {
        position = 4;
        readInt();
        for (int layerCount = readInt(); layerCount > 0; --layerCount) {
            const std::string type = readName();
            parts.LayerNames.push_back(readName());
            for (int inputCount = readInt(); inputCount > 0; --inputCount) {
                const size_t start = position;
                readName();
                parts.Inputs.push_back({start, position - start});
            }
            skipFloats(readParameters(type));
        }
        if (position != bytes.size())
            std::abort();
        return std::move(parts);
    }

private:
    const std::vector<uint8_t>& bytes;
    size_t position = 0;
    CNetworkParts parts;

    int readInt()
    {
        if (bytes.size() - position < sizeof(int))
            std::abort();
        int value = 0;
        std::memcpy(&value, &bytes[position], sizeof(value));
        parts.Fields.push_back({position, sizeof(value)});
        position += sizeof(value);
        return value;
    }
    std::string readName()
    {
        const auto length = static_cast<size_t>(readInt());
        if (length == 0 || bytes.size() - position < length)
            std::abort();
        parts.Fields.push_back({position, 1});
        parts.Fields.push_back({position + length - 1, 1});
        position += length;
        return {reinterpret_cast<const char*>(&bytes[position - length]), length};
    }
    void skipFloats(size_t count) { position += count * sizeof(float); }

    // Reads the ints of the type's parameters and returns the number of floats after them.
    size_t readParameters(const std::string& type)
    {
        static const std::map<std::string, int, std::less<>> intCounts{{"Convolution", 11}, {"FullyConnected", 2},
            {"BatchNormalization", 1}, {"Activation", 1}, {"Pooling", 5}, {"ChannelRange", 2}, {"Upsampling", 2},
            {"SpaceToDepth", 1}, {"DepthToSpace", 1}};
        const auto found = intCounts.find(type);
        std::vector<size_t> v;
        for (int index = 0; index < (found == intCounts.end() ? 0 : found->second); ++index)
            v.push_back(static_cast<size_t>(readInt()));
        if (type == "Convolution")
            return v[1] * v[3] * v[4] * (v[0] / v[2]) + v[1];
        if (type == "FullyConnected")
            return v[1] * v[0] + v[1];
        if (type == "BatchNormalization")
            return 2 * v[0];
        // An activation has one float after its function: the parameter.
        return type == "Activation" ? 1 : 0;
    }
};

// A network of the models folder, with its parts.
struct CModel {
    std::string FileName;
    std::vector<uint8_t> Bytes;
    CNetworkParts Parts;
};

// The networks of the models folder, in the order of their names, read once.
const std::vector<CModel>& models()
{
    static const std::vector<CModel> loaded = [] {
        std::vector<std::filesystem::path> paths;
        for (const auto& entry : std::filesystem::directory_iterator(PAGORA_MODELS))
            if (entry.path().extension() == ".dnn")
                paths.push_back(entry.path());
        std::ranges::sort(paths);
        std::vector<CModel> result;
        for (const auto& path : paths) {
            CModel& model = result.emplace_back(path.filename().string(), Korv::ReadFile(path.string()));
            model.Parts = CNetworkWalker(model.Bytes).Walk();
        }
        return result;
    }();
    return loaded;
}

// Takes little-endian numbers from the front of the damage; the bytes past the end read as 0.
class CDamageReader {
public:
    explicit CDamageReader(std::span<const uint8_t> bytes) : bytes(bytes) {}

    bool IsEmpty() const { return bytes.empty(); }
    template<class T>
    T Take()
    {
        std::make_unsigned_t<T> value = 0;
        for (size_t index = 0; index < sizeof(T); ++index)
            value |= static_cast<std::make_unsigned_t<T>>(index < bytes.size() ? bytes[index] : 0) << 8 * index;
        bytes = bytes.subspan(std::min(sizeof(T), bytes.size()));
        return static_cast<T>(value);
    }

private:
    std::span<const uint8_t> bytes;
};

// The damage is a list of changes, each a byte that chooses its kind and then its numbers:
//   0: field (uint16, modulo the number of fields), value (uint32) - the field takes the value's low bytes;
//   1: field (uint16), step (int8) - the step is added to the field's value;
//   2: offset (uint32, modulo the file's size), byte - anywhere in the file, weights included;
//   3: offset (uint32) - the file ends there;
//   4: input (uint16, modulo the number of inputs), layer (uint16, modulo the number of layers) - the input reads that
//      layer instead, which may come later or be the reader itself.
// Offsets and fields are those of the file as it was, so a change after a cut falls past its end and is dropped. The
// inputs are changed last, as they change the length of the file.
void applyDamage(const CModel& model, std::span<const uint8_t> damage, std::vector<uint8_t>& bytes)
{
    const CNetworkParts& parts = model.Parts;
    // The new name of each changed input, by its offset.
    std::map<size_t, std::pair<const CByteRange*, const std::string*>> rewired;
    CDamageReader reader(damage);
    while (!reader.IsEmpty()) {
        const int kind = reader.Take<uint8_t>() % 5;
        if (kind <= 1) {
            const CByteRange& field = parts.Fields[reader.Take<uint16_t>() % parts.Fields.size()];
            if (field.Offset + field.Size > bytes.size())
                continue;
            // Unsigned, so that a step past the end of the range wraps around.
            uint32_t value = 0;
            std::memcpy(&value, &bytes[field.Offset], field.Size);
            value = kind == 0 ? reader.Take<uint32_t>() : value + static_cast<uint32_t>(reader.Take<int8_t>());
            std::memcpy(&bytes[field.Offset], &value, field.Size);
        } else if (kind == 4) {
            const CByteRange& input = parts.Inputs[reader.Take<uint16_t>() % parts.Inputs.size()];
            rewired[input.Offset] = {&input, &parts.LayerNames[reader.Take<uint16_t>() % parts.LayerNames.size()]};
        } else {
            const size_t offset = reader.Take<uint32_t>() % model.Bytes.size();
            if (kind == 3)
                bytes.resize(std::min(offset, bytes.size()));
            else if (const auto value = reader.Take<uint8_t>(); offset < bytes.size())
                bytes[offset] = value;
        }
    }
    // From the end, so that the offsets before each change hold.
    for (const auto& [input, name] : std::views::values(rewired) | std::views::reverse) {
        if (input->Offset + input->Size > bytes.size())
            continue;
        std::vector<uint8_t> stored(sizeof(int) + name->size());
        const int length = static_cast<int>(name->size());
        std::memcpy(stored.data(), &length, sizeof(length));
        std::memcpy(stored.data() + sizeof(length), name->data(), name->size());
        const auto start = bytes.begin() + static_cast<ptrdiff_t>(input->Offset);
        bytes.insert(bytes.erase(start, start + static_cast<ptrdiff_t>(input->Size)), stored.begin(), stored.end());
    }
}

// The name under which the input's network is loaded.
std::string networkName(std::span<const uint8_t> input)
{
    if (input[0] != DamagedModelKind)
        return "Fuzz.Network.dnn";
    return input.size() < 2 ? std::string() : models()[input[1] % models().size()].FileName;
}

void loadNetwork(const std::string& name, std::vector<uint8_t> bytes)
{
    DnnTools::CDnnWrapper network(CMathEngineOwner::GetMathEngine());
    Korv::CArchive archive = Korv::CArchive::ForLoading(name, std::move(bytes));
    network.Dnn.Serialize(archive);
    Morlen::FoldBatchNormalizations(network.Dnn);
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

    for (size_t index = 0; index < models().size(); ++index) {
        const CModel& model = models()[index];
        WriteFile(
            folder + "/damaged." + model.FileName, std::vector<uint8_t>{DamagedModelKind, static_cast<uint8_t>(index)});
        if (model.Bytes.size() > MaxWholeSeedBytes)
            continue;
        std::vector<uint8_t> whole{1};
        whole.insert(whole.end(), model.Bytes.begin(), model.Bytes.end());
        WriteFile(folder + "/" + model.FileName, whole);
    }
}

bool namesFile(const Korv::CCheckException& error, const std::string& fileName)
{
    return std::ranges::any_of(
        error.Params(), [&](const std::string& param) { return param.find(fileName) != std::string::npos; });
}

} // namespace

void WriteFuzzSeeds(const std::string& folder)
{
    writeSeeds(folder);
}

void LoadFuzzInput(std::span<const uint8_t> input)
{
    if (input[0] == DamagedModelKind) {
        if (input.size() < 2)
            return;
        const CModel& model = models()[input[1] % models().size()];
        std::vector<uint8_t> bytes = model.Bytes;
        applyDamage(model, input.subspan(2), bytes);
        loadNetwork(model.FileName, std::move(bytes));
    } else if ((input[0] & 1) != 0) {
        loadNetwork(networkName(input), {input.begin() + 1, input.end()});
    } else {
        WriteFile(classifierPath(), input.subspan(1));
        LoadPerceptronClassifier(classifierPath());
    }
}

bool IsDocumentedRefusal(const Korv::CCheckException& error, std::span<const uint8_t> input)
{
    return namesFile(error, (input[0] & 1) != 0 ? networkName(input) : classifierPath());
}

} // namespace Pagora::Testing
