/*
 * Runs tiny networks through the classifiers manager and checks results that can be worked out by
 * hand. A test stores a chain of layers in the fixture's folder, under the file name that the
 * manager derives from the names it is asked for, then requests the classifier and runs it on a
 * painted page. The model has to be stored before the request, because the manager reads the file
 * on demand. The manager is shared by the tests, while each test gets a fixture with its own
 * folder object.
 */
#include "Platform/Classification/ClassifiersManager.h"
#include "Platform/Classification/ImageToImageClassifier.h"
#include "Platform/Classification/SegLinksNetModel.h"
#include "Platform/Morlen/Layers/SpatialLayers.h"
#include "Tests/Support/TestModels.h"
#include "Toolset/Images/Converters.h"
#include "Toolset/Images/ImageFunctions.h"
#include "Toolset/Images/ImageTransforms.h"
#include "Toolset/Images/Regions.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <future>

namespace Pagora {
namespace {

using Testing::CLayerChain;

Morlen::CPoolingLayer meanOf(int side)
{
    return Morlen::CPoolingLayer(Morlen::TPoolingKind::Mean, {side, side, side, side});
}

// The matcher calls the function it is given, so tests pass a callable and not the result of a
// call.
auto failsNaming(std::string text)
{
    return testing::ThrowsMessage<Korv::CCheckException>(testing::HasSubstr(std::move(text)));
}

class NetworksTest : public testing::Test {
protected:
    Testing::CTestModelsFolder models;
    CClassifiersManager& manager = CClassifiersManager::GetObject();
};

TEST_F(NetworksTest, EachThreadKeepsItsOwnNetworkOfAFileReadOnce)
{
    models.Store("A.dnn", CLayerChain("in").AddSink("out"));
    const DnnTools::CDnnWrapper* own = &manager.GetDnnWrapper("A.dnn");
    // With the file gone, neither the second request nor the other thread can read it again. The
    // first network still exists when the addresses are compared, so a different address means a
    // different object.
    std::filesystem::remove(models.Path() + "/A.dnn");
    EXPECT_EQ(&manager.GetDnnWrapper("A.dnn"), own);
    EXPECT_NE(std::async(std::launch::async, [&] { return &manager.GetDnnWrapper("A.dnn"); }).get(), own);
}

TEST_F(NetworksTest, MissingTruncatedAndInconsistentFilesAreNamed)
{
    const std::string file = "PgNet.PgNet.dnn";
    const auto classify = [&] {
        manager.GetImageToImageClassifier("PgNet", "PgNet")
            .Classify(*CreateGrayImage(40, 20, 50), *CreateCompoundCoordinatesConverter());
    };
    EXPECT_THAT(classify, failsNaming(file));
    // Two outputs instead of the three that the classifier delivers in the next test: the file is
    // readable but does not fit.
    models.Store(file, CLayerChain("in").AddScaling(1, 2, 1, 0).AddSink("out"));
    EXPECT_THAT(classify, failsNaming(file));
    models.Store(file, CLayerChain("in").AddScaling(1, 3, 1, 0).AddSink("out"));
    // The network is stored with three outputs first, so the cut is what makes this file differ in
    // kind from the previous one.
    std::filesystem::resize_file(models.Path() + "/" + file, 70);
    EXPECT_THAT(classify, failsNaming(file));
}

TEST_F(NetworksTest, ProbabilityImagesShowAMarkWhereTheConverterPutsIt)
{
    models.Store("PgNet.PgNet.dnn", CLayerChain("in").Add(meanOf(4)).AddScaling(1, 3, -20, 10).AddSink("out"));
    // The sides are multiples of 24, the page pixels per output cell: 6 from the reduction of 300
    // dpi to 50 and 4 from the pooling. Hence no cell mixes mark and paper, and the mark covers
    // exactly the cells (20, 5, 30, 10).
    const Korv::CRect mark(480, 120, 720, 240);
    const auto page = PaintRegions(*CreateBWImage(900, 420, 300), *CreateRegionFromRect(mark), Image::BlackColor);
    const auto converter = CreateCompoundCoordinatesConverter();
    const CImageToImageClassifier& classifier = manager.GetImageToImageClassifier("PgNet", "PgNet");
    const CClassifiedImages result = classifier.Classify(*page, *converter);

    EXPECT_EQ(classifier.GetImagePreprocessor()->GetKind(), 50);
    ASSERT_EQ(result.Images.size(), 3u);
    EXPECT_EQ(Korv::Value<TProbabilityImageType>(result.Targets[2].Identifiers.at(0)), TProbabilityImageType::Kind2);
    // 900 x 420 becomes 150 x 70 at 50 dpi, and a quarter of that, 37.5 x 17.5, is rounded up.
    EXPECT_EQ(GetImageSize(*result.Images[2]), (Korv::CSize{38, 18}));
    EXPECT_EQ(converter->GetTargetSize(), (Korv::CSize{38, 18}));
    const Korv::CRect cells = converter->ToTarget(mark);
    EXPECT_EQ(cells, Korv::CRect(20, 5, 30, 10));
    const Image::CGrayImageReader reader(*result.Images[2]);
    for (int y = 0; y < reader.Height(); ++y) {
        for (int x = 0; x < reader.Width(); ++x)
            ASSERT_EQ(reader.Line(y)[x], cells.Contains(Korv::CPoint{x, y}) ? 255 : 0) << x << ' ' << y;
    }
}

TEST_F(NetworksTest, SegmentsHaveSquareAnchorsInTheCallersPixelsAndSeeRedFirst)
{
    CLayerChain network("in");
    network.Add(meanOf(8))
        .AddScaling(3, 15, 20, -10)
        .AddSink("Stride8")
        .Add(meanOf(2))
        .AddSink("Stride16")
        .Add(meanOf(2))
        .AddSink("Stride32");
    models.Store("SegLinks.IdCards.TextDetector.dnn", network);
    const Korv::CRect mark(128, 64, 192, 128);
    const auto page =
        PaintRegions(*CreateColorImage(300, 140, 96), *CreateRegionFromRect(mark), {.Blue = 0, .Green = 0, .Red = 255});

    const auto groups = manager.GetSegLinksNetModel("SegLinks.IdCards", "TextDetector").Run(*page, 300);
    ASSERT_EQ(groups.size(), 1u);
    ASSERT_EQ(groups[0].size(), 3u);
    // The page is halved to 150 x 70 and extended to multiples of 32, that is 160 x 96, which
    // makes 20 x 12 cells of 8 pixels.
    EXPECT_EQ(groups[0][0].size(), 12u);
    EXPECT_EQ(groups[0][0][0].size(), 20u);
    // Third sink, row 1, column 2. A cell of 32 network pixels is 64 pixels of the page, so the
    // cell starts at (128, 64) and is the mark itself.
    const CSegLinksNetModel::CSegment& segment = groups[0][2][1][2];
    EXPECT_EQ(segment.Anchor, mark);
    EXPECT_EQ(segment.Score, 1023);
    EXPECT_EQ(segment.VerticalQuality, 0);
    EXPECT_EQ(segment.InvertedQuality, 0);
    // The pattern repeats after three links, as there are three input channels. Red at full
    // strength gives 20 - 10 = 10 and the other two give -10, the same values that Dx and Dy show
    // below.
    EXPECT_THAT(segment.Links, testing::ElementsAre(1023, 0, 0, 1023, 0, 0, 1023, 0));
    EXPECT_NEAR(segment.Dx, -10, 1e-3);
    EXPECT_NEAR(segment.Dy, 10, 1e-3);
}

} // namespace
} // namespace Pagora
