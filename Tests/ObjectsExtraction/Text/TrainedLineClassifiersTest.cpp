// The trained classifiers of lines as they are shipped: a long line of good words is kept, and the same line of words
// that are no text is not.
#include "ObjectsExtraction/Src/Text/LineFeatures.h"

#include "Tests/ObjectsExtraction/Text/LineFixtures.h"
#include "Tests/Support/CallFrameTest.h"

namespace Pagora::Testing {
namespace {

using TrainedLineClassifiers = CCallFrameTest;

// Below it the lines filter drops a line.
constexpr int KeptQuality = 269;

TEST_F(TrainedLineClassifiers, KeepLinesOfTextAndDropLinesOfNoText)
{
    for (const CLineModelChoice model :
        {CLineModelChoice{}, CLineModelChoice{.IsCjk = true}, CLineModelChoice{.IsOnlyXInfo = true, .IsCjk = true}}) {
        SCOPED_TRACE(std::string(model.IsCjk ? "CJK" : "NonCJK") + (model.IsOnlyXInfo ? ".XInfo" : ""));
        CLineFragmentsList lines;
        const CLineFragment& text = AddLine(lines, {100, 100, 1300, 140}, BestQuality);
        const CLineFragment& noText = AddLine(lines, {100, 600, 1300, 640}, WorstQuality);
        const CLineQualities qualities = CLineFeaturesCalculator::CalculateLineQualities(model, lines);
        EXPECT_GE(qualities.Get(&text).Value(), KeptQuality);
        EXPECT_LT(qualities.Get(&noText).Value(), KeptQuality);
    }
}

} // namespace
} // namespace Pagora::Testing
