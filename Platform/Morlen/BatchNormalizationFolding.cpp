#include "Platform/Morlen/BatchNormalizationFolding.h"

#include "Platform/Korv/Errors.h"
#include "Platform/Morlen/Dnn.h"
#include "Platform/Morlen/Layers/WeightedLayers.h"

namespace Morlen {

namespace {

struct CReader {
    CBaseLayer* Layer;
    int Input;
};

std::vector<CReader> findReaders(CDnnLayerGraph& graph, const CBaseLayer& feeder)
{
    std::vector<CReader> readers;
    for (CBaseLayer* layer : graph.GetLayersOfType<CBaseLayer>()) {
        for (int input = 0; input < layer->GetInputCount(); ++input) {
            if (AreLayerNamesEqual(layer->GetInputName(input), feeder.GetName()))
                readers.push_back({layer, input});
        }
    }
    return readers;
}

bool tryFold(CDnnLayerGraph& graph, const CBatchNormalizationLayer& normalization)
{
    const std::vector<CReader> readers = findReaders(graph, normalization);
    auto* feeder = dynamic_cast<CLinearLayer*>(&graph.GetLayer(normalization.GetInputName(0)));
    // Another reader of the feeder would get normalised values too.
    if (feeder == nullptr || findReaders(graph, *feeder).size() != 1
        || feeder->GetOutputChannelsCount() != normalization.GetChannelsCount())
        return false;

    feeder->ApplyBatchNormalization(normalization);
    for (const CReader& reader : readers)
        reader.Layer->Connect(reader.Input, *feeder);
    graph.DeleteLayer(normalization.GetName());
    return true;
}

} // namespace

CFoldingReport FoldBatchNormalizations(CDnn& network)
{
    const std::vector<CBatchNormalizationLayer*> normalizations = network.GetLayersOfType<CBatchNormalizationLayer>();
    // A sound file has no layer whose output goes nowhere but a sink's, so one is a layer's input damaged to read
    // another layer. Folding only moves readers from a normalisation to its feeder: what nothing reads now, nothing
    // would read later, and the whole file is refused before anything changes.
    for (const CBatchNormalizationLayer* normalization : normalizations) {
        if (findReaders(network, *normalization).empty())
            Korv::GenerateCheck(Korv::ERR_BAD_ARCHIVE, network.GetSourceName());
    }
    CFoldingReport report;
    for (const CBatchNormalizationLayer* normalization : normalizations)
        ++(tryFold(network, *normalization) ? report.FoldedCount : report.FailureCount);
    return report;
}

} // namespace Morlen
