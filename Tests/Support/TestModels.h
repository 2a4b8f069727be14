// Hand-weighted networks in place of the trained ones.
#pragma once

#include "Platform/Classification/DnnWrapper.h"
#include "Platform/Morlen/Layers/ConvLayer.h"

#include <string>

namespace Pagora::Testing {

// A network under construction, in which each layer reads the one added before it.
class CLayerChain {
public:
    explicit CLayerChain(std::string sourceName) : last(std::move(sourceName))
    {
        Dnn().AddLayer(Morlen::CSourceLayer(), last);
    }

    Morlen::CDnn& Dnn() { return network.Dnn; }

    CLayerChain& Add(const Morlen::CBaseLayer& layer);
    // A 1 x 1 convolution whose output channel c is the input channel c % inputChannels times the weight, plus the
    // bias.
    CLayerChain& AddScaling(int inputChannels, int outputChannels, float weight, float bias);
    // The chain may go on after it.
    CLayerChain& AddSink(std::string name);

private:
    DnnTools::CDnnWrapper network{CMathEngineOwner::GetMathEngine()};
    std::string last;
};

// While it lives, the classifiers manager takes its models from a temporary folder.
class CTestModelsFolder {
public:
    CTestModelsFolder();
    CTestModelsFolder(const CTestModelsFolder&) = delete;
    CTestModelsFolder& operator=(const CTestModelsFolder&) = delete;
    ~CTestModelsFolder();

    const std::string& Path() const { return path; }
    // Adds the model, or replaces it.
    void Store(std::string_view fileName, Morlen::CDnn& network) const;
    void Store(std::string_view fileName, CLayerChain& network) const { Store(fileName, network.Dnn()); }

private:
    std::string path;
};

} // namespace Pagora::Testing
