#include "ObjectsExtraction/Src/Text/TextPropertiesCalculator.h"

#include "Tests/Support/CallFrameTest.h"
#include "Tests/Support/TestObjects.h"

namespace Pagora::Testing {
namespace {

using enum TOrientation;

// Rows of six words of 80 by 30 pixels.
Korv::CPtr<CWordFragments> paragraph(int rows, int pitch, int gap, TOrientation orientation = Horizontal)
{
    std::vector<CSRect> rects;
    for (int row = 0; row < rows; ++row) {
        for (int start = 0; start < 6 * (80 + gap); start += 80 + gap)
            rects.push_back(CSRect::FromRanges(orientation, {start, start + 80}, {row * pitch, row * pitch + 30}));
    }
    return MakeWords(rects, BestQuality, orientation);
}

class CTextPropertiesCalculatorTest : public CCallFrameTest {
protected:
    const CTextPropertiesCalculator latin{300, TTextGraphicsType::Latin, false};
};

TEST_F(CTextPropertiesCalculatorTest, MeasuresAParagraphOfEitherOrientation)
{
    for (const TOrientation orientation : BothOrientations) {
        const auto text = paragraph(4, 50, 15, orientation);
        const auto words = text->GetObjects();
        EXPECT_EQ(latin.EstimateLineHeight(words, false), 30);
        EXPECT_EQ(latin.EstimateInterlineDistance(words, false, 30), 20);
        EXPECT_EQ(latin.EstimateWordSpacing(words, false, {}, 30), 15);
    }
}

TEST_F(CTextPropertiesCalculatorTest, GivesNoEstimateWithoutEvidence)
{
    EXPECT_EQ(latin.EstimateLineHeight({}, false), -1);
    EXPECT_EQ(latin.EstimateInterlineDistance({}, false, 30), -1);
    EXPECT_EQ(latin.EstimateWordSpacing({}, false, {}, 30), -1);
    EXPECT_EQ(latin.EstimateInterlineDistance(paragraph(1, 50, 15)->GetObjects(), false, 30), -1);

    const auto scattered =
        MakeWords({{0, 0, 80, 30}, {90, 0, 170, 30}, {195, 0, 275, 30}, {325, 0, 405, 30}, {505, 0, 585, 30}});
    EXPECT_EQ(latin.EstimateWordSpacing(scattered->GetObjects(), false, {}, 30), -1);
}

TEST_F(CTextPropertiesCalculatorTest, WhatIsTooCloseDependsOnTheScriptAndTheSource)
{
    const auto text = paragraph(4, 36, 12);
    const auto words = text->GetObjects();
    const CTextPropertiesCalculator arabic(300, TTextGraphicsType::Arabic, false);
    const CTextPropertiesCalculator bornDigital(300, TTextGraphicsType::Latin, true);
    EXPECT_EQ(latin.EstimateInterlineDistance(words, false, 30), -1);
    EXPECT_EQ(arabic.EstimateInterlineDistance(words, false, 30), 6);
    EXPECT_EQ(bornDigital.EstimateInterlineDistance(words, false, 30), 6);
    EXPECT_EQ(latin.EstimateWordSpacing(words, false, {}, 30), 12);
    EXPECT_EQ(arabic.EstimateWordSpacing(words, false, {}, 30), -1);
}

// Once a line has found the next one at a distance d, what lies more than one and a half d away is beyond its reach.
TEST_F(CTextPropertiesCalculatorTest, TheNextLineBoundsTheInterlineSearch)
{
    for (const TOrientation orientation : BothOrientations) {
        const auto at = [&](int start, int end, int top) {
            return CSRect::FromRanges(orientation, {start, end}, {top, top + 30});
        };
        // A long line, a short one 21 below it, three words at round(3 x 21 / 2) = 32 and twelve one further.
        std::vector<CSRect> rects{at(0, 1000, 0), at(0, 50, 51)};
        for (int start = 100; start < 400; start += 100)
            rects.push_back(at(start, start + 50, 62));
        for (int start = 400; start < 880; start += 40)
            rects.push_back(at(start, start + 30, 63));
        const auto words = MakeWords(rects, BestQuality, orientation);
        // Counted with the three, the twelve would make up the lower quartile; without the three, too few are left.
        EXPECT_EQ(latin.EstimateInterlineDistance(words->GetObjects(), false, 30), 32);
    }
}

// Too many gaps at most the least word spacing mean that the fragments are pieces of words: five times more gaps than
// those must be wide enough, or, between kernels, as many.
TEST_F(CTextPropertiesCalculatorTest, TooManyNarrowGapsGiveNoWordSpacing)
{
    // A row of words of 30 pixels, the one after each at the gap; whole kernels, since their lines are their edges.
    const auto addRow = [](std::vector<Korv::CPtr<CWordFragment>>& words, int top, int count, int gap) {
        for (int index = 0; index < count; ++index) {
            const int left = index * (80 + gap);
            words.push_back(MakeWord({left, top, left + 80, top + 30}));
            words.back()->SetUpperLine(top);
            words.back()->SetBaseLine(top + 30);
        }
    };
    const struct {
        bool AreKernels;
        int WideGaps, WideGap, NarrowGaps, NarrowGap, Spacing;
    } cases[] = {
        // Words: at most a quarter of the line height is narrow, 8 of 30 once rounded; 9 is a word gap, though not
        // the spacing.
        {false, 20, 15, 4, 5, 15},
        {false, 19, 15, 4, 5, -1},
        {false, 19, 15, 4, 8, -1},
        {false, 19, 15, 4, 9, 15},
        // Kernels: at most half of it, 15.
        {true, 5, 20, 5, 10, 20},
        {true, 4, 20, 5, 10, -1},
        {true, 4, 20, 5, 15, -1},
        {true, 4, 20, 5, 16, 16},
    };
    for (const auto& test : cases) {
        std::vector<Korv::CPtr<CWordFragment>> held;
        addRow(held, 0, test.WideGaps + 1, test.WideGap);
        addRow(held, 100, test.NarrowGaps + 1, test.NarrowGap);
        const std::vector<const CWordFragment*> words(held.begin(), held.end());
        EXPECT_EQ(latin.EstimateWordSpacing(words, test.AreKernels, {}, 30), test.Spacing)
            << test.WideGaps << " gaps of " << test.WideGap << " and " << test.NarrowGaps << " of " << test.NarrowGap
            << (test.AreKernels ? " between kernels" : "");
    }
}

TEST_F(CTextPropertiesCalculatorTest, AGapWithAnObstacleIsNoSpace)
{
    for (const TOrientation orientation : BothOrientations) {
        std::vector<CSRect> rules;
        for (int start = 85; start < 500; start += 95)
            rules.push_back(CSRect::FromRanges(orientation, {start, start + 2}, {0, 200}));
        EXPECT_EQ(latin.EstimateWordSpacing(paragraph(4, 50, 15, orientation)->GetObjects(), false, rules, 30), -1);
    }
}

TEST_F(CTextPropertiesCalculatorTest, KernelsLeaveOutAscendersAndDescenders)
{
    std::vector<Korv::CPtr<CLineFragment>> lines;
    for (int top = 0; top < 250; top += 50) {
        const auto word = MakeWord({0, top, 500, top + 38});
        word->SetUpperLine(top + 9);
        word->SetBaseLine(top + 30);
        lines.push_back(&CreateLineFragmentNode(*word)->Object());
    }
    const std::vector<const CLineFragment*> pointers(lines.begin(), lines.end());
    EXPECT_EQ(latin.EstimateLineHeightByLines(pointers, false), 38);
    EXPECT_EQ(latin.EstimateLineHeightByLines(pointers, true), 21);
    EXPECT_EQ(latin.EstimateInterlineDistanceByLines(pointers, true, 21), 29);
}

TEST_F(CTextPropertiesCalculatorTest, AnAbsurdLineHeightDoesNotOverflow)
{
    const auto text = paragraph(4, 50, 15);
    EXPECT_EQ(latin.EstimateInterlineDistance(text->GetObjects(), false, INT32_MAX), -1);
    EXPECT_EQ(latin.EstimateWordSpacing(text->GetObjects(), false, {}, INT32_MAX), -1);
}

} // namespace
} // namespace Pagora::Testing
