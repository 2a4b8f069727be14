/*
 * Checks white separators between two columns of text, for both text orientations at once and from
 * words as well as from lines. The helper lays out the same columns for either orientation, and an
 * obstacle across the gap must cut the separator short.
 */
#include "Platform/Objects/Containers.h"
#include "Tests/Support/ModuleTest.h"
#include "Tests/Support/Printers.h"

namespace Pagora::Testing {
namespace {

using SessionWhiteSeparators = CModuleTest;

// Two columns of ten lines, each of one word.
void addColumns(TOrientation orientation, CWordFragments& words, CLineFragments& lines)
{
    // Tops run from 100 to 505 in steps of 45, which gives ten lines, the last ending at 535. The
    // gap between the columns is from 1400 to 1550.
    for (int top = 100; top < 550; top += 45) {
        for (const int left : {1100, 1550}) {
            // The ranges are given along and across the text, so vertical text gets the same
            // layout with x and y exchanged.
            const CSRect rect = CSRect::FromRanges(orientation, {left, left + 300}, {top, top + 30});
            const auto word = Korv::MakeObject<CWordFragment>(rect, orientation);
            word->SetTextQuality(BestQuality);
            word->SetPunctuationQuality(WorstQuality);
            const auto line = Korv::MakeObject<CLineFragment>(rect, orientation);
            line->AddWord(*word);
            words.Add(word);
            lines.Add(line);
        }
    }
}

TEST_F(SessionWhiteSeparators, ThoseOfVerticalTextComeFirstAndObstaclesEndThem)
{
    CWordFragments words;
    CLineFragments lines;
    for (const TOrientation orientation : BothOrientations)
        addColumns(orientation, words, lines);
    // The rule crosses the full width of the gap at 495, before the columns end.
    const CRectangularObject rule({1400, 495, 1550, 498});
    const CRectangularObject* const obstacles[] = {&rule};
    const auto whiteParams = extraction->CreateWhiteSeparatorsExtractionParams();

    for (const auto& found : {session->ExtractWhiteSeparators(words.GetObjects(), obstacles, 300, whiteParams),
             session->ExtractWhiteSeparators(lines.GetObjects(), obstacles, 300, whiteParams)}) {
        ASSERT_EQ(found->Size(), 2);
        EXPECT_FALSE(found->GetAt(0)->IsVertical());
        // The separator stops at 490, five pixels short of the rule, and no second one is reported
        // below it.
        EXPECT_EQ(found->GetAt(1)->Rect(), CSRect(1400, 100, 1550, 490));
    }
}

} // namespace
} // namespace Pagora::Testing
