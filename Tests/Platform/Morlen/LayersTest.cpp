// Each layer against its definition, on blobs that are not square.
#include "Tests/Platform/Morlen/TestNetwork.h"

#include <cmath>
#include <span>
#include <utility>

namespace Morlen {
namespace {

using CReference = std::function<float(int y, int x, int channel)>;

// Zero outside the image.
float at(const CDnnBlobPtr& blob, int y, int x, int channel)
{
    // This is what gives the references zero padding: convolve asks for positions before the first
    // row or past the last and gets 0.
    if (y < 0 || y >= blob->GetHeight() || x < 0 || x >= blob->GetWidth())
        return 0;
    // Channels are interleaved within a pixel and rows follow one another. In an image 10 wide
    // with 8 channels, y = 1, x = 2, channel 3 is at (1 * 10 + 2) * 8 + 3 = 99.
    return blob->GetBuffer()[(y * blob->GetWidth() + x) * blob->GetChannelsCount() + channel];
}

// Dimensions are compared first, so that the indexes below stay within the buffer. A failed ASSERT
// leaves only this function: the first wrong value is reported with its position, and the calling
// test goes on.
void expectImage(const CDnnBlobPtr& blob, const CBlobDesc& desc, const CReference& reference)
{
    ASSERT_TRUE(blob->GetDesc().HasEqualDimensions(desc));
    for (int y = 0; y < desc.Height(); ++y) {
        for (int x = 0; x < desc.Width(); ++x) {
            for (int channel = 0; channel < desc.Channels(); ++channel)
                ASSERT_NEAR(at(blob, y, x, channel), reference(y, x, channel), 1e-4) << y << ' ' << x << ' ' << channel;
        }
    }
}

// The convolution written out for a single output value, slow but plain, as the reference for the
// engine's results.
float convolve(
    const CDnnBlobPtr& input, const CConvGeometry& geometry, const CLayerWeights& weights, int y, int x, int channel)
{
    // Output channels are split evenly among the groups, and each group reads its own run of
    // inputs. With 4 inputs, 6 outputs and 2 groups, channel 4 is in group 4 / 3 = 1 and reads
    // inputs 2 and 3.
    const int groupInputs = geometry.InputChannels / geometry.Groups;
    const int firstInput = channel / (geometry.OutputChannels / geometry.Groups) * groupInputs;
    const float* weight = &weights.Weights[channel * geometry.WeightsPerOutputChannel()];
    // Maps an output position and a kernel index to an input position. With stride 1, padding 4
    // and dilation 4, position 0 reads -4, 0 and 4, the first of which lies outside the image.
    const auto tap = [](const CConvAxis& axis, int position, int k) {
        return position * axis.Stride - axis.Padding + k * axis.Dilation;
    };
    float sum = weights.Biases[channel];
    // The loops must nest as rows, columns, then inputs, because the weight pointer just steps
    // forward through weights stored in that order.
    for (int ky = 0; ky < geometry.Y.Kernel; ++ky) {
        for (int kx = 0; kx < geometry.X.Kernel; ++kx) {
            for (int i = 0; i < groupInputs; ++i)
                sum += *weight++ * at(input, tap(geometry.Y, y, ky), tap(geometry.X, x, kx), firstInput + i);
        }
    }
    return sum;
}

class LayersTest : public CNetworkFixture {
protected:
    // Height, width and channels all differ, so a layer that swaps two of them cannot pass
    // unnoticed.
    const CDnnBlobPtr input = randomBlob(CBlobDesc::Image(6, 10, 8));

    float in(int y, int x, int channel) const { return at(input, y, x, channel); }

    // Runs the layers one after another.
    CDnnBlobPtr apply(const CDnnBlobPtr& blob, const auto&... chain)
    {
        CDnn network(random, *engine);
        // Each layer reads the one before it, and its name is that one's with a "+" added, so a
        // chain of two gets "in+" and "in++". Names stay distinct even when the same type of layer
        // is repeated.
        std::string last = network.AddLayer(CSourceLayer(), "in").GetName();
        ((last = network.AddLayer(chain, last + "+", {last}).GetName()), ...);
        network.AddLayer(CSinkLayer(), "out", {last});
        return run(network, blob);
    }

    // The source "in", the convolution and the sink "out".
    static void addConvolution(CDnn& network, const CConvGeometry& geometry, const CLayerWeights& weights)
    {
        network.AddLayer(CSourceLayer(), "in");
        network.AddLayer(CBaseConvLayer(geometry, weights), "conv", {"in"});
        network.AddLayer(CSinkLayer(), "out", {"conv"});
    }

    // Each geometry's convolution with random weights, checked on random images of each size in turn.
    template<class Check>
    void forEachConvolution(
        std::span<const CConvGeometry> geometries, std::span<const std::pair<int, int>> sizes, const Check& check)
    {
        // One network serves all the sizes of a geometry, so whatever it prepared for one size has
        // to be replaced or still be right for the next.
        for (const CConvGeometry& geometry : geometries) {
            // Failures are labelled with the index of the geometry in its table.
            SCOPED_TRACE(&geometry - geometries.data());
            const CLayerWeights weights = randomWeights(geometry.OutputChannels, geometry.WeightsPerOutputChannel());
            CDnn network(random, *engine);
            addConvolution(network, geometry, weights);
            for (const auto& [height, width] : sizes)
                check(network, geometry, weights, randomBlob(CBlobDesc::Image(height, width, geometry.InputChannels)));
        }
    }
};

TEST_F(LayersTest, ConvolutionsAgreeWithTheDefinitionAsTheInputSizeChanges)
{
    // An entry gives input channels, output channels and groups, then the vertical and the
    // horizontal axis as kernel, stride, padding and dilation. The table covers full, grouped and
    // one-group-per-channel kernels, 1x1 kernels, and axes that differ in stride, padding or
    // dilation.
    const CConvGeometry geometries[] = {
        {3, 5, 1, {3, 1, 1, 1}, {3, 1, 1, 1}},
        {3, 4, 1, {5, 2, 2, 1}, {3, 3, 0, 1}},
        {4, 6, 2, {3, 1, 4, 4}, {1, 1, 0, 1}},
        {6, 6, 6, {3, 2, 1, 1}, {3, 1, 2, 2}},
        {6, 6, 6, {1, 1, 0, 1}, {1, 1, 0, 1}},
        {7, 2, 1, {1, 1, 0, 1}, {1, 1, 0, 1}},
        {2, 3, 1, {1, 2, 1, 1}, {1, 2, 0, 1}},
    };
    // The large image takes several bands of rows, and the last of them is short.
    const std::pair<int, int> sizes[] = {{5, 9}, {91, 333}, {5, 9}};
    // The first size comes back after the large one, so the network has to shrink what it prepared
    // as well as grow it.
    forEachConvolution(geometries, sizes,
        [&](CDnn& network, const CConvGeometry& geometry, const CLayerWeights& weights, const CDnnBlobPtr& image) {
            expectImage(run(network, image),
                CBlobDesc::Image(geometry.Y.OutputSize(image->GetHeight()), geometry.X.OutputSize(image->GetWidth()),
                    geometry.OutputChannels),
                [&](int y, int x, int channel) { return convolve(image, geometry, weights, y, x, channel); });
        });
}

// Lent threads take bands of other heights than the calling thread alone, and run them on operators of their own.
TEST_F(LayersTest, ConvolutionsGiveTheSameBitsWhenTheirBandsAreShared)
{
    const CConvGeometry geometries[] = {
        {16, 32, 1, {3, 1, 1, 1}, {3, 1, 1, 1}},
        {32, 48, 1, {3, 2, 1, 1}, {3, 2, 1, 1}},
        {24, 24, 1, {3, 1, 2, 2}, {3, 1, 2, 2}},
        {64, 64, 1, {1, 1, 0, 1}, {1, 1, 0, 1}},
        {48, 48, 4, {5, 1, 2, 1}, {5, 1, 2, 1}},
        {256, 256, 256, {3, 1, 1, 1}, {3, 1, 1, 1}},
        {320, 320, 320, {5, 2, 2, 1}, {5, 2, 2, 1}},
    };
    // The last holds fewer rows than there are threads, and each of its rows is a band of its own.
    const std::pair<int, int> sizes[] = {{61, 83}, {123, 37}, {3, 4500}};
    forEachConvolution(
        geometries, sizes, [&](CDnn& network, const CConvGeometry&, const CLayerWeights&, const CDnnBlobPtr& image) {
            // The sharing objects below end with this call while the network goes on to the next
            // size, so its pointer is reset before anything runs. The null also gives the result
            // of the calling thread alone.
            network.SetWorkSharing(nullptr);
            const std::vector<float> alone = valuesOf(run(network, image));
            CBackwardSharing backward;
            network.SetWorkSharing(&backward);
            // Compared exactly, without the tolerance of expectImage: how rows are cut into bands
            // must not change a single bit.
            EXPECT_EQ(valuesOf(run(network, image)), alone);
            // Shows that the work really was divided; otherwise equal values would prove nothing.
            EXPECT_GT(backward.PartCount, 1);
            CThreadedSharing threaded(4);
            network.SetWorkSharing(&threaded);
            EXPECT_EQ(valuesOf(run(network, image)), alone);
        });
}

TEST_F(LayersTest, ReLUIsFusedOnlyWhenNothingElseReadsTheConvolution)
{
    const CConvGeometry geometry{8, 3, 1, {3, 1, 1, 1}, {3, 1, 1, 1}};
    const CLayerWeights weights = randomWeights(3, geometry.WeightsPerOutputChannel());
    const auto raw = [&](int y, int x, int channel) { return convolve(input, geometry, weights, y, x, channel); };
    // The activation's parameter 2 is an upper limit, so the reference cuts off at both 0 and 2.
    const auto capped = [&](int y, int x, int channel) { return std::clamp(raw(y, x, channel), 0.F, 2.F); };
    dnn.AddLayer(CBaseConvLayer(geometry, weights), "conv", {"in"});
    dnn.AddLayer(CActivationLayer(TActivationFunction::ReLU, 2), "relu", {"conv"});
    dnn.AddLayer(CSinkLayer(), "out", {"relu"});
    expectImage(run(dnn, input), CBlobDesc::Image(6, 10, 3), capped);

    // A second reader of "conv" needs the values from before the activation. If the two layers
    // were still fused, this sink would get capped values instead.
    auto& rawSink = dynamic_cast<CSinkLayer&>(dnn.AddLayer(CSinkLayer(), "raw", {"conv"}));
    expectImage(run(dnn, input), CBlobDesc::Image(6, 10, 3), capped);
    expectImage(rawSink.GetBlob(), CBlobDesc::Image(6, 10, 3), raw);
}

TEST_F(LayersTest, Activations)
{
    // Pairs each layer with its formula in plain arithmetic. The sigmoid is written through tanh,
    // an equal form that does not repeat the usual expression: (1 + tanh(x / 2)) / 2 = 1 / (1 +
    // exp(-x)).
    const std::pair<CActivationLayer, float (*)(float)> cases[] = {
        {CActivationLayer(TActivationFunction::ReLU), [](float x) { return x > 0 ? x : 0; }},
        {CActivationLayer(TActivationFunction::LeakyReLU, 0.25F), [](float x) { return x > 0 ? x : x / 4; }},
        {CActivationLayer(TActivationFunction::HardSwish),
            [](float x) { return x < -3 ? 0
                              : x > 3   ? x
                                        : x * (x + 3) / 6; }},
        {CActivationLayer(TActivationFunction::Sigmoid), [](float x) { return (1 + std::tanh(x / 2)) / 2; }},
    };
    // Stretches the values so that more of them pass the bends of hard swish at -3 and 3. The
    // references read the same blob, so this has to happen before the layers run.
    for (float& value : input->GetBuffer())
        value *= 5;
    for (const auto& activation : cases)
        expectImage(apply(input, activation.first), input->GetDesc(),
            [&](int y, int x, int c) { return activation.second(in(y, x, c)); });
}

TEST_F(LayersTest, FullyConnectedAndBatchNormalization)
{
    // One weight for each value of the image, 6 * 10 * 8 = 480 for an output.
    const CLayerWeights weights = randomWeights(3, input->GetObjectSize());
    expectImage(apply(input, CFullyConnectedLayer(weights)), CBlobDesc::Image(1, 1, 3), [&](int, int, int channel) {
        // A fully connected layer equals a convolution whose kernel covers the whole 6x10 image
        // and has a single position, so the same reference serves for both.
        return convolve(input, {8, 3, 1, {6}, {10}}, weights, 0, 0, channel);
    });

    const CLayerWeights scales = randomWeights(8, 1);
    expectImage(apply(input, CBatchNormalizationLayer(scales)), input->GetDesc(),
        [&](int y, int x, int c) { return in(y, x, c) * scales.Weights[c] + scales.Biases[c]; });
}

TEST_F(LayersTest, PoolingAndUpsampling)
{
    // Window height and width, then the vertical and the horizontal stride. Of 6 rows the outputs
    // read 0, 1, 3 and 4, giving (6 - 2) / 3 + 1 = 2 rows, and of 10 columns the even ones.
    const CPoolingWindow window{2, 1, 3, 2};
    expectImage(apply(input, CPoolingLayer(TPoolingKind::Maximum, window)), CBlobDesc::Image(2, 5, 8),
        [&](int y, int x, int c) { return std::max(in(3 * y, 2 * x, c), in(3 * y + 1, 2 * x, c)); });
    // Windows of 2 columns at a stride of 3 start at 0, 3 and 6. A fourth would need column 10, so
    // column 9 goes unread.
    expectImage(apply(input, CPoolingLayer(TPoolingKind::Mean, {1, 2, 1, 3})), CBlobDesc::Image(6, 3, 8),
        [&](int y, int x, int c) { return (in(y, 3 * x, c) + in(y, 3 * x + 1, c)) / 2; });
    expectImage(apply(input, CUpsamplingLayer(TUpsamplingKind::Nearest, 3)), CBlobDesc::Image(18, 30, 8),
        [&](int y, int x, int c) { return in(y / 3, x / 3, c); });
    // Doubling takes three quarters from the pixel itself and one from its nearer neighbour, along each axis.
    const auto neighbour = [](int i, int size) { return std::clamp(i / 2 + (i % 2 == 0 ? -1 : 1), 0, size - 1); };
    expectImage(apply(input, CUpsamplingLayer(TUpsamplingKind::Bilinear, 2)), CBlobDesc::Image(12, 20, 8),
        [&](int y, int x, int c) {
            // An even position leans to the pixel before and an odd one to the pixel after: row 5
            // lies in source row 2 and its neighbour is 3. Row 0 would get -1, which is clamped to
            // 0, so at the border a pixel is its own neighbour.
            const int nearY = neighbour(y, 6);
            const int nearX = neighbour(x, 10);
            // The weights are products of the two axes: 3/4 * 3/4 = 9/16, 3/4 * 1/4 = 3/16 twice,
            // and 1/4 * 1/4 = 1/16.
            return (9 * in(y / 2, x / 2, c) + 3 * in(nearY, x / 2, c) + 3 * in(y / 2, nearX, c) + in(nearY, nearX, c))
                / 16;
        });
}

TEST_F(LayersTest, Rearrangements)
{
    // A 2x2 block becomes 4 runs of 8 channels, row by row. Channel 27 comes from row 27 / 16 = 1,
    // column 27 / 8 % 2 = 1 and channel 27 % 8 = 3 of its block.
    expectImage(apply(input, CSpaceToDepthLayer(2)), CBlobDesc::Image(3, 5, 32),
        [&](int y, int x, int c) { return in(2 * y + c / 16, 2 * x + c / 8 % 2, c % 8); });
    EXPECT_EQ(valuesOf(apply(input, CSpaceToDepthLayer(2), CDepthToSpaceLayer(2))), valuesOf(input));
    // The range may run past the end: of channels 5 to 8 the input has 5, 6 and 7, and the last
    // output channel is zero.
    expectImage(apply(input, CChannelRangeLayer(5, 4)), CBlobDesc::Image(6, 10, 4),
        [&](int y, int x, int c) { return c < 3 ? in(y, x, c + 5) : 0; });

    const CDnnBlobPtr image = randomBlob(CBlobDesc::Image(9, 15, 3));
    const CDnnBlobPtr planar = apply(image, CToPlanarLayer());
    EXPECT_TRUE(planar->GetDesc().HasEqualDimensions(CBlobDesc({1, 3, 9, 15, 1, 1, 1})));
    // In planar order whole channels follow one another, so channel 2, row 7, column 4 of a 9x15
    // image is at (2 * 9 + 7) * 15 + 4 = 379.
    EXPECT_EQ(planar->GetBuffer()[(2 * 9 + 7) * 15 + 4], at(image, 7, 4, 2));
    EXPECT_EQ(valuesOf(apply(planar, CFromPlanarLayer())), valuesOf(image));

    // Reaches the planar layout by swapping two dimensions at a time. The order matters: the
    // height moves into the list size first, which frees its place for the width, and the channels
    // then go to the batch width.
    const CDnnBlobPtr transposed = image->GetTransposed(TBlobDim::Height, TBlobDim::ListSize)
                                       ->GetTransposed(TBlobDim::Width, TBlobDim::Height)
                                       ->GetTransposed(TBlobDim::Channels, TBlobDim::BatchWidth);
    EXPECT_TRUE(transposed->GetDesc().HasEqualDimensions(planar->GetDesc()));
    EXPECT_EQ(valuesOf(transposed), valuesOf(planar));
}

TEST_F(LayersTest, LayersThatShareOutTheirWorkGiveTheSameValues)
{
    constexpr int Channels = 24;
    // One scale and one bias for each channel.
    dnn.AddLayer(CBatchNormalizationLayer({randomValues(Channels), randomValues(Channels)}), "scaled", {"in"});
    dnn.AddLayer(CToPlanarLayer(), "planar", {"scaled"});
    dnn.AddLayer(CFromPlanarLayer(), "image", {"planar"});
    dnn.AddLayer(CSpaceToDepthLayer(2), "packed", {"image"});
    dnn.AddLayer(CDepthToSpaceLayer(2), "unpacked", {"packed"});
    dnn.AddLayer(CUpsamplingLayer(TUpsamplingKind::Bilinear, 2), "large", {"unpacked"});
    dnn.AddLayer(CChannelRangeLayer(3, 20), "range", {"large"});
    dnn.AddLayer(CSumLayer(), "sum", {"range", "range", "range"});
    dnn.AddLayer(CSinkLayer(), "out", {"sum"});
    const CDnnBlobPtr image = randomBlob(CBlobDesc::Image(160, 192, Channels));
    // The reference run has to come before any sharing is set.
    const std::vector<float> alone = valuesOf(run(dnn, image));

    CBackwardSharing sharing;
    dnn.SetWorkSharing(&sharing);
    EXPECT_EQ(valuesOf(run(dnn, image)), alone);
    // Ensures that a good deal of the network was divided, not just a layer or two with few parts.
    EXPECT_GT(sharing.PartCount, 7 * 2);
    CThreadedSharing threaded(4);
    dnn.SetWorkSharing(&threaded);
    EXPECT_EQ(valuesOf(run(dnn, image)), alone);
}

TEST_F(LayersTest, SumAndConcatenationOfBranches)
{
    dnn.AddLayer(CActivationLayer(), "relu", {"in"});
    // The source is listed twice and must count twice. "relu" is also read by "two", so the sum
    // may not spoil it.
    dnn.AddLayer(CSumLayer(), "sum", {"in", "relu", "in"});
    dnn.AddLayer(CChannelRangeLayer(1, 2), "two", {"relu"});
    dnn.AddLayer(CConcatenationLayer(), "both", {"two", "sum"});
    dnn.AddLayer(CSinkLayer(), "out", {"both"});
    const auto relu = [&](int y, int x, int c) { return std::max(in(y, x, c), 0.F); };
    // Concatenation keeps the order of its inputs: output channels 0 and 1 are channels 1 and 2 of
    // "relu", and from 2 on come the 8 channels of the sum.
    expectImage(run(dnn, input), CBlobDesc::Image(6, 10, 10),
        [&](int y, int x, int c) { return c < 2 ? relu(y, x, c + 1) : 2 * in(y, x, c - 2) + relu(y, x, c - 2); });
}

TEST_F(LayersTest, SoftmaxWorksInPlaceAndOnHugeLogits)
{
    // With a logit of log 3 beside 0 the exponents are 3 and 1, which gives exactly 0.75 and 0.25.
    const float third = std::log(3.F);
    std::vector<float> byRows{1000, 1000, 1000, 0, third, -1000};
    // The same vector is input and output. exp(1000) overflows a float, so a direct quotient would
    // give NaN for the first row, where three equal logits must give 1/3 each.
    engine->MatrixSoftmaxByRows(byRows, 2, 3, byRows);
    EXPECT_THAT(byRows,
        testing::Pointwise(testing::FloatNear(1e-5F), std::vector{1 / 3.F, 1 / 3.F, 1 / 3.F, 0.25F, 0.75F, 0.F}));
    std::vector<float> byColumns{1000, 0, 5, 1000, third, -1000};
    // Here the values of a column add up to 1: the first column holds 1000 twice and gives 0.5 and
    // 0.5, and the last holds 5 and -1000 and gives 1 and 0.
    engine->MatrixSoftmaxByColumns(byColumns, 2, 3, byColumns);
    EXPECT_THAT(
        byColumns, testing::Pointwise(testing::FloatNear(1e-5F), std::vector{0.5F, 0.25F, 1.F, 0.5F, 0.75F, 0.F}));
}

} // namespace
} // namespace Morlen
