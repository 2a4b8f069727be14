/*
 * Builds small networks layer by layer and serves them to the classifiers manager from files. A
 * chain hands the name of its newest layer to the next one as input. The finished network is
 * written into a temporary folder, to which the manager stays pointed until the folder object is
 * destroyed.
 */
#include "Tests/Support/TestModels.h"

#include "Platform/Classification/ClassifiersManager.h"
#include "Platform/Korv/Archive.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace Pagora::Testing {

CLayerChain& CLayerChain::Add(const Morlen::CBaseLayer& layer)
{
    last = Dnn().AddLayer(layer, "layer" + std::to_string(Dnn().GetLayerList().size()), {last}).GetName();
    return *this;
}

CLayerChain& CLayerChain::AddScaling(int inputChannels, int outputChannels, float weight, float bias)
{
    Morlen::CLayerWeights weights{
        std::vector<float>(inputChannels * outputChannels), std::vector<float>(outputChannels, bias)};
    // With 2 inputs and 3 outputs the weights set are those at 0, 3 and 4, so output 2 reads input
    // 0 again.
    for (int channel = 0; channel < outputChannels; ++channel)
        weights.Weights[channel * inputChannels + channel % inputChannels] = weight;
    return Add(Morlen::CBaseConvLayer({inputChannels, outputChannels, 1, {}, {}}, std::move(weights)));
}

CLayerChain& CLayerChain::AddSink(std::string name)
{
    // `last` stays as it was, so the next layer reads the same layer as the sink does.
    Dnn().AddLayer(Morlen::CSinkLayer(), std::move(name), {last});
    return *this;
}

CTestModelsFolder::CTestModelsFolder() : path(std::filesystem::temp_directory_path() / "pagora-models-XXXXXX")
{
    // mkdtemp replaces the X's in place, so `path` names the real folder only from here on.
    Korv::Assert(mkdtemp(path.data()) != nullptr);
    CClassifiersManager::GetObject().SetModelsFolder(path);
}

CTestModelsFolder::~CTestModelsFolder()
{
    CClassifiersManager::GetObject().SetModelsFolder({});
    std::filesystem::remove_all(path);
}

void CTestModelsFolder::Store(std::string_view fileName, Morlen::CDnn& network) const
{
    Korv::CArchive archive = Korv::CArchive::ForStoring(std::string(fileName));
    network.Serialize(archive);
    // The temporary stream closes the file at the end of this statement, before the manager is
    // pointed at the folder again.
    std::ofstream(std::filesystem::path(path) / fileName, std::ios::binary)
        .write(reinterpret_cast<const char*>(archive.Bytes().data()), std::ssize(archive.Bytes()));
    // Makes the manager forget what it has loaded.
    CClassifiersManager::GetObject().SetModelsFolder(path);
}

} // namespace Pagora::Testing
