#include "Tests/Support/ModuleTest.h"
#include "Tests/Support/TestPage.h"

namespace Pagora::Testing {
namespace {

class SessionImagePreprocessing : public CModuleTest {
protected:
    Korv::CPtr<IImagePreprocessingObjectsExtractionParams> preprocessingParams =
        extraction->CreateImagePreprocessingObjectsExtractionParams();
    Korv::CPtr<Image::IImage> page = makePage();

    static Korv::CPtr<Image::IImage> makePage()
    {
        CTestPage drawn(1200, 600);
        drawn.Text({100, 200}, "Sign on the dotted line");
        return drawn.BWImage();
    }
};

// The page alone is wrapped with its photo flag, which decides where it is taken to come from.
TEST_F(SessionImagePreprocessing, APageAloneIsAScanOrAPhoto)
{
    for (const bool isPhoto : {false, true}) {
        const auto result =
            session->ExtractImagePreprocessingObjects(page, isPhoto, nullptr, nullptr, preprocessingParams);
        EXPECT_EQ(result->GetSourceProperty6(), isPhoto);
        EXPECT_FALSE(result->GetSourceProperty7());
        EXPECT_EQ(result->GetSourceProperty8(), isPhoto ? PageCodeB::Photo : PageCodeB::Scan);
        EXPECT_EQ(result->GetColorImage(), nullptr);
        EXPECT_EQ(result->GetGrayImage(), nullptr);
        EXPECT_EQ(result->GetBlackWhiteImage(), page.Get());
        EXPECT_EQ(result->GetTextureRegions()->GetCount(), 0);
    }
}

// The result keeps what it stored when the session and the parameters are gone.
TEST_F(SessionImagePreprocessing, TheResultOutlivesItsSession)
{
    const auto images = Korv::MakeObject<CImageSet>(page);
    auto result = session->ExtractImagePreprocessingObjects(images, nullptr, nullptr, preprocessingParams);
    session = nullptr;
    preprocessingParams = nullptr;
    EXPECT_EQ(result->GetPorousTextRegions()->GetCount(), 0);
    EXPECT_EQ(result->GetBlackWhiteImage(), page.Get());
    EXPECT_EQ(result->GetSkewAngle(), 0);
}

} // namespace
} // namespace Pagora::Testing
