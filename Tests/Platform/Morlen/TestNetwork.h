#pragma once

#include "Platform/Morlen/Dnn.h"
#include "Platform/Morlen/Layers/ConvLayer.h"
#include "Platform/Morlen/Layers/PointwiseLayers.h"
#include "Platform/Morlen/Layers/SpatialLayers.h"

#include <gmock/gmock.h>

#include <random>

namespace Morlen {

// A network that starts with the source "in", and seeded values to feed it.
class CNetworkFixture : public testing::Test {
protected:
    const std::unique_ptr<IMathEngine> engine = CreateCpuMathEngine();
    CRandom random{1};
    CDnn dnn{random, *engine};

    CNetworkFixture() { dnn.AddLayer(CSourceLayer(), "in"); }

    std::vector<float> randomValues(size_t count)
    {
        std::vector<float> values(count);
        std::ranges::generate(values, [this] { return std::uniform_real_distribution<float>(-1, 1)(generator); });
        return values;
    }

    CDnnBlobPtr randomBlob(const CBlobDesc& desc)
    {
        CDnnBlobPtr blob = CDnnBlob::CreateBlob(*engine, desc);
        std::ranges::copy(randomValues(desc.BlobSize()), blob->GetBuffer().begin());
        return blob;
    }

    CLayerWeights randomWeights(size_t channels, size_t weightsPerChannel)
    {
        return {randomValues(channels * weightsPerChannel), randomValues(channels)};
    }

    static CDnnBlobPtr run(CDnn& network, const CDnnBlobPtr& input)
    {
        dynamic_cast<CSourceLayer&>(network.GetLayer("in")).SetBlob(input);
        network.RunOnce();
        return dynamic_cast<CSinkLayer&>(network.GetLayer("out")).GetBlob();
    }

    static std::vector<float> valuesOf(const CDnnBlobPtr& blob)
    {
        return {blob->GetBuffer().begin(), blob->GetBuffer().end()};
    }

private:
    std::mt19937 generator{7};
};

} // namespace Morlen
