/*
 * Checks barcode detection from the page image to the finished barcodes, in a classic mode that
 * works on the image alone and a neural mode that reads the output of a detection head. Detection
 * yields hypotheses with a region, an angle and possible types; a separate step turns them into
 * barcodes limited to the requested types. The neural tests paint a head output by hand, so no
 * network runs and the thresholds can be met exactly. Further tests cover image preparation,
 * duplicates and the query that combines both sources.
 */
#include "ObjectsExtraction/Barcodes/BarcodeDetector.h"
#include "ObjectsExtraction/Barcodes/BarcodeImages.h"
#include "ObjectsExtraction/Barcodes/BarcodeQuery.h"

#include "ObjectsExtraction/Inc/PlainPageImage.h"
#include "ObjectsExtraction/Src/Model/CallFrame.h"
#include "ObjectsExtraction/Src/Neural/ObjectDetectionHeads.h"
#include "ObjectsExtraction/Src/Neural/ObjectsDetectionContext.h"
#include "Platform/Image/Pixels.h"
#include "Tests/Support/CallFrameTest.h"
#include "Tests/Support/ScopedSettings.h"
#include "Tests/Support/TestPage.h"
#include "Toolset/Images/Converters.h"
#include "Toolset/Images/Regions.h"

#include <gtest/gtest.h>

namespace Pagora {
namespace {

using Korv::CRect;
using Testing::CTestPage;

// An A4 sheet at 300 dpi, in pixels.
constexpr int A4Width = 2480;
constexpr int A4Height = 3508;
const CBarcodeTypeSet EveryType = AllBarcodeTypes | AdditionalBarcodeTypes;

// Both images come from the same drawing and so agree in size, which the detector insists on. A
// null rectangle stands for the whole page.
CBarcodePageData makePageData(const CTestPage& page, Korv::CRect pageRect = {})
{
    const auto images = Korv::MakeObject<CImageSet>(page.BWImage());
    images->GrayImage = page.GrayImage();
    return {.ImageSet = images, .PageRect = pageRect.IsNull() ? CRect(page.Rect().ToRect()) : pageRect};
}

// Returns the raw hypotheses of the classic mode. A new detector is made for each call, so nothing
// carries over between two searches in one test.
CBarcodeHypotheses detect(const CTestPage& page, const CBarcodeTypeSet& types)
{
    CBarcodeDetector detector(makePageData(page), TBarcodeDetectorMode::Classic);
    CBarcodeHypotheses found;
    detector.Detect(types, found);
    return found;
}

// Detection runs as in a call of the module, which keeps its barcodes on the result heap.
class BarcodeDetectorTest : public Testing::CCallFrameTest {};

TEST_F(BarcodeDetectorTest, ALinearCodeOnAPageIsFoundWhereItLies)
{
    CTestPage page(A4Width, A4Height);
    const CRect code{900, 1500, 1500, 1700};
    page.LinearBarcode(CSRect(code), 5);
    page.Text({300, 500}, "Delivery note 4711, to be kept with the goods");

    const CBarcodeHypotheses found = detect(page, EveryType);
    // The barcodes are created while this switch is in force, and it lasts to the end of the test,
    // so it covers the second conversion as well.
    const CResultHeapSwitcher resultHeap;
    const Korv::CPtr<CBarcodes> barcodes = CBarcodeDetector::CreateBarcodes(found, EveryType);
    ASSERT_EQ(barcodes->Size(), 1);
    const CBarcode& barcode = *barcodes->GetAt(0);
    // The found rectangle may be larger than the code but must not cut into it.
    EXPECT_TRUE(barcode.Rect().ToRect().Contains(code)) << ::testing::PrintToString(barcode.Rect().ToRect());
    EXPECT_NEAR(barcode.Angle(), 0, 3);
    EXPECT_EQ(barcode.ClassRanking()[0], 0);
    EXPECT_TRUE(barcode.Types().Intersects(CBarcodeTypeSet{0, 1, 2}));

    // A matrix code is not what the classes say.
    EXPECT_EQ(CBarcodeDetector::CreateBarcodes(detect(page, {15}), {15})->Size(), 0);
}

TEST_F(BarcodeDetectorTest, FourBarsOfTwoWidthsAreAFourBarCodeWhenOneIsAskedFor)
{
    CTestPage page(A4Width, A4Height);
    // The bars are 60, 24, 24 and 60 pixels wide with gaps of 24, so there are just two widths.
    page.Fill({1000, 1200, 1060, 2100}).Fill({1084, 1200, 1108, 2100}).Fill({1132, 1200, 1156, 2100});
    page.Fill({1180, 1200, 1240, 2100});
    const CBarcodeHypotheses found = detect(page, EveryType);
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found[0].Types, FourBarTypes);
    // With the four-bar types taken out of the request, the same bars must be given other types.
    EXPECT_NE(detect(page, EveryType - FourBarTypes)[0].Types, FourBarTypes);
}

TEST_F(BarcodeDetectorTest, BlankAndTextPagesHaveNoBarcodes)
{
    CTestPage blank(A4Width, A4Height);
    EXPECT_TRUE(detect(blank, EveryType).empty());

    CTestPage text(A4Width, A4Height);
    // The forty rows start between 400 and 400 + 70 * 39 = 3130, so all of them are on the page.
    for (int line = 0; line < 40; ++line)
        text.Text({250, 400 + 70 * line}, "The quick brown fox jumps over the lazy dog, 1234567890 times.");
    EXPECT_TRUE(detect(text, EveryType).empty());

    // Without the launch criterion the finder runs, and still finds nothing.
    const Testing::CScopedTaskOption launch(TaskOptions::UseFinderLaunchCriteria, "false");
    EXPECT_TRUE(detect(blank, EveryType).empty());
}

TEST_F(BarcodeDetectorTest, APageOfOnlyABlackAndWhiteOrOnlyAGrayImageIsSearched)
{
    CTestPage page(1200, 800);
    const auto bwOnly = Korv::MakeObject<CImageSet>(page.BWImage());
    // Either image alone is enough to construct the detector. With neither, or with two images of
    // different size, construction throws.
    EXPECT_NO_THROW(CBarcodeDetector({.ImageSet = bwOnly}, TBarcodeDetectorMode::Classic));
    const auto grayOnly = Korv::MakeObject<CImageSet>();
    grayOnly->GrayImage = page.GrayImage();
    EXPECT_NO_THROW(CBarcodeDetector({.ImageSet = grayOnly}, TBarcodeDetectorMode::Classic));
    EXPECT_THROW(CBarcodeDetector({.ImageSet = Korv::MakeObject<CImageSet>()}, TBarcodeDetectorMode::Classic),
        Korv::CInternalError);

    const auto mismatched = Korv::MakeObject<CImageSet>(page.BWImage());
    // A single extra row in the gray image is enough for a mismatch.
    mismatched->GrayImage = CTestPage(1200, 801).GrayImage();
    EXPECT_THROW(CBarcodeDetector({.ImageSet = mismatched}, TBarcodeDetectorMode::Classic), Korv::CInternalError);
}

TEST(BarcodeImagesTest, ABlackAndWhitePageIsFittedFromItsGrayConversionAsTheNetworkLearntIt)
{
    // Halved into 1024 x 512: the column pairs that the block half covers come out mid-gray, as a black-and-white
    // stretch, which is black from one half, would never give.
    CTestPage page(2048, 1024);
    // The odd edges are deliberate for the halving: the block starts at 101 and ends before 301,
    // so each edge falls in the middle of a pair of columns.
    page.Fill({101, 0, 301, 1024});
    CBarcodeImages images(*Korv::MakeObject<CImageSet>(page.BWImage()));
    const Image::IImage& gray = images.GrayImage();
    ASSERT_EQ(gray.GetColorType(), Image::TColorType::Gray);
    EXPECT_EQ(gray.GetBytePixels().Line(7)[100], Image::WhiteColor.Gray);
    EXPECT_EQ(gray.GetBytePixels().Line(7)[101], Image::BlackColor.Gray);

    // The image is fitted here, so this has to run before the prepared image is read.
    images.Prepare(false);
    const Image::IImage& prepared = images.PreparedImage();
    ASSERT_EQ(prepared.GetColorType(), Image::TColorType::Gray);
    ASSERT_EQ(Image::GetImageSize(prepared), Korv::CSize(1024, 512));
    const std::span<const uint8_t> line = prepared.GetBytePixels().Line(300);
    // Blank paper is 0 and ink 255 in the prepared image. Column 50 comes from source columns 100
    // (white) and 101 (black), and their mean of 127.5 is rounded to 128. Column 150 does the same
    // with 300 and 301.
    EXPECT_EQ(line[49], 0);
    EXPECT_EQ(line[50], 128);
    EXPECT_EQ(line[51], 255);
    EXPECT_EQ(line[149], 255);
    EXPECT_EQ(line[150], 128);
    EXPECT_EQ(line[151], 0);
}

// A barcodes head output at a quarter of a page of 800 x 600, with a soft blob of a chosen class plane.
class HeadBarcodeDetectorTest : public testing::Test {
protected:
    CTestPage page{800, 600};
    CObjectDetectionHeadsResults heads;
    CObjectsDetectionContext context;

    void SetUp() override
    {
        auto& slot = heads.GetSlot(TObjectDetectionHeadType::Barcodes);
        slot = std::make_unique<CHeadOutput>();
        // Plane 0 tells how sure the head is of a barcode at a pixel, and the other seven are
        // class planes, which is why the painting below adds one to the class plane.
        slot->Tensor = CDnnTensor(200, 150, 8);
        // Everything outside a painted blob has to count as no barcode.
        std::ranges::fill(slot->Tensor.View().Buffer(), 0.F);
        // Four page pixels go to one output pixel in each direction. The context's own converter
        // below maps the page to itself.
        slot->Converter = CreateSizeScalingCoordinatesConverter({800, 600}, {200, 150});
        slot->Region = CreateRegionFromRect({0, 0, 200, 150});
        context.RegionRects = {{0, 0, 800, 600}};
        context.Converter = CreateSizeScalingCoordinatesConverter({800, 600}, {800, 600});
    }

    // A blob of the output, sure from 10 pixels inside its rectangle, with soft edges: by default it is sure over
    // (50, 40) to (110, 70).
    void paintBlob(int classPlane, const CRect& rect = {40, 30, 120, 80})
    {
        const CVolumeView<float> planes = heads.GetSlot(TObjectDetectionHeadType::Barcodes)->Tensor.View();
        for (int y = rect.Top; y < rect.Bottom; ++y) {
            for (int x = rect.Left; x < rect.Right; ++x) {
                // The distance to the nearest edge makes the soft border: an outermost pixel gets
                // 0.1, the next 0.2, and from the tenth pixel inwards the value is 1. The class
                // plane has no such slope and is 1 over the whole rectangle.
                const int depth = std::min({x - rect.Left, rect.Right - 1 - x, y - rect.Top, rect.Bottom - 1 - y});
                planes(x, y, 0) = std::min(1.F, static_cast<float>(depth + 1) / 10);
                planes(x, y, 1 + classPlane) = 1;
            }
        }
    }

    // Runs the neural mode on the painted output. The page images are drawn anew in each call, so
    // ink added or erased between two calls is seen.
    CBarcodeHypotheses detect()
    {
        CBarcodePageData data = makePageData(page);
        data.Context = &context;
        data.HeadsResults = &heads;
        CBarcodeDetector detector(data, TBarcodeDetectorMode::Neural);
        CBarcodeHypotheses found;
        detector.Detect(EveryType, found);
        return found;
    }
};

TEST_F(HeadBarcodeDetectorTest, AMatrixCodeOfTheHeadIsMappedToThePage)
{
    // The ink lies under the blob, whose rectangle covers (160, 120, 480, 320) on the page. The
    // region found must hold all the ink and yet stay within that rectangle.
    page.Fill({180, 140, 420, 260});
    // The second class plane is class 2, a matrix code.
    paintBlob(1);
    const CBarcodeHypotheses found = detect();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].ClassRanking[0], 2);
    EXPECT_EQ(found[0].Types, MatrixClassTypes);
    const CRect bounds = found[0].Region->GetBoundingRect();
    EXPECT_TRUE(bounds.Contains({180, 140, 420, 260})) << ::testing::PrintToString(bounds);
    // Four page pixels to one of the head's.
    EXPECT_TRUE(CRect(160, 120, 480, 320).Contains(bounds)) << ::testing::PrintToString(bounds);
}

TEST_F(HeadBarcodeDetectorTest, AHypothesisOverMostOfTheOutputStandsForTheWholePage)
{
    page.Fill({100, 100, 700, 500});
    // The blob covers 180 x 130 = 23400 of the 30000 output pixels, or 78 percent. The region then
    // becomes the full page, margins included, and is no longer tied to the blob or the ink.
    paintBlob(1, {10, 10, 190, 140});
    const CBarcodeHypotheses found = detect();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].Region->GetBoundingRect(), CRect(0, 0, 800, 600));
    EXPECT_EQ(found[0].Region->GetArea(), 800 * 600);
}

TEST_F(HeadBarcodeDetectorTest, ABlobOverBlankPaperIsNoBarcode)
{
    // The head is as sure here as in the matrix code test, but without ink on the page its find is
    // dropped.
    paintBlob(1);
    EXPECT_TRUE(detect().empty());
}

TEST_F(HeadBarcodeDetectorTest, AHypothesisNeedsMoreThanSixtyBlackPixelsOfThePage)
{
    paintBlob(1);
    for (const auto& [inkPixels, count] : {std::pair{60, 0u}, std::pair{61, 1u}}) {
        // The ink is a row one pixel high, so its width is its pixel count. It lies where the blob
        // is sure, and the page is erased first so that the two rounds do not add up.
        page.Erase(page.Rect()).Fill({270, 200, 270 + inkPixels, 201});
        EXPECT_EQ(detect().size(), count) << inkPixels;
    }
}

TEST_F(HeadBarcodeDetectorTest, LinearCodesOfTheHeadAreLeftToTheFinder)
{
    page.Fill({180, 140, 420, 260});
    // Page and blob are those of the matrix code test; only the class plane differs, so it alone
    // decides that nothing is reported.
    paintBlob(0);
    EXPECT_TRUE(detect().empty());
}

TEST_F(HeadBarcodeDetectorTest, AQueryAddsTheHeadsFindsOnlyWhenAskedAndThePageHasRegions)
{
    page.Fill({180, 140, 420, 260});
    paintBlob(1);
    CBarcodePageData data = makePageData(page);
    data.Context = &context;
    int headRuns = 0;
    // The query gets the head output through this callback and not through the page data, so the
    // counter shows whether the heads were asked for at all.
    const auto ensureHeads = [&]() -> const CObjectDetectionHeadsResults& {
        ++headRuns;
        return heads;
    };
    // The finder sees a black box, which is no barcode.
    EXPECT_TRUE(DetectPageBarcodes(data, EveryType, false, ensureHeads).empty());
    EXPECT_EQ(headRuns, 0);
    EXPECT_EQ(DetectPageBarcodes(data, EveryType, true, ensureHeads).size(), 1u);
    EXPECT_EQ(headRuns, 1);

    // Without region rectangles the query must not even ask for the heads, so the count stays at 1
    // although they are requested.
    context.RegionRects.clear();
    EXPECT_TRUE(DetectPageBarcodes(data, EveryType, true, ensureHeads).empty());
    EXPECT_EQ(headRuns, 1);
}

TEST(BarcodeDuplicatesTest, AHypothesisThatSharesNineTenthsWithAKeptOneIsADuplicate)
{
    const auto hypothesis = [](const CRect& rect) { return CBarcodeHypothesis{.Region = CreateRegionFromRect(rect)}; };
    CBarcodeHypotheses kept{hypothesis({0, 0, 100, 100})};
    // 2 x 9000 / 20000 is exactly 0.9, above the single-precision 0.9; 8000 gives 0.8.
    const CBarcodeHypotheses source{hypothesis({0, 10, 100, 110}), hypothesis({0, 20, 100, 120}),
        hypothesis({0, 21, 100, 121}), hypothesis({500, 0, 600, 100})};
    // The source is compared only with what was kept before the call. The boxes at 20 and 21
    // overlap by 9900 pixels, a share of 0.99, and yet both are added, because each shares only
    // 0.8 or less with the box at 0.
    CBarcodeDetector::AddNonDuplicateHypotheses(source, kept);
    std::vector<CRect> bounds;
    for (const CBarcodeHypothesis& each : kept)
        bounds.push_back(each.Region->GetBoundingRect());
    EXPECT_EQ(bounds, (std::vector<CRect>{{0, 0, 100, 100}, {0, 20, 100, 120}, {0, 21, 100, 121}, {500, 0, 600, 100}}));
}

TEST(BarcodeDuplicatesTest, BarcodesHaveTheRequestedTypesOfTheirHypotheses)
{
    const CBarcodeHypotheses hypotheses{
        {.Region = CreateRegionFromRect({10, 20, 110, 70}), .Angle = -12, .Types = {2, 3, 14}},
        {.Region = CreateRegionFromRect({0, 0, 5, 5}), .Types = {15}},
    };
    // The first hypothesis keeps the types it has in common with the request: 3 and 14 out of 2, 3
    // and 14. The second has only 15, which was not asked for, so it gives no barcode.
    const Korv::CPtr<CBarcodes> barcodes = CBarcodeDetector::CreateBarcodes(hypotheses, {3, 14, 20});
    ASSERT_EQ(barcodes->Size(), 1);
    EXPECT_EQ(barcodes->GetAt(0)->Types(), (CBarcodeTypeSet{3, 14}));
    EXPECT_EQ(barcodes->GetAt(0)->Angle(), -12);
    EXPECT_EQ(barcodes->GetAt(0)->Rect(), (CSRect{10, 20, 110, 70}));
    // The hypothesis was given no class ranking, so its barcode has the default one.
    EXPECT_EQ(barcodes->GetAt(0)->ClassRanking(), DefaultClassRanking);
}

} // namespace
} // namespace Pagora
