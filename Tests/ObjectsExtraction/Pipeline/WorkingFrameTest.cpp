/*
 * Checks the frame in which extraction works: the resolution, reduction level, page rectangle and
 * working image that a result derives from its page. Each test sets params or images on the
 * fixture, makes a result and then queries it. The order of the queries counts, because values are
 * worked out on request: the errors tested here come from the getters, and GetPixelsPerTwoPoints
 * changes its answer once the resolution has been asked for.
 */
#include "Tests/ObjectsExtraction/Pipeline/PipelineTest.h"
#include "Toolset/Images/ImageFunctions.h"

namespace Pagora::Testing {
namespace {

using namespace ::testing;

class WorkingFrame : public CPipelineTest {};

// A page whose size is that of its gray image, which it has without a black-and-white form.
class CGrayOnlyPage : public CPlainPageImage {
public:
    using CPlainPageImage::CPlainPageImage;
    const Image::IImage* GetPageImage() override { return GetGrayImage(); }
};

struct CFrameCase {
    int Width;
    int Height;
    int Resolution;
    bool IsFast;
    TInfoProcessingMode Mode;
    int WorkingResolution;
    int ReductionLevel;
    CSRect PageRect;
};

TEST_F(WorkingFrame, HalvesLargeFinePagesUntilTheyAreCoarseEnough)
{
    using enum TInfoProcessingMode;
    // Each level halves the resolution and both sides: two levels take 600 to 150 and 5000 x 7000
    // to 1250 x 1750. A width of 2048 is halved where 2047 is not, and with OnlyXInfo even a large
    // page in fast mode stays as it is.
    const CFrameCase cases[] = {
        {5000, 7000, 600, false, RasterAndXInfo, 300, 1, {0, 0, 2500, 3500}},
        {5000, 7000, 600, true, RasterAndXInfo, 150, 2, {0, 0, 1250, 1750}},
        {2048, 1000, 600, false, RasterAndXInfo, 300, 1, {0, 0, 1024, 500}},
        {2047, 1000, 600, false, RasterAndXInfo, 600, 0, {0, 0, 2047, 1000}},
        {2480, 3508, 300, true, RasterAndXInfo, 150, 1, {0, 0, 1240, 1754}},
        {2480, 3508, 300, false, RasterAndXInfo, 300, 0, {0, 0, 2480, 3508}},
        // Exactly at the limit: no further halving.
        {4000, 4000, 800, false, OnlyRasterInfo, 400, 1, {0, 0, 2000, 2000}},
        {4000, 4000, 478, true, RasterAndXInfo, 239, 1, {0, 0, 2000, 2000}},
        {5000, 7000, 600, true, OnlyXInfo, 600, 0, {0, 0, 5000, 7000}},
    };
    for (const CFrameCase& page : cases) {
        // The params are shared by all the cases, so both settings are written anew before each
        // result is made from them.
        params->SetFastMode(page.IsFast);
        params->SetInfoProcessingMode(page.Mode);
        const auto result = Extract(CreateBWImage(page.Width, page.Height, page.Resolution));
        EXPECT_EQ(result->GetResolution(), page.WorkingResolution) << page.Width << " " << page.Resolution;
        EXPECT_EQ(result->GetReductionLevel(), page.ReductionLevel) << page.Width << " " << page.Resolution;
        EXPECT_EQ(result->GetPageRect(), page.PageRect) << page.Width << " " << page.Resolution;
    }
}

// A page that may be halved has its resolution halved too, which needs one to halve.
TEST_F(WorkingFrame, ALargePageWithoutAResolutionIsAnInternalError)
{
    // Making the result succeeds even with a resolution of 0; the error comes with the first query
    // that needs the frame.
    const auto result = Extract(CreateBWImage(2048, 100, 0));
    EXPECT_THROW(result->GetResolution(), Korv::CInternalError);
}

TEST_F(WorkingFrame, TwoPointsAreOnePixelUntilTheResolutionIsKnown)
{
    const auto result = Extract(CreateBWImage(1000, 1000, 300));
    // This has to be asked before GetResolution, which fixes the scale. Two points at 300 dpi are
    // 2 * 300 / 72 = 8.3 pixels, hence the 8 below.
    EXPECT_EQ(result->GetPixelsPerTwoPoints(), 1);
    EXPECT_EQ(result->GetResolution(), 300);
    EXPECT_EQ(result->GetPixelsPerTwoPoints(), 8);
}

TEST_F(WorkingFrame, TheWorkingImageIsWhiteOutsideTheRegion)
{
    CTestPage page(1200, 600);
    // The region ends at x = 600, so it holds the first square whole and nothing of the second,
    // which starts at 800.
    page.Fill({100, 100, 300, 300}).Fill({800, 100, 1000, 300});
    const auto region = MakeRegion({{0, 0, 600, 600}});
    const auto result = Extract(page, region);
    const Image::IImage& working = *result->GetWorkingImage();
    EXPECT_EQ(Image::GetImageRect(working), Korv::CRect(0, 0, 1200, 600));
    EXPECT_THAT(RectsIn(result->GetWorkingImageRasterComponents()), Contains(CSRect(100, 100, 300, 300)));
    EXPECT_THAT(RectsIn(result->GetWorkingImageRasterComponents()), Not(Contains(CSRect(800, 100, 1000, 300))));

    const Image::IImage& transposed = *result->GetTransposedWorkingImage();
    EXPECT_EQ(Image::GetImageRect(transposed), Korv::CRect(0, 0, 600, 1200));
}

TEST_F(WorkingFrame, AReducedPageHasItsObjectsAtHalfTheirCoordinates)
{
    CTestPage page(2480, 3508);
    page.Fill({200, 1000, 2200, 1008});
    params->SetFastMode(true);
    const auto result = Extract(page);
    EXPECT_EQ(result->GetReductionLevel(), 1);
    // One halving turns 200..2200 into 100..1100 and 1000..1008 into 500..504, so the bar of 8
    // pixels is 4 thick here.
    EXPECT_THAT(RectsIn(result->GetHorzBlackSeparators()), ElementsAre(CSRect(100, 500, 1100, 504)));
}

TEST_F(WorkingFrame, APageWithoutItsImagesIsAnInternalError)
{
    // Extract without an image works over whatever set is in the fixture, here one with no images
    // at all.
    images = Korv::MakeObject<CImageSet>();
    EXPECT_THROW(Extract()->GetResolution(), Korv::CInternalError);

    // A page image that the host has without a black-and-white form.
    images = Korv::MakeObject<CImageSet>();
    images->GrayImage = CTestPage(100, 100).GrayImage();
    const auto result = MakeExtractedObjects(*Korv::MakeObject<CGrayOnlyPage>(images), nullptr, nullptr, 0, *params);
    // The gray image is enough for the resolution, but the working image needs the black-and-white
    // form and fails without it.
    EXPECT_EQ(result->GetResolution(), 300);
    EXPECT_THROW(result->GetWorkingImage(), Korv::CInternalError);
}

} // namespace
} // namespace Pagora::Testing
