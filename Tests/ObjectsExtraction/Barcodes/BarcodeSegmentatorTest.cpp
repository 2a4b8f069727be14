/*
 * Checks the barcode networks, the tiled pass, the launch criterion and the detector's choice of
 * pass against tiny networks whose outputs can be worked out by hand. Before each test the fixture
 * stores a finder and a raw finder in a models folder, and a test that wants another answer stores
 * a different network under the same file name before making the model. The finder reacts to ink
 * in its mask channel only, while the raw finder ignores the image and gives one constant, so it
 * decides alone whether the criterion passes. The last test fills and decodes blobs directly,
 * without model files.
 */
#include "ObjectsExtraction/Barcodes/BarcodeSegmentator.h"
#include "ObjectsExtraction/Barcodes/BarcodeInstanceClassifier.h"

#include "ObjectsExtraction/Inc/PlainPageImage.h"
#include "Platform/Classification/ClassifiersManager.h"
#include "Platform/Morlen/Layers/SpatialLayers.h"
#include "Tests/Support/ScopedSettings.h"
#include "Tests/Support/TestModels.h"
#include "Tests/Support/TestPage.h"

#include <gmock/gmock.h>

#include <cmath>
#include <filesystem>

namespace Pagora {
namespace {

using Testing::CLayerChain;
using Testing::CTestPage;

constexpr std::string_view FinderFile = "Barcodes.Finder.dnn";
constexpr std::string_view RawFinderFile = "Barcodes.RawFinder.dnn";
// The mask's logit is this times the mean input of a cell, which is -1 for ink.
constexpr float InkWeight = -6;
// Class plane 0 gets this logit everywhere, the others 0.
constexpr float FirstClassBias = 2;

// Gives the probability expected for a logit: about 0.9975 for the 6 that solid ink produces and
// 0.0025 for the -6 of blank paper.
float sigmoid(float value)
{
    return 1 / (1 + std::exp(-value));
}

// The mean of each 4 x 4 cell, then one 1 x 1 convolution to each output channel.
void addCellMeans(CLayerChain& network, std::vector<float> weights, std::vector<float> biases)
{
    // Taken before the weights are moved away below. Weights and biases need one entry for each
    // output channel, and channel c then gives weights[c] times the cell's mean plus biases[c], so
    // a zero weight makes a channel constant.
    const int channels = static_cast<int>(weights.size());
    network.Add(Morlen::CPoolingLayer(Morlen::TPoolingKind::Mean, {4, 4, 4, 4}));
    network.Add(Morlen::CBaseConvLayer({1, channels, 1, {}, {}}, {std::move(weights), std::move(biases)}));
}

class BarcodeSegmentatorTest : public testing::Test {
protected:
    Testing::CTestModelsFolder models;

    // Channel 0 of the finder is the mask and channels 1 to 7 are the classes, so the bias at
    // index 1 belongs to class plane 0.
    void SetUp() override
    {
        CLayerChain finder("image");
        std::vector<float> weights(8, 0.F);
        std::vector<float> biases(8, 0.F);
        weights[0] = InkWeight;
        biases[1] = FirstClassBias;
        addCellMeans(finder, weights, biases);
        finder.AddSink("segmentation");
        models.Store(FinderFile, finder);
        // A logit of 10 is a probability of about 0.99995, so the launch criterion lets images
        // through unless a test stores a lower one.
        storeRawFinder(10);
    }

    // The mask is this logit wherever the image is.
    void storeRawFinder(float logit) const
    {
        CLayerChain rawFinder("image");
        addCellMeans(rawFinder, {0}, {logit});
        rawFinder.AddSink("mask");
        models.Store(RawFinderFile, rawFinder);
    }
};

TEST_F(BarcodeSegmentatorTest, TheFinderGivesMaskProbabilitiesAndClassesThatAddUpToOne)
{
    CTestPage page(128, 64);
    // Ink covers the left 64 pixels, which are cells 0 to 15 of each 32-cell row: cell 0 is pure
    // ink and cell 31 pure paper.
    page.Fill({0, 0, 64, 64});
    CBarcodeSegmentationModel finder(TBarcodeNetwork::Finder);
    const std::unique_ptr<CBarcodeSegmentation> segmentation = finder.Run(*page.GrayImage());
    ASSERT_EQ(segmentation->Size(), (Korv::CSize{32, 16}));
    ASSERT_EQ(segmentation->ClassCount(), 7);
    EXPECT_FLOAT_EQ(segmentation->MaskPlane()[0], sigmoid(-InkWeight));
    EXPECT_FLOAT_EQ(segmentation->MaskPlane()[31], sigmoid(InkWeight));
    // The six other classes have logit 0 and add exp(0) = 1 each to the softmax sum. Plane 0 gets
    // 7.389 / 13.389, about 0.55, and each of the others about 0.075.
    const float others = 6;
    EXPECT_FLOAT_EQ(segmentation->GetClassPlane(0)[5], std::exp(FirstClassBias) / (std::exp(FirstClassBias) + others));
    EXPECT_FLOAT_EQ(segmentation->GetClassPlane(6)[5], 1 / (std::exp(FirstClassBias) + others));
    EXPECT_THROW(segmentation->GetClassPlane(7), Korv::CInternalError);
}

TEST_F(BarcodeSegmentatorTest, TiledOutputsBlendIntoTheWholeImagesOutput)
{
    CTestPage page(3000, 1000);
    // The shapes cross the places where tiles overlap, so a wrong offset or a wrong blend would
    // show up as a difference from the single run.
    page.Fill({100, 100, 2900, 300}).Fill({900, 400, 1100, 900}).Fill({1800, 0, 1830, 1000});
    CBarcodeSegmentationModel finder(TBarcodeNetwork::Finder);
    const std::unique_ptr<CBarcodeSegmentation> whole = finder.Run(*page.GrayImage());
    const std::unique_ptr<CBarcodeSegmentation> tiled = finder.RunTiled(*page.GrayImage(), {0}, 4);
    // The image is padded to 3008 x 1024.
    ASSERT_EQ(tiled->Size(), (Korv::CSize{752, 256}));
    ASSERT_EQ(tiled->ClassCount(), 7);
    float largestDifference = 0;
    for (int y = 0; y < 250; ++y) {
        for (int x = 0; x < 750; ++x) {
            // The two planes have different row lengths, 752 cells with the padding and 750
            // without, so each needs its own stride. The loops stop at 250 rows and 750 columns
            // because the padding has no counterpart in the whole output.
            largestDifference = std::max(
                largestDifference, std::abs(tiled->MaskPlane()[y * 752 + x] - whole->MaskPlane()[y * 750 + x]));
        }
    }
    EXPECT_LT(largestDifference, 1e-5F);
    // Index 1000 is a different cell in each plane because of the strides, but the class logits do
    // not depend on the image, so the values must still agree.
    EXPECT_NEAR(tiled->GetClassPlane(0)[1000], whole->GetClassPlane(0)[1000], 1e-5F);
}

TEST_F(BarcodeSegmentatorTest, TilesThatTheLaunchCriterionRejectsCountAsNoBarcode)
{
    // The raw finder now gives about 0.00005 everywhere, so each tile is rejected although the
    // page has ink that the finder would mark.
    storeRawFinder(-10);
    CTestPage page(2200, 1100);
    page.Fill({100, 100, 2100, 300});
    CBarcodeSegmentationModel finder(TBarcodeNetwork::Finder);
    const std::unique_ptr<CBarcodeSegmentation> rejected = finder.RunTiled(*page.GrayImage(), {0}, 4);
    EXPECT_THAT(rejected->MaskPlane(), testing::Each(0.F));
    // Codes of these types are always searched for.
    const std::unique_ptr<CBarcodeSegmentation> bypassed = finder.RunTiled(*page.GrayImage(), {12}, 4);
    // Cell (100, 50) covers the pixels from (400, 200), inside the ink bar, so the finder must
    // have run there in spite of the raw finder.
    EXPECT_FLOAT_EQ(bypassed->MaskPlane()[50 * bypassed->Size().Width + 100], sigmoid(-InkWeight));
}

TEST_F(BarcodeSegmentatorTest, TheLaunchCriterionTakesPreparedImagesOnly)
{
    const CBarcodeDetector::CInstanceClassifier classifier;
    // The images below fail for different reasons: 1000 is no multiple of 64, 2112 x 64 is one on
    // both sides but is still refused, and the last is not gray.
    EXPECT_TRUE(classifier.Classify(*CTestPage(1024, 1024).GrayImage(), {0}));
    EXPECT_THROW(classifier.Classify(*CTestPage(1000, 1024).GrayImage(), {0}), Korv::CInternalError);
    EXPECT_THROW(classifier.Classify(*CTestPage(2112, 64).GrayImage(), {0}), Korv::CInternalError);
    EXPECT_THROW(classifier.Classify(*CTestPage(64, 64).BWImage(), {0}), Korv::CInternalError);
    // Type 22 is enough to accept at once: the same unprepared size that threw above passes, so
    // the types are looked at before the image.
    EXPECT_TRUE(classifier.Classify(*CTestPage(1000, 1024).GrayImage(), {0, 22}));

    storeRawFinder(-10);
    EXPECT_FALSE(MayContainBarcodes(*CTestPage(256, 128).GrayImage(), {0}));
    // Exactly at the threshold it runs.
    storeRawFinder(0);
    // The sigmoid of logit 0 is exactly 0.5, which makes the network's answer equal to the
    // threshold; the comparison has to include equality.
    const Testing::CScopedTaskOption half(TaskOptions::BarcodeInstanceClassifierThreshold, "0.5");
    EXPECT_TRUE(MayContainBarcodes(*CTestPage(256, 128).GrayImage(), {0}));
}

TEST_F(BarcodeSegmentatorTest, AThresholdOutsideTheOpenUnitIntervalIsAnInternalError)
{
    const Testing::CScopedTaskOption threshold(TaskOptions::BarcodeInstanceClassifierThreshold, "1");
    EXPECT_THROW(MayContainBarcodes(*CTestPage(256, 128).GrayImage(), {0}), Korv::CInternalError);
    // Type 25 bypasses the criterion before the threshold is checked, so the bad value does no
    // harm here.
    EXPECT_TRUE(MayContainBarcodes(*CTestPage(256, 128).GrayImage(), {25}));
}

TEST_F(BarcodeSegmentatorTest, ANetworkIsReadOnceAndAMissingOrMisshapenOneIsNamed)
{
    // Matches a check exception that has the file name somewhere among its parameters, so that a
    // failure tells which model is at fault.
    const auto failsNaming = [](std::string_view fileName) {
        return testing::Throws<Korv::CCheckException>(
            testing::Property(&Korv::CCheckException::Params, testing::Contains(testing::HasSubstr(fileName))));
    };
    const CBarcodeSegmentationModel first(TBarcodeNetwork::Finder);
    // Deleting the file behind the manager's back shows that the second model comes from memory
    // and not from disk.
    std::filesystem::remove(std::filesystem::path(models.Path()) / FinderFile);
    EXPECT_NO_THROW(CBarcodeSegmentationModel(TBarcodeNetwork::Finder));

    // Forgets what was read.
    CClassifiersManager::GetObject().SetModelsFolder(models.Path());
    EXPECT_THAT([] { CBarcodeSegmentationModel(TBarcodeNetwork::Finder); }, failsNaming(FinderFile));

    // The finder must give the mask and seven classes a quarter of the input's size; the raw finder, any size of mask.
    // Both have one source and one sink.
    const auto image = CTestPage(128, 64).GrayImage();
    // Seven channels are the mask and only six classes, one short of what the finder must give.
    CLayerChain fewClasses("image");
    addCellMeans(fewClasses, std::vector<float>(7, 0.F), std::vector<float>(7, 0.F));
    models.Store(FinderFile, fewClasses.AddSink("segmentation"));
    EXPECT_THAT([&] { CBarcodeSegmentationModel(TBarcodeNetwork::Finder).Run(*image); }, failsNaming(FinderFile));
    // Pooling by 2 turns the 128 x 64 image into 64 x 32 cells where the finder must give 32 x 16.
    CLayerChain halfSize("image");
    halfSize.Add(Morlen::CPoolingLayer(Morlen::TPoolingKind::Mean, {2, 2, 2, 2})).AddScaling(1, 8, 1, 0);
    models.Store(FinderFile, halfSize.AddSink("segmentation"));
    EXPECT_THAT([&] { CBarcodeSegmentationModel(TBarcodeNetwork::Finder).Run(*image); }, failsNaming(FinderFile));
    // The chain still has the sink added above, named "segmentation" and not "mask", so the raw
    // finder is accepted whatever its sink is called.
    models.Store(RawFinderFile, halfSize);
    EXPECT_EQ(CBarcodeSegmentationModel(TBarcodeNetwork::RawFinder).Run(*image)->Size(), (Korv::CSize{64, 32}));
    models.Store(RawFinderFile, CLayerChain("image").AddSink("mask").AddSink("another"));
    // No image is run: the second sink is already refused when the model is made.
    EXPECT_THAT([] { CBarcodeSegmentationModel(TBarcodeNetwork::RawFinder); }, failsNaming(RawFinderFile));
}

TEST_F(BarcodeSegmentatorTest, OnlyPagesThatAskForItAndAreLongerThan4000PixelsAreSearchedTileByTile)
{
    // Without the launch criterion only the tiled pass needs the raw finder.
    std::filesystem::remove(std::filesystem::path(models.Path()) / RawFinderFile);
    // With the criterion on, the raw finder could be asked for in an untiled search too. With it
    // off, the absent file reveals the tiled pass: a search that throws and names it went tile by
    // tile.
    const Testing::CScopedTaskOption noCriterion(TaskOptions::UseFinderLaunchCriteria, "false");
    const auto detect = [](int width, int pageCode) {
        const auto images = Korv::MakeObject<CImageSet>(CTestPage(width, 300).BWImage());
        CBarcodeDetector detector({.ImageSet = images, .PageCodeA = pageCode}, TBarcodeDetectorMode::Classic);
        CBarcodeHypotheses found;
        detector.Detect({0}, found);
        return found;
    };
    // 4000 is the longest side still searched whole, and the next call shows that a longer page
    // stays whole too without the page code.
    EXPECT_NO_THROW(detect(4000, PageCodeA::TiledBarcodes));
    EXPECT_NO_THROW(detect(4001, PageCodeA::Default));
    EXPECT_THAT([&] { detect(4001, PageCodeA::TiledBarcodes); },
        testing::Throws<Korv::CCheckException>(
            testing::Property(&Korv::CCheckException::Params, testing::Contains(testing::HasSubstr(RawFinderFile)))));
}

TEST(BarcodeInputTest, PaperIsPlusOneInkMinusOneAndBeyondTheImageZero)
{
    CTestPage page(3, 2);
    page.Fill({0, 0, 1, 2});
    Morlen::IMathEngine& engine = CMathEngineOwner::GetMathEngine();
    // The blob is 3 rows of 4 cells for an image of 2 rows of 3, so one column on the right and
    // one row at the bottom lie beyond the image.
    const Morlen::CDnnBlobPtr blob = Morlen::CDnnBlob::Create2DImageBlob(engine, 1, 1, 3, 4, 1);
    FillBarcodeInputBlob(*page.GrayImage(), *blob);
    EXPECT_THAT(blob->GetBuffer(),
        testing::ElementsAre(testing::FloatEq(-1), testing::FloatEq(1), testing::FloatEq(1), 0, testing::FloatEq(-1),
            testing::FloatEq(1), testing::FloatEq(1), 0, 0, 0, 0, 0));
    // An image 5 wide does not fit a blob 4 wide and is refused, not cropped.
    EXPECT_THROW(FillBarcodeInputBlob(*CTestPage(5, 2).GrayImage(), *blob), Korv::CInternalError);

    // A single channel is a mask without classes.
    const Morlen::CDnnBlobPtr mask = Morlen::CDnnBlob::Create2DImageBlob(engine, 1, 1, 1, 2, 1);
    // The blob holds logits, and decoding applies the sigmoid: 0 becomes 0.5 and 2 about 0.88.
    std::ranges::copy(std::vector<float>{0, 2}, mask->GetBuffer().begin());
    const std::unique_ptr<CBarcodeSegmentation> segmentation = DecodeSegmentationBlob(*mask);
    EXPECT_EQ(segmentation->ClassCount(), 0);
    EXPECT_THAT(segmentation->MaskPlane(), testing::ElementsAre(0.5F, testing::FloatEq(sigmoid(2))));
}

} // namespace
} // namespace Pagora
