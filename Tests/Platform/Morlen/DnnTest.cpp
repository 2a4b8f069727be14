/*
 * Runs whole networks to check what single layers cannot show: storing and loading, refusal of
 * damaged files, folding of normalisations, and the life of the buffers behind blobs. The DnnTest
 * fixture builds one network that its tests store to bytes, load under the name "Test.dnn" and run
 * again on the same input. The other tests build networks whose layers may reuse an input's
 * buffer, or map and unmap large buffers directly and ask the system whether the pages are still
 * there.
 */
#include "Platform/Korv/Archive.h"
#include "Platform/Morlen/BatchNormalizationFolding.h"
#include "Platform/Morlen/MappedBuffer.h"
#include "Tests/Platform/Morlen/TestNetwork.h"

#include <sys/mman.h>

#include <cmath>

namespace Morlen {
namespace {

class DnnTest : public CNetworkFixture {
protected:
    // Planar data: 2 channels of 4 rows and 8 columns, which the first layer turns into an
    // interleaved image.
    const CDnnBlobPtr input = randomBlob(CBlobDesc({1, 2, 4, 8, 1, 1, 1}));

    // Every type of layer, so that each one's parameters pass through the file.
    DnnTest()
    {
        // Sizes must agree along the chain. As height x width x channels: image 4x8x2, conv 4x4x4,
        // up 12x12x4, packed 3x3x64, nine 3x3x9, unpacked 9x9x1, pool 2x1x1, twice 2x1x2. That
        // leaves the 4 values for which "dense" has weights, so a change to one layer has to be
        // carried through to there.
        dnn.AddLayer(CFromPlanarLayer(), "image", {"in"});
        dnn.AddLayer(CBaseConvLayer({2, 4, 2, {3, 1, 1, 1}, {3, 2, 2, 2}}, randomWeights(4, 9)), "conv", {"image"});
        dnn.AddLayer(CBatchNormalizationLayer(randomWeights(4, 1)), "norm", {"conv"});
        dnn.AddLayer(CActivationLayer(TActivationFunction::LeakyReLU, 0.5F), "leaky", {"norm"});
        dnn.AddLayer(CSumLayer(), "sum", {"leaky", "conv"});
        dnn.AddLayer(CUpsamplingLayer(TUpsamplingKind::Bilinear, 3), "up", {"sum"});
        dnn.AddLayer(CSpaceToDepthLayer(4), "packed", {"up"});
        dnn.AddLayer(CChannelRangeLayer(1, 9), "nine", {"packed"});
        dnn.AddLayer(CDepthToSpaceLayer(3), "unpacked", {"nine"});
        dnn.AddLayer(CPoolingLayer(TPoolingKind::Mean, {3, 4, 6, 7}), "pool", {"unpacked"});
        dnn.AddLayer(CConcatenationLayer(), "twice", {"pool", "pool"});
        dnn.AddLayer(CFullyConnectedLayer(randomWeights(3, 4)), "dense", {"twice"});
        dnn.AddLayer(CToPlanarLayer(), "planar", {"dense"});
        dnn.AddLayer(CSinkLayer(), "out", {"planar"});
    }

    std::vector<uint8_t> store()
    {
        Korv::CArchive archive = Korv::CArchive::ForStoring("stored");
        dnn.Serialize(archive);
        return archive.Bytes();
    }

    CDnnBlobPtr loadAndRun(std::vector<uint8_t> bytes)
    {
        CDnn loaded(random, *engine);
        // The name given here is the one that the tests look for in error messages.
        Korv::CArchive archive = Korv::CArchive::ForLoading("Test.dnn", std::move(bytes));
        loaded.Serialize(archive);
        // Damage to a stored name can leave a network that loads but has no "out", and then there
        // is nothing to run.
        return loaded.HasLayer("out") ? run(loaded, input) : nullptr;
    }
};

TEST_F(DnnTest, StoredAndSharedNetworksGiveTheSameOutput)
{
    const std::vector<float> expected = valuesOf(run(dnn, input));
    EXPECT_EQ(valuesOf(loadAndRun(store())), expected);
    CDnn shared(random, *engine);
    shared.ShareLayersOf(dnn);
    // Exact equality is right here, since the same parameters run on the same engine.
    EXPECT_EQ(valuesOf(run(shared, input)), expected);
}

TEST_F(DnnTest, EveryTruncationIsRefusedByName)
{
    const std::vector<uint8_t> bytes = store();
    // Tries each proper prefix, from no bytes at all to all but the last one; the whole file is
    // left out because it must load.
    for (auto end = bytes.begin(); end != bytes.end(); ++end) {
        EXPECT_THAT(
            [&] {
                loadAndRun({bytes.begin(), end});
            },
            testing::ThrowsMessage<Korv::CCheckException>(testing::HasSubstr("'Test.dnn' is damaged")));
    }
}

TEST_F(DnnTest, DamageToAnyByteEitherRunsOrIsReportedByName)
{
    const std::vector<uint8_t> bytes = store();
    for (size_t position = 0; position < bytes.size(); ++position) {
        // Flips one bit at a time: the lowest, a middle one and the highest of the byte.
        for (const uint8_t flip : {0x01, 0x04, 0x80}) {
            std::vector<uint8_t> damaged = bytes;
            damaged[position] ^= flip;
            try {
                loadAndRun(damaged);
            } catch (const Korv::CCheckException& error) {
                // A load or run that succeeds is accepted whatever its values, since a changed
                // weight is still a valid weight. An exception of another type is not caught here
                // and fails the test.
                EXPECT_EQ(error.Params().at(0), "Test.dnn");
            }
        }
    }
}

TEST_F(DnnTest, InputThatDoesNotFitNamesTheLayer)
{
    EXPECT_THAT(
        [&] {
            // Three planar channels reach a convolution made for two, and the error has to name
            // that layer.
            run(dnn, randomBlob(CBlobDesc({1, 3, 4, 8, 1, 1, 1})));
        },
        testing::ThrowsMessage<Korv::CCheckException>(testing::HasSubstr("'conv'")));
}

// A normalisation that nothing reads is what a file gets when a layer's input is changed to read the convolution
// before it. Folding refuses that file by name and leaves the network as it was loaded.
TEST_F(DnnTest, FoldingRefusesANormalizationThatNothingReadsByName)
{
    const std::vector<float> expected = valuesOf(run(dnn, input));
    // The planar input has 1 in its last dimension, so this convolution takes one channel and
    // needs one weight for each of its 4 outputs. It feeds only "unread", which has no reader.
    dnn.AddLayer(CBaseConvLayer({1, 4, 1, {}, {}}, randomWeights(4, 1)), "spare", {"in"});
    dnn.AddLayer(CBatchNormalizationLayer(randomWeights(4, 1)), "unread", {"spare"});
    CDnn loaded(random, *engine);
    Korv::CArchive archive = Korv::CArchive::ForLoading("Test.dnn", store());
    loaded.Serialize(archive);

    EXPECT_THAT([&] { FoldBatchNormalizations(loaded); },
        testing::ThrowsMessage<Korv::CCheckException>(testing::HasSubstr("'Test.dnn' is damaged")));
    // The refusal has to come before any change: the layer list is the same, and the output still
    // matches the one computed before the extra layers were added.
    EXPECT_EQ(loaded.GetLayerList(), dnn.GetLayerList());
    EXPECT_EQ(valuesOf(run(loaded, input)), expected);
}

TEST_F(DnnTest, SinksShareNoDataAndAMovedOutputSurvivesTheNextRun)
{
    // "echo" reads the source directly and "twin" reads what "out" reads, the two cases where a
    // sink could be tempted to pass on a blob that it shares.
    auto& echo = dynamic_cast<CSinkLayer&>(dnn.AddLayer(CSinkLayer(), "echo", {"in"}));
    auto& twin = dynamic_cast<CSinkLayer&>(dnn.AddLayer(CSinkLayer(), "twin", {"planar"}));
    const CDnnBlobPtr output = run(dnn, input);
    const std::vector<float> expected = valuesOf(output);
    // Moving takes the buffer and leaves the sink's blob empty; "twin" must keep its own copy of
    // the values.
    const auto kept = std::make_shared<CDnnBlob>(std::move(*output));
    EXPECT_TRUE(output->IsEmpty());
    EXPECT_EQ(valuesOf(twin.GetBlob()), expected);
    EXPECT_NE(echo.GetBlob(), input);

    // The next run has to find itself a new buffer rather than write into the one moved out above.
    run(dnn, randomBlob(input->GetDesc()));
    EXPECT_EQ(valuesOf(kept), expected);
}

// Blobs of a megabyte and more are mapped by themselves, and a sum or an activation may write over its input.
class ReusedBuffersTest : public CNetworkFixture {};

TEST_F(ReusedBuffersTest, ARunDependsOnlyOnItsInput)
{
    constexpr int Side = 384;
    constexpr int Channels = 4;
    // "conv" is read by both "leaky" and "both", so the activation must not write over it, whereas
    // "leaky" has a single reader and the sum may take its buffer. Blobs here hold 384 * 384 * 4
    // floats, about 2.4 MB, which is over the mapping threshold.
    dnn.AddLayer(CBaseConvLayer({Channels, Channels, 1, {3, 1, 1, 1}, {3, 1, 1, 1}}, randomWeights(Channels, 36)),
        "conv", {"in"});
    dnn.AddLayer(CActivationLayer(TActivationFunction::LeakyReLU, 0.5F), "leaky", {"conv"});
    dnn.AddLayer(CSumLayer(), "sum", {"leaky", "in"});
    dnn.AddLayer(CConcatenationLayer(), "both", {"sum", "conv"});
    dnn.AddLayer(CChannelRangeLayer(2, 5), "range", {"both"});
    dnn.AddLayer(CSinkLayer(), "out", {"range"});
    const CBlobDesc desc({1, 1, 1, Side, Side, 1, Channels});
    const CDnnBlobPtr first = randomBlob(desc);

    const std::vector<float> expected = valuesOf(run(dnn, first));
    const CDnnBlobPtr kept = dynamic_cast<CSinkLayer&>(dnn.GetLayer("out")).GetBlob();
    // Fills the reused buffers with values of another input, so that anything left over would show
    // in the third run. The blob held in "kept" must come through both runs.
    run(dnn, randomBlob(desc));
    EXPECT_EQ(valuesOf(run(dnn, first)), expected);
    EXPECT_EQ(valuesOf(kept), expected);
}

// Whether the memory at the address is still mapped into the process.
bool isMapped(const void* address)
{
    unsigned char residence = 0;
    // mincore needs an address at the start of a page, hence the rounding down. It fails for
    // memory that is not mapped; the residence byte itself is ignored, because a mapped page may
    // be out of memory.
    void* const page = reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(address) / 4096 * 4096);
    return mincore(page, 1, &residence) == 0;
}

// Huge pages from 4 MB on, and below that a size that is no multiple of the system's page.
TEST(MappedBufferTest, IsAlignedForItsPagesAndGoesBackToTheSystemAtOnce)
{
    // 1,079,988 bytes fill 263 pages of 4096 and part of another, so unmapping has to cover the
    // last, partial page as well.
    const std::pair<size_t, uintptr_t> cases[] = {{size_t{4} << 20, HugePageBytes}, {1'079'988, SystemPageBytes}};
    for (const auto& [bytes, alignment] : cases) {
        auto* const values = static_cast<unsigned char*>(MapBuffer(bytes));
        EXPECT_EQ(reinterpret_cast<uintptr_t>(values) % alignment, 0U) << bytes;
        EXPECT_EQ(values[0], 0) << bytes;
        // Writing the last byte shows that the mapping reaches its full length.
        values[bytes - 1] = 1;
        EXPECT_TRUE(isMapped(values));
        EXPECT_TRUE(isMapped(values + bytes - 1));
        UnmapBuffer(values, bytes);
        EXPECT_FALSE(isMapped(values));
        EXPECT_FALSE(isMapped(values + bytes - 1));
    }
}

TEST(MappedBufferTest, AMappingThatTheSystemRefusesIsALackOfMemory)
{
    // More than any process can address.
    EXPECT_THROW(MapBuffer(size_t{1} << 62), std::bad_alloc);
    // A refusal leaves the allocator usable: a buffer of the mapped size still succeeds
    // afterwards.
    void* const buffer = MapBuffer(MappedBufferBytes);
    EXPECT_NE(buffer, nullptr);
    UnmapBuffer(buffer, MappedBufferBytes);
}

TEST_F(ReusedBuffersTest, ALargeBufferGoesBackToTheSystemWithItsBlob)
{
    // As floats these take exactly 4 MB and 1,079,988 bytes, the two sizes tried on MapBuffer
    // above.
    const std::vector<CBlobDesc> descs = {CBlobDesc({1, 1, 1, 512, 512, 1, 4}), CBlobDesc({1, 1, 1, 301, 299, 1, 3})};
    for (const CBlobDesc& desc : descs) {
        // A blob that lives on keeps its buffer and its values while another goes.
        const CDnnBlobPtr live = randomBlob(desc);
        const std::vector<float> liveValues = valuesOf(live);
        CDnnBlobPtr blob = randomBlob(desc);
        // After the reset the span serves only for its addresses; nothing reads through it.
        const std::span<const float> values = blob->GetBuffer();
        EXPECT_TRUE(isMapped(values.data()));
        EXPECT_TRUE(isMapped(&values.back()));
        blob.reset();
        // The allocator of AddressSanitizer keeps what is freed, to catch a read of it.
        if constexpr (CDnnBlob::AreLargeBuffersMapped) {
            EXPECT_FALSE(isMapped(values.data()));
            EXPECT_FALSE(isMapped(&values.back()));
        }
        EXPECT_EQ(valuesOf(live), liveValues);
    }
}

// A sum or an activation writes over an input that nothing else reads, and the result is the same.
TEST_F(ReusedBuffersTest, AnInputThatIsReadNoMoreTakesTheOutputOfASum)
{
    constexpr int Side = 16;
    // "swish" and "in" both have later readers when "sum" runs, so it can take neither buffer.
    // "sigmoid" may write over "sum", and "twice" over "sigmoid" or "swish", which have no reader
    // left by then.
    dnn.AddLayer(CActivationLayer(TActivationFunction::HardSwish), "swish", {"in"});
    dnn.AddLayer(CSumLayer(), "sum", {"swish", "in"});
    dnn.AddLayer(CActivationLayer(TActivationFunction::Sigmoid), "sigmoid", {"sum"});
    dnn.AddLayer(CSumLayer(), "twice", {"sigmoid", "swish"});
    // Read again by the sum that it would take the output of.
    dnn.AddLayer(CSumLayer(), "again", {"twice", "in", "twice"});
    dnn.AddLayer(CSinkLayer(), "out", {"again"});
    const CDnnBlobPtr input = randomBlob(CBlobDesc({1, 1, 1, Side, Side, 1, 3}));
    const std::vector<float> inputValues = valuesOf(input);

    std::vector<float> expected;
    for (const float x : inputValues) {
        // Works out the chain for one value: hard swish, then the sigmoid of swish + x with swish
        // added, then that result twice plus x.
        const float swish = x * std::min(std::max(x + 3, 0.F), 6.F) / 6;
        const float twice = 1 / (1 + std::exp(-(swish + x))) + swish;
        expected.push_back(twice + x + twice);
    }
    EXPECT_THAT(valuesOf(run(dnn, input)), testing::Pointwise(testing::FloatEq(), expected));
    // The input blob belongs to the caller and must never be taken for an output.
    EXPECT_EQ(valuesOf(input), inputValues);
}

} // namespace
} // namespace Morlen
