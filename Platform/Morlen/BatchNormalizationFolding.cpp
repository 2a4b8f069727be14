#include "Platform/Morlen/BatchNormalizationFolding.h"

#include "Platform/Morlen/DnnLayerGraph.h"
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
    // A file may hold one that nothing reads. It changes no output, and removing it would gain nothing.
    if (readers.empty())
        return false;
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

CFoldingReport FoldBatchNormalizations(CDnnLayerGraph& graph)
{
    CFoldingReport report;
    for (const CBatchNormalizationLayer* normalization : graph.GetLayersOfType<CBatchNormalizationLayer>())
        ++(tryFold(graph, *normalization) ? report.FoldedCount : report.FailureCount);
    return report;
}

} // namespace Morlen
