/*
 * Checks that a copy of gradient images equals its source in content and shares no image or data
 * object with it. The source is built from a page with one black box, copied, and compared first
 * by its overall values and then direction by direction. Strokes are flattened into plain rows of
 * numbers, so that two images held in different objects can be compared by value.
 */
#include "ObjectsExtraction/Src/Pipeline/GradientImagesCopy.h"

#include "ObjectsExtraction/Src/Model/CallFrame.h"
#include "ObjectsExtraction/Src/Model/ModuleMemory.h"
#include "ObjectsExtraction/Src/Raster/GradientImages.h"
#include "Platform/Image/ImageLines.h"
#include "Tests/Support/TestPage.h"

#include <gmock/gmock.h>

namespace Pagora::Testing {
namespace {

// Row, start, end and strength of every stroke.
std::vector<std::array<int, 4>> strokesOf(const CGradientRleImage& gradient)
{
    std::vector<std::array<int, 4>> strokes;
    const Image::CRleImageReader reader(*gradient.GetImage());
    for (int y = 0; y < reader.Height(); ++y) {
        const CRleLine line = reader.Line(y);
        const auto records = gradient.GetData()->GetLine(y);
        // The row of data is as long as the line has words, while the loop reads one record for
        // each stroke, from the start of the row.
        EXPECT_EQ(std::ssize(records), line.WordCount());
        for (int i = 0; i < line.StrokeCount(); ++i)
            strokes.push_back({y, line[i].Start, line[i].End, records[i].Strength});
    }
    return strokes;
}

TEST(GradientImagesCopy, HasTheSourcesStrokesAndStrengthsInObjectsOfItsOwn)
{
    // Declared first and so destroyed last, after the images and the frame below.
    CModuleMemory memory;
    CTestPage page(400, 300);
    // A box away from the borders has edges in both directions, so neither gradient image is
    // empty.
    page.Fill({100, 100, 300, 200});
    const CApiCallFrame frame;
    const Korv::CPtr<const IGradientImages> source = BuildGradientRleImages(*page.GrayImage());
    ASSERT_NE(source, nullptr);
    const Korv::CPtr<const IGradientImages> copy = CopyGradientImages(*source);

    EXPECT_EQ(copy->GetVersion(), source->GetVersion());
    EXPECT_EQ(copy->GetLowStrength(), source->GetLowStrength());
    EXPECT_EQ(copy->GetTypicalStrength(), source->GetTypicalStrength());
    const std::pair<const CGradientRleImage*, const CGradientRleImage*> pairs[] = {
        {source->GetHorizontalGradientImage(), copy->GetHorizontalGradientImage()},
        {source->GetVerticalGradientImage(), copy->GetVerticalGradientImage()}};
    for (const auto& [original, copied] : pairs) {
        ASSERT_NE(copied, nullptr);
        EXPECT_NE(copied, original);
        EXPECT_NE(copied->GetImage(), original->GetImage());
        EXPECT_NE(copied->GetData(), original->GetData());
        EXPECT_EQ(copied->GetImage()->GetInfo(), original->GetImage()->GetInfo());
        // Two empty images would also compare equal, so the source must have strokes for the next
        // check to mean anything.
        EXPECT_THAT(strokesOf(*original), testing::Not(testing::IsEmpty()));
        EXPECT_EQ(strokesOf(*copied), strokesOf(*original));
    }
}

} // namespace
} // namespace Pagora::Testing
