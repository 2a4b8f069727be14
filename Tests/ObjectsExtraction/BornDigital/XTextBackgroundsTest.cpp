#include "ObjectsExtraction/Src/BornDigital/XTextBackgrounds.h"

#include "Tests/ObjectsExtraction/BornDigital/XContentTest.h"

namespace Pagora::Testing {
namespace {

class CXTextBackgroundsTest : public CXContentTest {
protected:
    static constexpr uint32_t White = 0x00FFFFFF;

    CInMemoryXTextRun& addWhiteText(int drawingOrder)
    {
        CInMemoryXTextRun& run = content->AddTextRun(u"Total", {300, 500, 450, 540});
        run.Paint->FillColor = {.Value = White};
        run.DrawingOrder = drawingOrder;
        return run;
    }

    bool isLightOnDark(const IXTextRun& run)
    {
        return CXTextBackgrounds(Context(TXMode::Strict)).IsLightOnDark(run, CSRect(300, 500, 450, 540));
    }
};

TEST_F(CXTextBackgroundsTest, WhiteTextIsLightOnABlackFillDrawnBeforeIt)
{
    content->AddRectangle({200, 400, 600, 600}, {.FilledNonZero = true}).DrawingOrder = 1;
    EXPECT_TRUE(isLightOnDark(addWhiteText(2)));
    EXPECT_FALSE(isLightOnDark(addWhiteText(0)));
}

TEST_F(CXTextBackgroundsTest, AShapeWithoutPaintIsNoBackground)
{
    content->AddRectangle({200, 400, 600, 600}, {.FilledNonZero = true}).DrawingOrder = 1;
    // Drawn later than the black fill, it would be the background if it had a paint.
    CInMemoryXVectorObject& unpainted = content->AddRectangle({250, 450, 550, 550}, {.FilledNonZero = true});
    unpainted.Paint = nullptr;
    unpainted.DrawingOrder = 2;
    const IXTextRun& run = addWhiteText(3);
    EXPECT_TRUE(isLightOnDark(run));
}

} // namespace
} // namespace Pagora::Testing
