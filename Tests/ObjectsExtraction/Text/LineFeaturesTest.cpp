/*
 * Checks the numbers that describe a text line and the choice of the classifier that rates it.
 * Lines are made by hand, measured against a map of their neighbours, and compared with values
 * worked out from their rectangles. For the rating, scripted classifiers each answer with a number
 * of their own, so the quality that comes back tells which model was asked, or that none was.
 */
#include "ObjectsExtraction/Src/Text/LineFeatures.h"

#include "Platform/Objects/InMemoryXContent.h"
#include "Tests/ObjectsExtraction/Text/LineFixtures.h"
#include "Tests/Support/CallFrameTest.h"
#include "Tests/Support/ScriptedClassifiers.h"

namespace Pagora::Testing {
namespace {

using LineFeatures = CCallFrameTest;

void expectFeatures(
    const CLinesMap& candidates, const CLineFragment& line, const std::map<std::string, double>& expected)
{
    const CFeaturesSet all(CFeatureInfo::GetGroupKeys(LineFeaturesGroup));
    // The loop below looks only at the names a test lists, so this count is what notices a feature
    // added to the group or dropped from it.
    ASSERT_EQ(all.Size(), 14);
    const CObjectFeatures features = CLineFeaturesCalculator(candidates, line).FillFeaturesValues(all);
    for (const auto& [name, value] : expected)
        EXPECT_DOUBLE_EQ(features.GetValue("LineQualityFeatures." + name), value) << name;
}

TEST_F(LineFeatures, MeasureARasterLineInEitherOrientation)
{
    for (const TOrientation way : BothOrientations) {
        CLineFragmentsList lines;
        CLineFragment& line = AddLine(lines, {0, 1, 100, 40}, 512, way);
        line.AddWord(*MakeLetters({120, 2, 200, 36}, 512, way));
        line.AddWord(*MakeLetters({220, 10, 400, 40}, 512, way));
        line.UniteRect(Turned({0, 0, 400, 40}, way));
        AddLine(lines, {0, 30, 400, 70}, 512, way);
        AddLine(lines, {200, -30, 600, 10}, 512, way);
        // The rectangle is 400 by 40. The words start 1, 2 and 10 below its top and end 0, 4 and 0
        // above its bottom; the values named Mean are the middle ones, 2 and 0, not the averages.
        // Two gaps of 20 make 40 / 400 = 0.1. The neighbours cover 400 * 10 and 200 * 10 of its
        // 16000 pixels, 0.25 and 0.125.
        expectFeatures(CLinesMap(lines), line,
            {{"HasBaseLine", 0}, {"LineElongation", 10}, {"MaxUpperLineDifference", 10}, {"MeanUpperLineDifference", 2},
                {"MaxBaseLineDifference", 4}, {"MeanBaseLineDifference", 0}, {"RelativeSumSpacesWidth", 0.1},
                {"MaxParallelLinesOverlapArea", 0.25}, {"TotalParallelLinesOverlapArea", 0.375}, {"TextQuality", 0.5},
                {"XLettersCount", 0}});
    }
    // A line without words has nothing to measure edges or spaces by and reports -1 there, but 0
    // for its shape and overlaps.
    expectFeatures({}, CLineFragment(),
        {{"MaxBaseLineDifference", -1}, {"MeanUpperLineDifference", -1}, {"RelativeSumSpacesWidth", -1},
            {"LineElongation", 0}, {"MaxParallelLinesOverlapArea", 0}});
}

TEST_F(LineFeatures, TextWrittenAlongTheLineNeedsNoClassifier)
{
    CScriptedClassifiers classifiers;
    classifiers.Script(Models::Lines, CQuality(100));
    classifiers.Script(Models::CjkLines, CQuality(200));
    classifiers.Script(Models::CjkLinesWithXInfo, CQuality(300));
    const auto content = Korv::MakeObject<CInMemoryXPageContent>();
    CInMemoryXTextRun& run = content->AddTextRun(u"Total", {0, 0, 200, 40});

    const struct {
        TOrientation Orientation;
        TXRotation Rotation;
        int CharCount;
        CLineModelChoice Model;
        int Quality;
    } cases[] = {
        {TOrientation::Horizontal, TXRotation::None, 5, {}, 1024},
        {TOrientation::Vertical, TXRotation::Clockwise, 5, {}, 1024},
        {TOrientation::Horizontal, TXRotation::None, 1, {.IsOnlyXInfo = true}, 100},
        {TOrientation::Horizontal, TXRotation::Clockwise, 5, {.IsCjk = true}, 200},
        {TOrientation::Vertical, TXRotation::None, 5, {.IsOnlyXInfo = true, .IsCjk = true}, 300},
    };
    for (const auto& test : cases) {
        // The run is shared by the cases, so its rotation must be set before the word refers to
        // it.
        run.TextState.Rotation = test.Rotation;
        const auto word = MakeLetters({0, 0, 200, 40}, BestQuality, test.Orientation);
        EnsureXInfo(*word).Add(Korv::MakeObject<CXTextRunObjectInfo>(run, 0, test.CharCount));
        word->SetBaseLine(32);
        CLineFragmentsList lines;
        const CLineFragment& line = lines.AddLast(CreateLineFragmentNode(*word))->Object();
        // Five characters along the line give the best quality at once. A single character, or a
        // run turned against the line, goes to the model that the choice names.
        EXPECT_EQ(CLineFeaturesCalculator::CalculateLineQualities(test.Model, lines).Get(&line).Value(), test.Quality);
        expectFeatures({}, line, {{"XLettersCount", test.CharCount}, {"HasBaseLine", 1}, {"MaxBaseLineDifference", 0}});
    }
}

} // namespace
} // namespace Pagora::Testing
