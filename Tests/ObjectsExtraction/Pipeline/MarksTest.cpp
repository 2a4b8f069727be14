/*
 * Draws marks on a test page, runs the extraction and checks the type and place of the checkmarks
 * and anchors it reports.
 */
#include "Tests/ObjectsExtraction/Pipeline/PipelineTest.h"

namespace Pagora::Testing {
namespace {

using namespace ::testing;

class Marks : public CPipelineTest {
protected:
    CTestPage page{2480, 1600};
};

TEST_F(Marks, CheckboxesAreSquaresAndRounds)
{
    page.Text({400, 345}, "Paid in full", {.Points = 12});
    page.Frame({300, 300, 350, 350}, 3).Ring({300, 500, 350, 550}, 3);
    const auto result = Extract(page);
    const CCheckmarks& checkmarks = *result->GetCheckmarks();
    ASSERT_EQ(checkmarks.Size(), 2);
    EXPECT_EQ(checkmarks.GetAt(0)->Rect(), CSRect(300, 300, 350, 350));
    EXPECT_EQ(checkmarks.GetAt(0)->Type(), TCheckmarkType::Square);
    EXPECT_EQ(checkmarks.GetAt(1)->Rect(), CSRect(300, 500, 350, 550));
    EXPECT_EQ(checkmarks.GetAt(1)->Type(), TCheckmarkType::Round);
    // Asking again must give the very same object, not an equal one.
    EXPECT_EQ(result->GetCheckmarks(), &checkmarks);
}

TEST_F(Marks, AnchorsAreFoundInTheReducedFrame)
{
    // Two bars, 100 long and 14 thick, cross at (250, 250).
    page.Fill({200, 243, 300, 257}).Fill({243, 200, 257, 300});
    page.Fill({1000, 1000, 1060, 1060});
    params->SetFastMode(true);
    const auto result = Extract(page);
    // The rectangle checks below hold only at this level, where page coordinates are halved.
    ASSERT_EQ(result->GetReductionLevel(), 1);
    const CAnchors& anchors = *result->GetAnchors();
    ASSERT_EQ(anchors.Size(), 2);
    EXPECT_EQ(anchors.GetAt(0)->Type(), TAnchorType::Cross);
    EXPECT_EQ(anchors.GetAt(1)->Type(), TAnchorType::Filled);
    // Half of (1000, 1000, 1060, 1060), give or take the pixel that the extractor may measure.
    const CSRect filled = anchors.GetAt(1)->Rect();
    EXPECT_TRUE(CSRect(499, 499, 531, 531).Contains(filled)) << PrintToString(filled);
    // The outer bound alone would accept a far too small rectangle; both together keep each edge
    // within one pixel of 500 or 530.
    EXPECT_TRUE(filled.Contains(CSRect(501, 501, 529, 529))) << PrintToString(filled);
}

} // namespace
} // namespace Pagora::Testing
