/*
 * Checks what a session makes directly from images: raster components of either polarity, gradient
 * images and low-resolution gray images. The tests cover ownership after the session is gone,
 * appending to a container of the host, and the difference between input that gives null and input
 * that throws.
 */
#include "Platform/Korv/Archive.h"
#include "Tests/Support/ModuleTest.h"
#include "Tests/Support/TestPage.h"

namespace Pagora::Testing {
namespace {

using SessionImages = CModuleTest;

TEST_F(SessionImages, ComponentsOfEitherPolarityOutliveTheSession)
{
    CTestPage page(100, 60);
    // The single pixel at (5, 5) is not reported while the two-pixel mark is, so two components
    // are expected from three shapes. The frame encloses one hole, which is its loop count of 1.
    page.Fill({5, 5, 6, 6}).Fill({10, 5, 12, 6}).Frame({40, 20, 70, 50}, 4);
    const auto black = session->ExtractRasterComponents(page.BWImage(), false);
    // Inverting changes the page itself, so the black components have to be taken first.
    const auto white = session->ExtractRasterComponents(page.Invert(page.Rect()).BWImage(), true);
    session = nullptr;

    for (const auto& components : {black, white}) {
        ASSERT_EQ(components->Size(), 2);
        EXPECT_EQ(components->GetAt(0)->Rect(), CSRect(10, 5, 12, 6));
        EXPECT_EQ(components->GetAt(1)->Properties().LoopCount, 1);
        EXPECT_EQ(components->GetAt(1)->IsInverted(), components == white);
    }
}

TEST_F(SessionImages, ComponentsAreAppendedToTheHostsContainerWithTheirImage)
{
    CTestPage dots(6200, 9);
    // Dots of 3 x 3 at a pitch of 6: the last starts at 1024 * 6 = 6144 and ends at 6147, inside
    // the page. The rectangle queried below is the gap between the first two dots.
    dots.Dots({0, 3, 3, 6}, TOrientation::Horizontal, 6, 1025);
    const auto components = session->ExtractRasterComponents(dots.BWImage(), false);
    ASSERT_EQ(components->Size(), 1025);
    EXPECT_TRUE(components->GetNearbyRectObjects({3, 3, 6, 6}).empty());

    const CArt hook{"###", "#..", "#.."};
    const auto rleImage = Korv::MakeObject<CExtendedRleImage>();
    session->ExtractRasterComponents(ImageFromArt(hook), false, components, rleImage);
    ASSERT_EQ(components->Size(), 1026);
    // New components go behind those already there, so the hook has index 1025. Drawing it from
    // the run-length image shows that its pixels were stored along with it.
    const CRasterComponent* added = components->GetAt(1025);
    EXPECT_EQ(ToArt(*rleImage->CreateImage(added->Rect(), {added})), hook);

    EXPECT_THROW(session->ExtractRasterComponents(ImageFromArt(hook), false, nullptr, rleImage), Korv::CInternalError);
    EXPECT_THROW(
        session->ExtractRasterComponents(ImageFromArt(hook), false, components, nullptr), Korv::CInternalError);
    // The refused calls must leave the host's container as it was.
    EXPECT_EQ(components->Size(), 1026);
}

TEST_F(SessionImages, GradientImagesNeedAGrayPageOfSevenPixels)
{
    // A page too narrow by one pixel, or one in color, gives null and not an exception, so callers
    // have to test the result.
    EXPECT_EQ(session->ExtractGradientImages(CTestPage(6, 7).GrayImage()), nullptr);
    EXPECT_EQ(session->ExtractGradientImages(CTestPage(7, 7).ColorImage()), nullptr);

    const auto gradients = session->ExtractGradientImages(CTestPage(7, 7).GrayImage());
    EXPECT_EQ(gradients->GetVersion(), 1);
    EXPECT_TRUE(session->AreGradientImagesValid(gradients));
}

TEST_F(SessionImages, PageImagesBelongToTheHostAndOutliveTheEntryObject)
{
    const auto page = CTestPage(2480, 3508).Fill({600, 600, 1200, 900}).GrayImage();
    const auto gradients = session->ExtractGradientImages(page);
    const auto lowRes = session->ExtractLowResGrayImage(page);
    EXPECT_TRUE(session->IsLowResGrayImageValid(lowRes));
    // An image object that was created but never filled is a bad parameter, not merely an invalid
    // image for which the call returns false.
    EXPECT_THAT(
        [&] { session->IsLowResGrayImageValid(Korv::CreateObject<ILowResGrayImage>("Pagora.LowResGrayImage")); },
        RaisesBadParam("IsLowResGrayImageValid", 0));
    // Both entry objects are released before the images are duplicated and read, so the images may
    // depend on neither.
    session = nullptr;
    extraction = nullptr;

    EXPECT_TRUE(Korv::DuplicateObject(*gradients)->IsCompatibleWithImageSize({2480, 3508}));
    // The low-resolution page is a sixth of the original: 2480 / 6 = 413.3 and 3508 / 6 = 584.7,
    // rounded to 413 x 585.
    EXPECT_EQ(Korv::DuplicateObject(*lowRes)->GetImage()->GetInfo(), (Image::CImageInfo{413, 585, 50, 50}));
}

} // namespace
} // namespace Pagora::Testing
