// Reads model files from any bytes, the way the module reads them: a network is loaded and its batch normalisations
// are folded. The first byte says what the rest is: DamagedModelKind, a network of the models folder and the damage to
// do to it (see applyDamage), which its caller then runs once on a tiny input; another odd byte, a network's file; an
// even byte, a classifier's file.
// A damaged file may only raise a check error that names it; anything else aborts, so that the fuzzer keeps the input.
// With PAGORA_FUZZ_SEEDS set to a folder, the program writes its seeds there and ends.
#include "ObjectsExtraction/Barcodes/BarcodeSegmentator.h"
#include "ObjectsExtraction/Src/Cjk/CjkModels.h"
#include "ObjectsExtraction/Src/Neural/BackboneCalculator.h"
#include "ObjectsExtraction/Src/Neural/ObjectDetectionHeadsCalculator.h"
#include "Platform/Classification/ClassifiersManager.h"
#include "Platform/Classification/DnnWrapper.h"
#include "Platform/Classification/ImageToImageClassifier.h"
#include "Platform/Classification/PerceptronClassifier.h"
#include "Platform/Classification/SegLinksNetModel.h"
#include "Platform/Korv/Archive.h"
#include "Platform/Korv/Modules.h"
#include "Platform/Morlen/BatchNormalizationFolding.h"
#include "Tests/Fuzz/FuzzTarget.h"
#include "Tests/Support/ClassifierFile.h"
#include "Toolset/Images/Converters.h"
#include "Toolset/Images/ImageFunctions.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <ranges>

namespace Pagora::Testing {
namespace {

constexpr uint8_t ClassifierKind = 0;
constexpr uint8_t NetworkKind = 1;
constexpr uint8_t DamagedModelKind = 0xFF;
// The large networks are too big for the fuzzer to mutate as a whole; only their damage is.
constexpr size_t MaxWholeSeedBytes = 64 * 1024;

// Each process reads its own file, so that fuzzers may run side by side.
const std::string& classifierPath()
{
    static const std::string path = "/tmp/pagora-fuzz-" + std::to_string(getpid()) + ".cls";
    return path;
}

// Some bytes of a network's file.
struct CByteRange {
    size_t Offset;
    size_t Size;
};

// What damage can reach in a network's file.
struct CNetworkParts {
    // Every int (counts, lengths, parameters) and the first and the last letter of every name: damage there reaches
    // the checks that damage to the weights, the bulk of a file, never does.
    std::vector<CByteRange> Fields;
    // The inputs of the layers in the order of the file, each one's name as stored, its length in front.
    std::vector<CByteRange> Inputs;
    std::vector<std::string> LayerNames;
};

// Walks a sound network's file (Docs/ModelFiles.md) and lists its parts.
class CNetworkWalker {
public:
    explicit CNetworkWalker(const std::vector<uint8_t>& bytes) : bytes(bytes) {}

    CNetworkParts Walk()
    {
        skip(4);   // the signature
        readInt(); // the version
        for (int layerCount = readInt(); layerCount > 0; --layerCount) {
            const std::string type = readName();
            parts.LayerNames.push_back(readName());
            for (int inputCount = readInt(); inputCount > 0; --inputCount) {
                const size_t start = position;
                readName();
                parts.Inputs.push_back({start, position - start});
            }
            skip(readParameters(type) * sizeof(float));
        }
        Korv::Assert(position == bytes.size());
        return std::move(parts);
    }

private:
    const std::vector<uint8_t>& bytes;
    size_t position = 0;
    CNetworkParts parts;

    void skip(size_t size)
    {
        Korv::Assert(size <= bytes.size() - position);
        position += size;
    }
    int readInt()
    {
        int value = 0;
        parts.Fields.push_back({position, sizeof(value)});
        skip(sizeof(value));
        std::memcpy(&value, &bytes[position - sizeof(value)], sizeof(value));
        return value;
    }
    std::string readName()
    {
        const auto length = static_cast<size_t>(readInt());
        Korv::Assert(length > 0);
        parts.Fields.push_back({position, 1});
        parts.Fields.push_back({position + length - 1, 1});
        skip(length);
        return {reinterpret_cast<const char*>(&bytes[position - length]), length};
    }

    // Reads the ints of the type's parameters and returns the number of floats after them.
    size_t readParameters(std::string_view type)
    {
        static const std::map<std::string, int, std::less<>> intCounts{{"Convolution", 11}, {"FullyConnected", 2},
            {"BatchNormalization", 1}, {"Activation", 1}, {"Pooling", 5}, {"ChannelRange", 2}, {"Upsampling", 2},
            {"SpaceToDepth", 1}, {"DepthToSpace", 1}};
        const auto found = intCounts.find(type);
        std::vector<size_t> ints;
        for (int count = found == intCounts.end() ? 0 : found->second; count > 0; --count)
            ints.push_back(static_cast<size_t>(readInt()));
        if (type == "Convolution") // weights[outputChannels][kernelHeight][kernelWidth][inputChannels / groups], biases
            return ints[1] * ints[3] * ints[4] * (ints[0] / ints[2]) + ints[1];
        if (type == "FullyConnected") // weights[outputSize][inputSize], biases
            return ints[1] * ints[0] + ints[1];
        if (type == "BatchNormalization") // scales, shifts
            return 2 * ints[0];
        return type == "Activation" ? 1 : 0; // the function's parameter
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

// Takes little-endian numbers from the front of the damage; the bytes past its end read as 0.
class CDamageReader {
public:
    explicit CDamageReader(std::span<const uint8_t> bytes) : bytes(bytes) {}

    bool IsEmpty() const { return bytes.empty(); }
    template<class T>
    T Take()
    {
        std::make_unsigned_t<T> value = 0;
        for (size_t index = 0; index < sizeof(T) && index < bytes.size(); ++index)
            value |= static_cast<std::make_unsigned_t<T>>(bytes[index]) << 8 * index;
        bytes = bytes.subspan(std::min(sizeof(T), bytes.size()));
        return static_cast<T>(value);
    }
    // Any number, as an index of the items.
    template<class T, class TItem>
    const TItem& TakeItem(const std::vector<TItem>& items)
    {
        return items[Take<T>() % items.size()];
    }

private:
    std::span<const uint8_t> bytes;
};

// The damage of a DamagedModelKind input starts with the network's index among the models.
const CModel& takeModel(CDamageReader& damage)
{
    return damage.TakeItem<uint8_t>(models());
}

// The kinds of change, a byte modulo their count, each followed by its numbers.
enum class TChange : uint8_t {
    // field (uint16), value (uint32): the field takes the value's low bytes.
    SetField,
    // field (uint16), step (int8): the step is added to the field's value.
    StepField,
    // offset (uint32), byte: any byte of the file, weights included.
    SetByte,
    // offset (uint32): the file ends there.
    Cut,
    // input (uint16), layer (uint16): the input reads that layer, which may come later or be the reader itself.
    Rewire,
};
constexpr uint8_t ChangeKindCount = static_cast<uint8_t>(TChange::Rewire) + 1;

// Applies the rest of the damage to the network. Fields, offsets, inputs and layers are taken modulo their number in
// the sound file, and a change that falls past a cut is dropped. The inputs are rewired last, as that changes the
// length of the file.
std::vector<uint8_t> applyDamage(const CModel& model, CDamageReader& damage)
{
    const CNetworkParts& parts = model.Parts;
    std::vector<uint8_t> bytes = model.Bytes;
    const auto isInFile = [&](const CByteRange& range) { return range.Offset + range.Size <= bytes.size(); };
    // The new feeder of each rewired input, by the input's index.
    std::map<size_t, const std::string*> rewired;
    while (!damage.IsEmpty()) {
        switch (const auto change = static_cast<TChange>(damage.Take<uint8_t>() % ChangeKindCount)) {
        case TChange::SetField:
        case TChange::StepField: {
            const CByteRange& field = damage.TakeItem<uint16_t>(parts.Fields);
            const bool isStep = change == TChange::StepField;
            const uint32_t number = isStep ? static_cast<uint32_t>(damage.Take<int8_t>()) : damage.Take<uint32_t>();
            if (isInFile(field)) {
                // Unsigned, so that a step past the end of the field's range wraps around.
                uint32_t value = 0;
                std::memcpy(&value, &bytes[field.Offset], field.Size);
                value = isStep ? value + number : number;
                std::memcpy(&bytes[field.Offset], &value, field.Size);
            }
            break;
        }
        case TChange::SetByte: {
            const size_t offset = damage.Take<uint32_t>() % model.Bytes.size();
            const auto value = damage.Take<uint8_t>();
            if (offset < bytes.size())
                bytes[offset] = value;
            break;
        }
        case TChange::Cut:
            bytes.resize(std::min<size_t>(damage.Take<uint32_t>() % model.Bytes.size(), bytes.size()));
            break;
        case TChange::Rewire: {
            const size_t input = damage.Take<uint16_t>() % parts.Inputs.size();
            rewired[input] = &damage.TakeItem<uint16_t>(parts.LayerNames);
            break;
        }
        }
    }
    // From the end, so that the offsets before each change hold.
    for (const auto& [input, name] : rewired | std::views::reverse) {
        const CByteRange& stored = parts.Inputs[input];
        if (!isInFile(stored))
            continue;
        const int length = static_cast<int>(name->size());
        std::vector<uint8_t> renamed(sizeof(length) + name->size());
        std::memcpy(renamed.data(), &length, sizeof(length));
        std::memcpy(renamed.data() + sizeof(length), name->data(), name->size());
        const auto start = bytes.begin() + static_cast<ptrdiff_t>(stored.Offset);
        bytes.insert(bytes.erase(start, start + static_cast<ptrdiff_t>(stored.Size)), renamed.begin(), renamed.end());
    }
    return bytes;
}

// Each network of the models folder, run once by its caller on an input as small as the caller takes. A network that
// is added to the folder needs its run here.
const std::map<std::string, std::function<void()>, std::less<>>& networkRuns()
{
    static const auto runs = [] {
        std::map<std::string, std::function<void()>, std::less<>> result;
        // So small a page makes a single patch of the smallest side, and one head is enough to take its features.
        result["ObjectsDetection.Backbone.dnn"] = [] {
            CBackboneCalculator calculator({.PageImage = CreateGrayImage(64, 64, 150)});
            calculator.PreparePatches();
            calculator.CalculateHeads({TObjectDetectionHeadType::Separators});
        };
        for (const TObjectDetectionHeadType type : AllHeadTypes) {
            result["ObjectsDetection." + std::string(GetHeadDescription(type).Name) + ".dnn"] = [type] {
                constexpr int FeatureCount = 480;
                const auto features = Morlen::CDnnBlob::CreateBlob(
                    CMathEngineOwner::GetMathEngine(), CreateBlobDesc(ChannelLastLayout, 4, 4, FeatureCount));
                std::ranges::fill(features->GetBuffer(), 0.5F);
                CObjectDetectionHeadsCalculator(features).StartHeadJob(type);
            };
        }
        const auto segmentation = [](TBarcodeNetwork network) {
            return [network] { CBarcodeSegmentationModel(network).Run(*CreateGrayImage(64, 64, 300)); };
        };
        result["Barcodes.Finder.dnn"] = segmentation(TBarcodeNetwork::Finder);
        result["Barcodes.RawFinder.dnn"] = segmentation(TBarcodeNetwork::RawFinder);
        for (const auto& [group, name] : {std::pair{"PgNet", "PgNet"}, {"LocateBusinessObjects", "BusinessObjects"},
                 {"BlackLines", "BlackPrinterOrScannerLinesFinder"}, {"SealsOD", "Seals"}}) {
            result[std::string(group) + "." + name + ".dnn"] = [group, name] {
                CClassifiersManager::GetObject()
                    .GetImageToImageClassifier(group, name)
                    .Classify(*CreateGrayImage(40, 20, 50), *CreateCompoundCoordinatesConverter());
            };
        }
        result["SegLinks.IdCards.TextDetector.dnn"] = [] {
            CClassifiersManager::GetObject()
                .GetSegLinksNetModel("SegLinks.IdCards", "TextDetector")
                .Run(*CreateColorImage(64, 32, 96), 300);
        };
        result["Pagora.CjkWordFragments.Symbols.dnn"] = [] {
            const CImageClassifier& symbols = CjkModels::Symbols();
            const std::array strokes{CRleStroke(1, 5), RleTerminator, CRleStroke(2, 4), RleTerminator};
            const Korv::CPtr<const CRLEImageData> symbol = CRLEImageData::Create(strokes, 6, 2);
            symbols.EstimateProbabilityForBatch({&symbol, 1}, CjkModels::SymbolTarget(symbols));
        };
        return result;
    }();
    return runs;
}

// While it lives, the classifiers manager reads the models folder with one network in place of its own.
class CDamagedModelsFolder {
public:
    CDamagedModelsFolder(const std::string& fileName, const std::vector<uint8_t>& bytes) : file(folder() / fileName)
    {
        std::filesystem::remove(file);
        WriteFile(file.string(), bytes);
        CClassifiersManager::GetObject().SetModelsFolder(folder().string());
    }
    CDamagedModelsFolder(const CDamagedModelsFolder&) = delete;
    CDamagedModelsFolder& operator=(const CDamagedModelsFolder&) = delete;
    ~CDamagedModelsFolder()
    {
        std::filesystem::remove(file);
        std::filesystem::create_symlink(std::filesystem::path(PAGORA_MODELS) / file.filename(), file);
    }

private:
    std::filesystem::path file;

    // Each process has its own, of links to the models, and removes it at its end. A fuzzer that forks ends its jobs
    // by a signal, so each process also removes those of the processes that have gone.
    static const std::filesystem::path& folder()
    {
        static constexpr std::string_view Prefix = "pagora-fuzz-models-";
        static const struct CLinks {
            std::filesystem::path Path = "/tmp/" + std::string(Prefix) + std::to_string(getpid());
            CLinks()
            {
                // Another process may be removing the same folder.
                std::error_code ignored;
                for (const auto& entry : std::filesystem::directory_iterator("/tmp")) {
                    const std::string name = entry.path().filename().string();
                    if (name.starts_with(Prefix) && kill(std::atoi(name.c_str() + Prefix.size()), 0) != 0
                        && errno == ESRCH)
                        std::filesystem::remove_all(entry.path(), ignored);
                }
                std::filesystem::remove_all(Path);
                std::filesystem::create_directory(Path);
                for (const auto& entry : std::filesystem::directory_iterator(PAGORA_MODELS))
                    std::filesystem::create_symlink(entry.path(), Path / entry.path().filename());
            }
            ~CLinks() { std::filesystem::remove_all(Path); }
        } links;
        return links.Path;
    }
};

// The damaged network is read through the manager, which folds it, by its caller.
void runNetwork(const CModel& model, const std::vector<uint8_t>& bytes)
{
    const auto run = networkRuns().find(model.FileName);
    Korv::Assert(run != networkRuns().end());
    const CDamagedModelsFolder folder(model.FileName, bytes);
    run->second();
}

void loadNetwork(const std::string& name, std::vector<uint8_t> bytes)
{
    DnnTools::CDnnWrapper network(CMathEngineOwner::GetMathEngine());
    Korv::CArchive archive = Korv::CArchive::ForLoading(name, std::move(bytes));
    network.Dnn.Serialize(archive);
    Morlen::FoldBatchNormalizations(network.Dnn);
}

std::vector<uint8_t> withKind(uint8_t kind, std::span<const uint8_t> bytes)
{
    std::vector<uint8_t> input{kind};
    input.insert(input.end(), bytes.begin(), bytes.end());
    return input;
}

// A sound small classifier; the small networks of the models folder whole; and each network of that folder with an
// empty damage.
void writeSeeds(const std::string& folder)
{
    CClassifierFile file{
        {"Sum", "Last"}, {10, 1, 2}, {{"Raster.PixelWidth", 1, 1, 200}, {"Raster.Holes", 2}}, {{}, {}}};
    file.Layers[0] = {{1, -1, 1, -1, 1, -1}, {0, -0.25F, -0.5F}};
    file.Layers[1] = {{0.125F, 0.125F, 2, 0.5F, 0.5F, 0.5F}, {-2, -1}};
    WriteFile(folder + "/small.cls", withKind(ClassifierKind, file.Bytes()));

    for (size_t index = 0; index < models().size(); ++index) {
        const CModel& model = models()[index];
        WriteFile(folder + "/" + model.FileName + ".damage",
            std::vector<uint8_t>{DamagedModelKind, static_cast<uint8_t>(index)});
        if (model.Bytes.size() <= MaxWholeSeedBytes)
            WriteFile(folder + "/" + model.FileName, withKind(NetworkKind, model.Bytes));
    }
}

// The name under which the input's network is loaded.
std::string networkName(std::span<const uint8_t> input)
{
    if (input[0] != DamagedModelKind)
        return "Fuzz.Network.dnn";
    CDamageReader damage(input.subspan(1));
    return takeModel(damage).FileName;
}

bool namesFile(const Korv::CCheckException& error, const std::string& fileName)
{
    return std::ranges::any_of(
        error.Params(), [&](const std::string& param) { return param.find(fileName) != std::string::npos; });
}

bool isNetwork(std::span<const uint8_t> input)
{
    return (input[0] & 1) != 0;
}

} // namespace

void WriteFuzzSeeds(const std::string& folder)
{
    writeSeeds(folder);
}

void LoadFuzzInput(std::span<const uint8_t> input)
{
    if (input[0] == DamagedModelKind) {
        CDamageReader damage(input.subspan(1));
        const CModel& model = takeModel(damage);
        runNetwork(model, applyDamage(model, damage));
    } else if (isNetwork(input)) {
        loadNetwork(networkName(input), {input.begin() + 1, input.end()});
    } else {
        WriteFile(classifierPath(), input.subspan(1));
        LoadPerceptronClassifier(classifierPath());
    }
}

bool IsDocumentedRefusal(const Korv::CCheckException& error, std::span<const uint8_t> input)
{
    return namesFile(error, isNetwork(input) ? networkName(input) : classifierPath());
}

} // namespace Pagora::Testing
