/*
 * Runs the detection networks from stored files over whole pages and checks the decoded outputs,
 * the errors and the preparation of the input image. The fixture writes small networks whose
 * answer can be worked out by hand from the page's colours, and a test overwrites just the file
 * that it wants to break. Each calculation builds a new calculator, so it works with the files as
 * they are at that moment. Outputs are compared between one patch, worker tasks and low memory
 * mode, and then with exact numbers per channel. The last tests leave the networks out and look
 * only at the scaling of the page and the filling of the input planes.
 */
#include "ObjectsExtraction/Src/Neural/BackboneCalculator.h"

#include "ObjectsExtraction/Src/Neural/BackboneImage.h"
#include "ObjectsExtraction/Src/Neural/ObjectDetectionHeadsCalculator.h"
#include "Platform/Classification/AsyncProcessor.h"
#include "Platform/Classification/DnnWrapper.h"
#include "Platform/Korv/Archive.h"
#include "Platform/Korv/Modules.h"
#include "Platform/Morlen/Layers/PointwiseLayers.h"
#include "Platform/Morlen/Layers/SpatialLayers.h"
#include "Tests/Support/TestModels.h"
#include "Toolset/Images/Converters.h"
#include "Toolset/Images/ImageFunctions.h"
#include "Toolset/Images/ImageTransforms.h"
#include "Toolset/Images/Regions.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace Pagora {
namespace {

using Korv::CRect;
using Korv::CSize;
using Testing::CLayerChain;
using enum TObjectDetectionHeadType;

// On a worker the error comes wrapped in that of the failed task, which still names the file.
auto failsNaming(std::string_view fileName)
{
    // Looks for a part of any parameter, so a full path or further parameters do not matter.
    return testing::Throws<Korv::CCheckException>(
        testing::Property(&Korv::CCheckException::Params, testing::Contains(testing::HasSubstr(fileName))));
}

// Turns a logit into a probability: 2 gives about 0.881 and -2 about 0.119, the two values that
// the independent channels below can take over a pure colour.
float logistic(float logit)
{
    return 1 / (1 + std::exp(-logit));
}

// With these networks the logit of any head's channel c is the mean of colour c % 3 (red, green, blue) over the cell,
// scaled to run from -2 for none to 2 for full.
class BackboneCalculatorTest : public testing::Test {
protected:
    Testing::CTestModelsFolder models;
    Async::CAsyncProcessor processor{4};

    // Stores a complete and valid set first, because gtest builds a new fixture for each test and
    // most tests need all heads.
    BackboneCalculatorTest()
    {
        storeBackbone(480);
        for (const CHeadDescription& head : HeadDescriptions)
            storeHead(head, head.ChannelCount);
    }

    // The image is halved by pooling, then each 4 x 4 block of cells is folded into channels,
    // which makes 3 * 16 = 48 that carry the colours. The calculator accepts 480 features; a test
    // passes 479 to get a network that loads but has the wrong shape.
    void storeBackbone(int featureCount) const
    {
        // The source and sink names are part of the contract with the calculator and the heads; a
        // backbone with a renamed source is rejected, as a test below shows.
        CLayerChain network("theImageInput");
        network.Add(Morlen::CFromPlanarLayer())
            .Add(Morlen::CPoolingLayer(Morlen::TPoolingKind::Mean))
            .Add(Morlen::CSpaceToDepthLayer(4));
        models.Store("ObjectsDetection.Backbone.dnn",
            network.Add(Morlen::CChannelRangeLayer(0, featureCount)).AddSink("ScaleFusion25dpi"));
    }

    // Undoes the folding of the backbone: the first 48 channels spread out again into 4 x 4 cells
    // of three colours. A channel count other than the one in the description gives a head that
    // must be refused.
    void storeHead(const CHeadDescription& head, int channelCount) const
    {
        CLayerChain network("ScaleFusion25dpi");
        network.Add(Morlen::CChannelRangeLayer(0, 48)).Add(Morlen::CDepthToSpaceLayer(4));
        // These heads work at half the scale of the others, hence one more pooling: 37.5 dpi in
        // place of 75.
        if (head.ScaleExponent == -2)
            network.Add(Morlen::CPoolingLayer(Morlen::TPoolingKind::Mean));
        // Each output channel is 4 times the mean of its colour minus 2, so a mean of 0 gives -2,
        // 0.5 gives 0 and 1 gives 2.
        network.AddScaling(3, channelCount, 4, -2).Add(Morlen::CToPlanarLayer()).AddSink("logits");
        models.Store("ObjectsDetection." + std::string(head.Name) + ".dnn", network);
    }

    // Patches have to be prepared before the heads are calculated. The settings are taken by value
    // and moved on, so a caller can write them in place.
    static std::unique_ptr<CObjectDetectionHeadsResults> calculate(
        CBackboneCalculatorSettings settings, const CHeadTypeSet& types = AllHeadTypes)
    {
        CBackboneCalculator calculator(std::move(settings));
        calculator.PreparePatches();
        return calculator.CalculateHeads(types);
    }
};

TEST_F(BackboneCalculatorTest, A4PageGivesTheSameOutputsInEveryMode)
{
    // Slanted stripes cross every seam between patches.
    std::vector<CRect> ink;
    // Each row of ink is 7 pixels high and starts 7 pixels further right than the one above,
    // wrapping at 400. The last start is below 2400, so the ink ends by 2455 and stays on the
    // page.
    for (int y = 0; y < 3500; y += 7) {
        for (int x = y % 400; x < 2400; x += 400)
            ink.emplace_back(x, y, x + 55, y + 7);
    }
    const auto page = PaintRegions(*CreateBWImage(2480, 3508, 300), *CreateRegionFromRects(ink), Image::BlackColor);
    // Without a processor and outside low memory mode, this result is the reference for the other
    // two.
    const auto onePatch = calculate({.PageImage = page});
    ASSERT_TRUE(onePatch->HasAllHeads());
    // At 150 dpi the page is 1240 x 1754. Padded to multiples of 256 that is 1280 x 1792, and the
    // output has half of it, 640 x 896; the links head halves it once more.
    EXPECT_EQ(onePatch->Get(MultiClassObjects).Tensor.Size(), (CSize{640, 896}));
    EXPECT_EQ(onePatch->Get(MultiClassObjects).Resolution, 75);
    EXPECT_EQ(onePatch->Get(Links).Tensor.Size(), (CSize{320, 448}));
    EXPECT_EQ(onePatch->Get(Links).Resolution, Korv::rational(75, 2));

    for (const auto& tiled : {calculate({.PageImage = page, .Processor = &processor}),
             calculate({.PageImage = page, .IsLowMemory = true})}) {
        for (const TObjectDetectionHeadType type : AllHeadTypes) {
            // The comparison also fails when the buffers differ in length. The tolerance allows
            // for sums done in another order, not for seams.
            EXPECT_TRUE(std::ranges::equal(CreateVolumeView(onePatch->Get(type)).Buffer(),
                CreateVolumeView(tiled->Get(type)).Buffer(), [](float a, float b) { return std::abs(a - b) < 1e-4; }))
                << GetHeadDescription(type).Name;
        }
    }
}

TEST_F(BackboneCalculatorTest, EachHeadIsDecodedInItsOwnWayAndOnlyInsideTheRegions)
{
    const CRect mark(800, 400, 960, 480);
    const auto page = PaintRegions(
        *CreateColorImage(1500, 700, 72), *CreateRegionFromRect(mark), {.Blue = 0, .Green = 0, .Red = 255});
    // The image itself says 72 dpi, but the resolution given here is the one used for scaling. One
    // head is left out to show that it is reported as missing.
    const auto results = calculate(
        {.PageImage = page, .Resolution = 300, .PageRegions = {mark}}, AllHeadTypes - CHeadTypeSet{TextLines});
    EXPECT_EQ(results->GetMissingHeadsMask(), CHeadTypeSet{TextLines});

    const float on = logistic(2);
    const float off = logistic(-2);
    // Softmax over logits of 2 and -2 depends only on their ratio, exp(-4). With k full channels
    // and n empty ones a full channel gets 1 / (k + n * ratio), and an empty one gets that times
    // the ratio.
    const float ratio = std::exp(-4.F);
    // Of four channels, 0 and 3 are red: two full and two empty, about 0.491 for a full one.
    const float ofFour = 1 / (2 + 2 * ratio);
    // The barcode channels from 1 to 7 share one softmax, where 3 and 6 are red: two full and five
    // empty, about 0.478 for a full one. Channel 0 stands apart and is a plain probability.
    const float ofSeven = 1 / (2 + 5 * ratio);
    // The mark is pure red, so channels 0, 3 and 6 are on. The object properties mix two forms:
    // channels 0 and 3 become probabilities, while 1 and 2 stay raw logits, hence the -2.
    const std::pair<TObjectDetectionHeadType, std::vector<float>> expectations[] = {
        {MultiClassObjects, {ofFour, ofFour * ratio, ofFour * ratio, ofFour}},
        {ObjectProperties, {on, -2, -2, on}},
        {IndependentObjects, {on, off}},
        {Links, {on, off, off, on, off, off, on, off}},
        {Separators, {on}},
        {Barcodes,
            {on, ofSeven * ratio, ofSeven * ratio, ofSeven, ofSeven * ratio, ofSeven * ratio, ofSeven,
                ofSeven * ratio}},
    };
    for (const auto& [type, expected] : expectations) {
        const CHeadOutput& output = results->Get(type);
        // At 300 dpi a cell covers 4 x 4 page pixels, or 8 x 8 for the half-scale heads, so the
        // mark takes 40 x 20 or 20 x 10 whole cells with no other colour mixed in.
        const CRect cells = output.Converter->ToTarget(mark);
        // The small mark is widened to a block of 256 x 256 page pixels, and only there is the
        // output filled.
        EXPECT_EQ(output.Converter->ToSource(output.Region->GetBoundingRect()).Size(), (CSize{256, 256}));
        for (int channel = 0; channel < std::ssize(expected); ++channel) {
            SCOPED_TRACE(testing::Message() << GetHeadDescription(type).Name << ' ' << channel);
            EXPECT_NEAR(CreateVolumeView(output)(cells.Left, cells.Top, channel), expected[channel], 1e-5);
            EXPECT_NEAR(CreateVolumeView(output)(cells.Right - 1, cells.Bottom - 1, channel), expected[channel], 1e-5);
            // The corner lies outside the block. It must hold a plain 0, not the value that the
            // network would give for the paper.
            EXPECT_EQ(CreateVolumeView(output)(0, 0, channel), 0);
        }
    }
}

TEST_F(BackboneCalculatorTest, NetworksOfTheWrongShapeAreNamedOnWorkersToo)
{
    const auto page = CreateGrayImage(100, 2500, 150);
    // Replaces the valid file from the fixture with one that has the wrong number of channels.
    storeHead(GetHeadDescription(TextLines), 3);
    EXPECT_THAT([&] { calculate({.PageImage = page}); }, failsNaming("ObjectsDetection.TextLinesHead.dnn"));
    EXPECT_THAT([&] { calculate({.PageImage = page, .Processor = &processor}); },
        failsNaming("ObjectsDetection.TextLinesHead.dnn"));

    // The broken head is not asked for here, so it must not get in the way of the others.
    EXPECT_NO_THROW(calculate({.PageImage = page, .Processor = &processor}, {Links}));
    storeBackbone(479);
    EXPECT_THAT([&] { calculate({.PageImage = page}, {Links}); }, failsNaming("ObjectsDetection.Backbone.dnn"));
    // With no heads asked for, even the backbone that has just failed does no harm, and every head
    // counts as missing.
    EXPECT_EQ(calculate({.PageImage = page}, {})->GetMissingHeadsMask(), AllHeadTypes);
}

// The shipped networks, loaded and then damaged in ways that their file format allows: they load, and running them
// must name the file rather than fault the program.
TEST_F(BackboneCalculatorTest, ShippedNetworksDamagedToTheWrongShapeAreNamed)
{
    // Loads a new copy on each call, so damage done to one copy never shows in another.
    const auto shipped = [](std::string_view fileName) {
        auto network = std::make_unique<DnnTools::CDnnWrapper>(CMathEngineOwner::GetMathEngine());
        network->Load(Korv::GetSharedFilePath(PatternsFolderName, fileName));
        return network;
    };
    // The layer reads its input cut to so many channels. It and the layers after it go back in after the cut.
    const auto cutChannels = [](Morlen::CDnn& dnn, const std::string& layer, int count) {
        const std::vector<std::string> names = dnn.GetLayerList();
        std::vector<std::pair<std::unique_ptr<Morlen::CBaseLayer>, std::vector<std::string>>> tail;
        // Takes copies of the layer and all that follow it in the list, with the names of their
        // inputs, since both are lost when the layers are deleted.
        for (auto name = std::ranges::find(names, layer); name != names.end(); ++name) {
            const Morlen::CBaseLayer& moved = dnn.GetLayer(*name);
            std::vector<std::string> inputs;
            for (int input = 0; input < moved.GetInputCount(); ++input)
                inputs.push_back(moved.GetInputName(input));
            tail.emplace_back(moved.Clone(), std::move(inputs));
        }
        // Deletes from the end, so that no layer goes while a later one still reads from it.
        for (auto moved = tail.rbegin(); moved != tail.rend(); ++moved)
            dnn.DeleteLayer(moved->first->GetName());
        // The cut reads what the first moved layer used to read, and that layer then reads the
        // cut. Only its first input is changed; the rest of the tail goes back in the old order
        // with the old names.
        dnn.AddLayer(Morlen::CChannelRangeLayer(0, count), "cut", {tail.front().second.front()});
        tail.front().second.front() = "cut";
        for (auto& [moved, inputs] : tail)
            dnn.AddLayer(*moved, moved->GetName(), inputs);
    };
    const struct {
        std::string_view FileName;
        std::function<void(Morlen::CDnn&)> Damage;
    } cases[] = {
        // A name that a damaged byte changes everywhere the file holds it, so the network stays whole.
        {"ObjectsDetection.Backbone.dnn",
            [](Morlen::CDnn& dnn) {
                Korv::CArchive stored = Korv::CArchive::ForStoring("renamed");
                dnn.Serialize(stored);
                std::vector<uint8_t> bytes = stored.Bytes();
                const std::string_view name = "theImageInput";
                // Steps to the last letter of each match and overwrites it, so the name becomes
                // theImageInpuX. Its length stays the same, and with it the layout of the stored
                // bytes.
                for (auto at = bytes.begin();
                     (at = std::search(at, bytes.end(), name.begin(), name.end())) != bytes.end();)
                    *(at += name.size() - 1) = 'X';
                Korv::CArchive loading = Korv::CArchive::ForLoading("renamed", std::move(bytes));
                dnn.Serialize(loading);
            }},
        {"ObjectsDetection.Backbone.dnn",
            [&](Morlen::CDnn& dnn) { cutChannels(dnn, std::string(FusedFeaturesLayerName), 479); }},
        // A source that the calculator does not know of, and so leaves empty.
        {"ObjectsDetection.Backbone.dnn", [](Morlen::CDnn& dnn) { dnn.AddLayer(Morlen::CSourceLayer(), "second"); }},
        {"ObjectsDetection.SeparatorsHead.dnn",
            [](Morlen::CDnn& dnn) {
                // The second sink reads the same layer as the first, so the head ends up with two
                // outputs.
                const std::string last = dnn.GetLayersOfType<Morlen::CSinkLayer>().front()->GetInputName(0);
                dnn.AddLayer(Morlen::CSinkLayer(), "second", {last});
            }},
        // The head's last layer turns channel-last logits into planes.
        {"ObjectsDetection.LinksHead.dnn",
            [&](Morlen::CDnn& dnn) {
                // The links head has eight channels, one more than are let through here.
                cutChannels(dnn, dnn.GetLayersOfType<Morlen::CSinkLayer>().front()->GetInputName(0), 7);
            }},
    };
    const auto page = CreateGrayImage(300, 200, 150);
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::Message() << test.FileName << ' ' << &test - cases);
        // Stays alive until the network has been stored, as the damage is done to this copy in
        // memory.
        const std::unique_ptr<DnnTools::CDnnWrapper> network = shipped(test.FileName);
        test.Damage(network->Dnn);
        // The other files are the shipped ones.
        for (const std::string_view fileName :
            {"ObjectsDetection.Backbone.dnn", "ObjectsDetection.SeparatorsHead.dnn", "ObjectsDetection.LinksHead.dnn"})
            models.Store(fileName, fileName == test.FileName ? network->Dnn : shipped(fileName)->Dnn);
        EXPECT_THAT(
            [&] {
                // Asks only for the two heads whose shipped files were stored above.
                calculate({.PageImage = page}, {Separators, Links});
            },
            testing::Throws<Korv::CCheckException>(
                testing::AllOf(testing::Property(&Korv::CCheckException::Id, Morlen::ERR_DNN_ARCHITECTURE.Id()),
                    testing::Property(
                        &Korv::CCheckException::Params, testing::Contains(testing::HasSubstr(test.FileName))))));
    }
}

TEST(BackboneImageTest, PagesAreScaledUnlessThatMakesThemTooLargeAndShrunkWhenTheyAre)
{
    // Expected holds width, height and both resolutions. A scaled side is rounded but never falls
    // to 0: 3 pixels at 600 dpi give 0.75 and so 1. At 50 dpi a side of 10837 grows to 32511 and
    // pads to 32512, while 10900 grows to 32700, would pad to 32768, and so the page keeps its
    // size.
    const struct {
        CSize Page;
        int Resolution;
        Image::CImageInfo Expected;
    } cases[] = {
        {{2001, 3}, 600, {500, 1, 150, 150}},
        {{2000, 30}, 100, {3000, 45, 150, 150}},
        {{1000, 1000}, 150, {1000, 1000, 96, 96}},
        {{10837, 10}, 50, {32511, 30, 150, 150}},
        {{10900, 10}, 50, {10900, 10, 96, 96}},
        {{11000, 10}, 50, {11000, 10, 96, 96}},
        {{2001, 2001}, 50, {2001, 2001, 96, 96}},
        // Too long to pad even at their own size, these are shrunk to the longest side that can be.
        {{32766, 8}, 20, {32512, 7, 19, 19}},
        {{8, 32766}, 150, {7, 32512, 148, 148}},
    };
    for (const auto& test : cases) {
        // The image says 96 dpi, unlike any resolution passed in. A page left at its own size
        // keeps that 96, while a shrunk one derives its resolution from the one passed: 20 * 32512
        // / 32766 is 19.8, cut to 19.
        const auto page = CreateGrayImage(test.Page.Width, test.Page.Height, 96);
        EXPECT_EQ(ScaleImageForBackbone(*page, test.Resolution, *CreateCompoundConverter(test.Page))->GetInfo(),
            test.Expected)
            << &test - cases;
    }
}

TEST(BackboneImageTest, TheInputPlanesAreTheRectangleOfTheImageRedFirst)
{
    constexpr int Width = 5;
    const auto image = CreateColorImage(Width, 40, 150);
    Image::CRgbImageWriter writer(*image);
    // Blue, green and red of a pixel tell its column and row apart.
    for (int y = 0; y < writer.Height(); ++y) {
        for (int x = 0; x < Width; ++x) {
            const auto pixel = writer.Line(y).subspan(3 * x, 3);
            pixel[0] = static_cast<uint8_t>(x);
            pixel[1] = static_cast<uint8_t>(y);
            // The largest value is 100 + 4 + 39 = 143, so nothing wraps in a byte.
            pixel[2] = static_cast<uint8_t>(100 + x + y);
        }
    }
    // Starts away from the corner and leaves out the last column and rows, so a lost offset or a
    // wrong stride changes the values.
    const CRect rect{1, 2, 4, 38};
    std::vector<float> values(3 * rect.Size().Area());
    const CVolumeView<float> planes(values.data(), rect.Width(), rect.Height(), 3);
    // Bands run in turn, last first, so that a band that reads the wrong rows shows.
    FillInputBlobFromImage(*image, rect, planes, [](int bandCount, const std::function<void(int band)>& work) {
        for (int band = bandCount - 1; band >= 0; --band)
            work(band);
    });
    for (int y = 0; y < rect.Height(); ++y) {
        for (int x = 0; x < rect.Width(); ++x) {
            const int column = rect.Left + x;
            const int row = rect.Top + y;
            // The image keeps blue first, the planes red first. For the first pixel of the
            // rectangle, column 1 and row 2, the planes hold 103, 2 and 1, each divided by 255.
            ASSERT_EQ(planes(x, y, 0), static_cast<float>(100 + column + row) / 255) << x << ", " << y;
            ASSERT_EQ(planes(x, y, 1), static_cast<float>(row) / 255) << x << ", " << y;
            ASSERT_EQ(planes(x, y, 2), static_cast<float>(column) / 255) << x << ", " << y;
        }
    }
}

} // namespace
} // namespace Pagora
