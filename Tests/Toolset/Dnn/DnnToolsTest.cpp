/*
 * Checks the helpers that load a network, fold its batch normalizations, reset its sources and
 * box-filter a grid of floats. The folding test builds a chain with several sinks, records their
 * values with run(), optimizes the network through optimizeAndReport() and runs it again. The
 * first run must come before the optimization, which changes the network in place.
 */
#include "Toolset/Dnn/DnnTools.h"

#include "Platform/Korv/MessageSink.h"
#include "Platform/Korv/Settings.h"
#include "Platform/Morlen/Layers/PointwiseLayers.h"
#include "Tests/Support/TestModels.h"

#include <gmock/gmock.h>

#include <numeric>

namespace Pagora::DnnTools {
namespace {

using testing::FloatNear;
using testing::Pointwise;

// All the sinks' values for a fixed input.
std::vector<float> run(Morlen::CDnn& dnn)
{
    const auto input = Morlen::CDnnBlob::Create2DImageBlob(dnn.GetMathEngine(), 1, 1, 1, 2, 2);
    // The values are -1, 0, 1 and 2, so both signs reach the layers.
    std::iota(input->GetBuffer().begin(), input->GetBuffer().end(), -1.F);
    GetSourceLayers(dnn).at(0)->SetBlob(input);
    dnn.RunOnce();
    std::vector<float> values;
    for (const Morlen::CSinkLayer* sink : GetSinkLayers(dnn))
        values.insert(values.end(), sink->GetBlob()->GetBuffer().begin(), sink->GetBlob()->GetBuffer().end());
    return values;
}

// Returns the last message shown, since each one overwrites the string. The temporary sink refers
// to that local string, so the previous sink must be back before the function returns.
std::string optimizeAndReport(Morlen::CDnn& dnn)
{
    std::string shown;
    const Korv::CMessageSink previous =
        Korv::SetMessageSink([&](Korv::TMessageKind, std::string_view text) { shown = text; });
    Korv::SetSetting("Pagora.Toolset\\Dnn", "Final.ShowOptimizationReports", u"true");
    OptimizeLoadedDnn(dnn, "A.dnn");
    Korv::DeleteSetting("Pagora.Toolset\\Dnn", "Final.ShowOptimizationReports");
    Korv::SetMessageSink(previous);
    return shown;
}

TEST(DnnToolsTest, FoldingBatchNormalizationKeepsTheOutputsAndIsReported)
{
    const Morlen::CBatchNormalizationLayer normalization({{2, -0.5F}, {1, 3}});
    Testing::CLayerChain network("in");
    network.AddScaling(2, 2, 3, 1);
    EXPECT_EQ(optimizeAndReport(network.Dnn()), "A.dnn: No optimizations applied");

    network.Add(normalization).Add(normalization).AddSink("twice folded");
    // The convolution's own output is wanted here as well.
    network.AddScaling(2, 2, -1, 0).AddSink("raw").Add(normalization);
    network.Add(Morlen::CActivationLayer()).Add(normalization).AddSink("after an activation");
    network.Add(Morlen::CFullyConnectedLayer({{1, 2, 3, 4, 0, -1, 0, 1}, {5, 6}})).Add(normalization).AddSink("dense");
    const std::vector<float> before = run(network.Dnn());

    // The two in a row after the first scaling and the one after the dense layer fold. The other
    // two stay: one follows the scaling that the raw sink also reads, the other an activation.
    EXPECT_EQ(optimizeAndReport(network.Dnn()), "A.dnn: Batch Norm merged: 3; WARNING! Can't merge Batch Norm: 2");
    EXPECT_THAT(run(network.Dnn()), Pointwise(FloatNear(1e-4F), before));
    // Two normalizations are still in the network, and a direct call throws where the optimization
    // above only warned.
    EXPECT_THROW(MergeBatchNormalization(network.Dnn()), Korv::CInternalError);
}

// A thread's network outlives the module that ran it, so a reset leaves no blob behind whose deleter is the module's.
TEST(DnnToolsTest, ResetLeavesTheSourcesWithoutBlobs)
{
    CDnnWrapper wrapper(CMathEngineOwner::GetMathEngine());
    wrapper.Dnn.AddLayer(Morlen::CSourceLayer(), "in");
    Morlen::CSourceLayer& source = *GetSourceLayers(wrapper.Dnn).at(0);
    source.SetBlob(Morlen::CDnnBlob::Create2DImageBlob(wrapper.MathEngine, 1, 1, 1, 2, 2));
    ResetSourceBlobs(wrapper);
    EXPECT_EQ(source.GetBlob(), nullptr);
}

TEST(DnnToolsTest, MissingModelIsNamed)
{
    EXPECT_THAT([] { LoadDnnFromPatterns("Absent.dnn", CMathEngineOwner::GetMathEngine()); },
        testing::ThrowsMessage<Korv::CCheckException>(testing::HasSubstr("Pagora.Patterns/Absent.dnn")));
}

TEST(DnnToolsTest, BoxFilterDividesByTheWholeWindowAtTheBorders)
{
    const std::vector<float> values{3, 6, 9, 12, 0, 0, 3, 0};
    // Samples outside the grid add nothing, yet the divisor stays 3: the first row ends in (9 +
    // 12) / 3 = 7.
    EXPECT_THAT(
        BoxFilter(values, {4, 2}, {3, 1}), Pointwise(FloatNear(1e-6F), std::vector<float>{3, 6, 9, 7, 0, 1, 1, 1}));
    // At the corner four of the nine samples exist: (3 + 6 + 0 + 0) / 9 = 1.
    EXPECT_FLOAT_EQ(BoxFilter(values, {4, 2}, {3, 3})[0], 1);
    EXPECT_THROW(BoxFilter(values, {4, 2}, {2, 3}), Korv::CInternalError);
}

} // namespace
} // namespace Pagora::DnnTools
