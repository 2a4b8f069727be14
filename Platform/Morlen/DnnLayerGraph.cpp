/*
 * Keeps the layers in a vector whose order is the run order, and stores or loads that vector as a
 * model file. A layer gets in through canAdd, which requires its inputs to be there already, so
 * the connections cannot form a cycle. Adding, deleting and loading each end with onLayersChanged,
 * where CDnn drops the steps it planned by layer index.
 */
#include "Platform/Morlen/DnnLayerGraph.h"

#include "Platform/Morlen/DnnArchive.h"
#include "Platform/Morlen/Layers/ConvLayer.h"
#include "Platform/Morlen/Layers/PointwiseLayers.h"
#include "Platform/Morlen/Layers/SpatialLayers.h"

#include <algorithm>

namespace Morlen {

namespace {

template<class... TLayers>
std::unique_ptr<CBaseLayer> createOneOf(std::string_view typeName)
{
    // The fold stops at the first type whose name matches, because the assigned pointer then tests
    // as true. With no match the pointer stays null.
    std::unique_ptr<CBaseLayer> layer;
    ((typeName == TLayers::TypeName && (layer = std::make_unique<TLayers>())) || ...);
    return layer;
}

// Null for an unknown type.
std::unique_ptr<CBaseLayer> createLayer(std::string_view typeName)
{
    return createOneOf<CSourceLayer, CSinkLayer, CBaseConvLayer, CFullyConnectedLayer, CBatchNormalizationLayer,
        CActivationLayer, CPoolingLayer, CSumLayer, CConcatenationLayer, CChannelRangeLayer, CUpsamplingLayer,
        CSpaceToDepthLayer, CDepthToSpaceLayer, CFromPlanarLayer, CToPlanarLayer>(typeName);
}

// Storing writes the constants, and loading overwrites the local copies with the file's bytes, so
// the closing comparison matters for loading.
void serializeSignature(Korv::CArchive& archive)
{
    constexpr std::array<char, 4> Signature{'M', 'D', 'N', 'N'};
    constexpr int Version = 1;
    std::array<char, 4> signature = Signature;
    archive.SerializeBytes(signature.data(), signature.size());
    int version = Version;
    archive.Serialize(version);
    archive.Check(signature == Signature && version == Version);
}

// What precedes a layer's parameters in the file.
struct CLayerHeader {
    std::string TypeName;
    std::string Name;
    std::vector<std::string> InputNames;

    // The type name goes first and the parameters follow the header, since loadLayers must create
    // the right layer before it can read them. Changing this order changes the file format.
    void Serialize(Korv::CArchive& archive)
    {
        CDnnArchive fields(archive);
        fields.SerializeName(TypeName);
        fields.SerializeName(Name);
        InputNames.resize(archive.SerializeCount(InputNames.size(), sizeof(int)));
        for (std::string& inputName : InputNames)
            fields.SerializeName(inputName);
    }
};

} // namespace

std::vector<std::string> CDnnLayerGraph::GetLayerList() const
{
    std::vector<std::string> names;
    for (const auto& layer : layers)
        names.push_back(layer->name);
    return names;
}

CBaseLayer& CDnnLayerGraph::AddLayer(const CBaseLayer& layer, std::string name, std::vector<std::string> inputNames)
{
    // A failure here is an internal error. Callers with names from outside must test canAdd first,
    // as loadLayers does.
    Korv::Assert(canAdd(layer, name, inputNames));
    CBaseLayer& added = *layers.emplace_back(layer.Clone());
    added.name = std::move(name);
    added.inputNames = std::move(inputNames);
    onLayersChanged();
    // The reference survives later additions, because the vector holds pointers and moves only
    // those when it grows.
    return added;
}

void CDnnLayerGraph::DeleteLayer(std::string_view name)
{
    for (const auto& layer : layers)
        for (const std::string& inputName : layer->inputNames)
            Korv::Assert(!AreLayerNamesEqual(inputName, name));
    // Later layers move down by one index, so indexes taken before this call no longer hold.
    layers.erase(layers.begin() + indexOf(name));
    onLayersChanged();
}

int CDnnLayerGraph::indexOf(std::string_view name) const
{
    const int index = findLayer(name);
    Korv::Assert(index >= 0);
    return index;
}

void CDnnLayerGraph::storeLayers(Korv::CArchive& archive) const
{
    CDnnArchive fields(archive);
    serializeSignature(archive);
    archive.SerializeCount(layers.size());
    for (const auto& layer : layers) {
        // Serialize can also write to its fields, so it gets a temporary copy of the names.
        CLayerHeader{std::string(layer->GetTypeName()), layer->name, layer->inputNames}.Serialize(archive);
        layer->SerializeParameters(fields);
    }
}

void CDnnLayerGraph::loadLayers(Korv::CArchive& archive)
{
    CDnnArchive fields(archive);
    serializeSignature(archive);
    // Layers gather in a separate graph, so an exception halfway leaves this one untouched.
    CDnnLayerGraph loaded;
    for (int remaining = archive.SerializeCount(0); remaining > 0; --remaining) {
        CLayerHeader header;
        header.Serialize(archive);
        const std::unique_ptr<CBaseLayer> layer = createLayer(header.TypeName);
        // Inputs are looked up among the layers read so far: a file that lists a reader before its
        // source is refused. The null test comes first, as canAdd needs a layer.
        archive.Check(layer != nullptr && loaded.canAdd(*layer, header.Name, header.InputNames));
        layer->SerializeParameters(fields);
        loaded.AddLayer(*layer, std::move(header.Name), std::move(header.InputNames));
    }
    // An empty network is refused, and so are bytes left over after the last layer.
    archive.Check(!loaded.layers.empty() && archive.Remaining() == 0);
    layers = std::move(loaded.layers);
    onLayersChanged();
}

int CDnnLayerGraph::findLayer(std::string_view name) const
{
    const auto found =
        std::ranges::find_if(layers, [&](const auto& layer) { return AreLayerNamesEqual(layer->name, name); });
    return found == layers.end() ? -1 : static_cast<int>(found - layers.begin());
}

bool CDnnLayerGraph::canAdd(
    const CBaseLayer& layer, std::string_view name, const std::vector<std::string>& inputNames) const
{
    // A layer without outputs cannot feed another. A layer cannot feed itself either, as its own
    // name is not yet in the graph.
    const auto hasOutput = [this](const std::string& inputName) {
        const int index = findLayer(inputName);
        return index >= 0 && layers[index]->GetOutputCount() > 0;
    };
    return !HasLayer(name) && layer.AcceptsInputCount(static_cast<int>(inputNames.size()))
        && std::ranges::all_of(inputNames, hasOutput);
}

} // namespace Morlen
