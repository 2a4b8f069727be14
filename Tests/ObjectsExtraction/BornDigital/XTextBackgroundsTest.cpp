#include "ObjectsExtraction/Src/BornDigital/XTextBackgrounds.h"

#include "Tests/ObjectsExtraction/BornDigital/XContentTest.h"

#include <limits>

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
    // Drawn at the same point, the shape is taken as the one beneath.
    EXPECT_TRUE(isLightOnDark(addWhiteText(1)));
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

// A stroke is a background when it is as wide as its rectangle's shorter side, to within a unit, whatever numbers the
// host gives for the width and the rectangle.
TEST_F(CXTextBackgroundsTest, AStrokeAsWideAsItsRectangleIsABackground)
{
    constexpr int64_t Largest = std::numeric_limits<int64_t>::max();
    constexpr int Far = std::numeric_limits<int>::max();
    const Korv::CRect box(200, 400, 600, 600);
    CInMemoryXVectorObject& stroke = content->AddRectangle(box, {.Stroked = true});
    const IXTextRun& run = addWhiteText(1);
    struct CCase {
        Korv::CRect Rect;
        Korv::rational Width;
        bool IsBackground;
    };
    for (const auto& [rect, width, isBackground] : {CCase{box, 199, true}, CCase{box, {401, 2}, true},
             CCase{box, {403, 2}, false}, CCase{box, Largest, false}, CCase{box, -Largest, false},
             CCase{box, {1, Largest}, false}, CCase{{-Far - 1, 400, Far, 600}, 200, true}}) {
        stroke.Rect = rect;
        stroke.Paint->LineWidth = width;
        EXPECT_EQ(isLightOnDark(run), isBackground) << width.ToDouble() << " " << rect.Left;
    }
}

} // namespace
} // namespace Pagora::Testing
