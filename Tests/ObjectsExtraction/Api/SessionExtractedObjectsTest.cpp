/*
 * Checks that extracted and converted objects stay readable once the session that made them is
 * released. Each test draws a page, extracts it, drops the session and only then reads rectangles,
 * images and components, so a result that leaned on its session would fail here.
 */
#include "ObjectsExtraction/Inc/PlainPageImage.h"
#include "Tests/Support/ModuleTest.h"
#include "Tests/Support/TestPage.h"

namespace Pagora::Testing {
namespace {

using SessionExtractedObjects = CModuleTest;

TEST_F(SessionExtractedObjects, KindsOutliveTheCallsThatMadeThemAndTheSession)
{
    CTestPage page(2480, 1200);
    page.Fill({200, 200, 400, 300}).Frame({1000, 400, 1400, 800}, 6);
    params->SetFastMode(true);
    // The session is created again so that it starts from parameters with fast mode already on.
    session = extraction->CreateObjectsExtractionSession(params);
    const auto images = Korv::MakeObject<CImageSet>(page.BWImage());
    const Korv::CPtr<IExtractedObjects> result =
        session->ExtractObjects(Korv::MakeObject<CPlainPageImage>(images), nullptr, nullptr, 0);
    session = nullptr;

    const CRasterComponents* components = result->GetWorkingImageRasterComponents();
    const Image::IImage* working = result->GetWorkingImage();
    // In fast mode the page is halved: 300 dpi becomes 150, and 2480 x 1200 becomes 1240 x 600.
    // The component rectangles below are in these halved coordinates, so the block at (200, 200,
    // 400, 300) is expected at (100, 100, 200, 150).
    EXPECT_EQ(result->GetResolution(), 150);
    EXPECT_EQ(result->GetPageRect(), CSRect(0, 0, 1240, 600));
    EXPECT_EQ(Image::GetImageRect(*working), Korv::CRect(0, 0, 1240, 600));
    // The block and the frame, then the white around them and inside the frame.
    ASSERT_EQ(components->Size(), 4);
    EXPECT_EQ(components->GetAt(0)->Rect(), CSRect(100, 100, 200, 150));
    EXPECT_EQ(components->GetAt(1)->Rect(), CSRect(500, 200, 700, 400));
    EXPECT_FALSE(components->GetAt(1)->IsInverted());
    EXPECT_TRUE(components->GetAt(3)->IsInverted());
    // Asking again returns the same container, so a raw pointer taken earlier stays good while the
    // result is held.
    EXPECT_EQ(result->GetWorkingImageRasterComponents(), components);
    EXPECT_TRUE(result->GetFaces()->IsEmpty());
}

// A converted result keeps the session's parameters alive, as the extracted objects do, and outlives the session.
TEST_F(SessionExtractedObjects, ConvertedResultsKeepTheSessionsParametersAndOutliveTheSession)
{
    CTestPage page(600, 400);
    page.Fill({100, 100, 300, 150});
    const Korv::CPtr<IExtractedObjects> result = session->ExtractObjects(
        Korv::MakeObject<CPlainPageImage>(Korv::MakeObject<CImageSet>(page.BWImage())), nullptr, nullptr, 0);
    // The count is taken after the extraction, so it already includes what the extracted objects
    // hold, and the conversion must add exactly one. Both counts are read before the session is
    // released, which could change them.
    const int references = params->RefCount();
    const Korv::CPtr<IExtractedObjects> turned =
        session->CreateConvertedObjects(result, TOrientationConversion::Transpose);
    EXPECT_EQ(params->RefCount(), references + 1);
    session = nullptr;

    EXPECT_EQ(turned->GetPageRect(), CSRect(0, 0, 400, 600));
    ASSERT_GE(turned->GetRasterComponents()->Size(), 1);
    // Transposing swaps x and y: (100, 100, 300, 150) becomes (100, 100, 150, 300), just as the
    // 600 x 400 page becomes 400 x 600.
    EXPECT_EQ(turned->GetRasterComponents()->GetAt(0)->Rect(), CSRect(100, 100, 150, 300));
}

} // namespace
} // namespace Pagora::Testing
