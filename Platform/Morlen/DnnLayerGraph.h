// Named layers and their connections.
#pragma once

#include "Platform/Morlen/BaseLayer.h"

namespace Korv {
class CArchive;
}

namespace Morlen {

// The layers are kept in an order in which they can run: each comes after those that feed it.
class CDnnLayerGraph {
public:
    virtual ~CDnnLayerGraph() = default;

    bool HasLayer(std::string_view name) const { return findLayer(name) >= 0; }
    // An unknown name is an internal error.
    CBaseLayer& GetLayer(std::string_view name) { return *layers[indexOf(name)]; }
    std::vector<std::string> GetLayerList() const;

    template<class TLayer>
    std::vector<TLayer*> GetLayersOfType()
    {
        std::vector<TLayer*> found;
        for (const auto& layer : layers) {
            if (auto* typed = dynamic_cast<TLayer*>(layer.get()))
                found.push_back(typed);
        }
        return found;
    }

    // Appends a copy of the layer. Its name must be new, and its inputs must be in the graph.
    CBaseLayer& AddLayer(const CBaseLayer& layer, std::string name, std::vector<std::string> inputNames = {});
    // No other layer may still read it.
    void DeleteLayer(std::string_view name);

protected:
    std::vector<std::unique_ptr<CBaseLayer>> layers;

    int indexOf(std::string_view name) const;
    void storeLayers(Korv::CArchive& archive) const;
    // Replaces the layers; after an error they are as they were.
    void loadLayers(Korv::CArchive& archive);
    virtual void onLayersChanged() {}

private:
    int findLayer(std::string_view name) const;
    bool canAdd(const CBaseLayer& layer, std::string_view name, const std::vector<std::string>& inputNames) const;
};

} // namespace Morlen
