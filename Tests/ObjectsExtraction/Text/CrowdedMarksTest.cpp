#include "ObjectsExtraction/Src/Text/Lines/CrowdedMarks.h"

#include "ObjectsExtraction/Src/Text/LinesBuilder.h"
#include "Tests/ObjectsExtraction/Text/LineFixtures.h"
#include "Tests/Support/CallFrameTest.h"

namespace Pagora::Testing {
namespace {

using CrowdedMarks = CCallFrameTest;

// A page whose host covers (0, 0, 1000, 1000) and whose lines are 40 high, so that the cells of the crowd search are
// squares of 100 from the host's top left corner and a mark of 4 sees 32 around it. At most four marks may stand
// together. The whole page may be moved.
std::vector<bool> findCrowded(const CRects& marks, CSPoint origin = {0, 0})
{
    const CLinesBuilderSetup setup{.Resolution = 300, .Script = TTextGraphicsType::Latin};
    CLinesBuilder builder(setup);
    const CLineRules rules(setup, builder.Params(), nullptr);
    CLineFragmentsList lines;
    AddLine(lines, CSRect(0, 0, 1000, 1000).Shifted(origin.X, origin.Y));
    for (const CSRect& mark : marks)
        AddLine(lines, mark.Shifted(origin.X, origin.Y), WorstQuality);
    const CMarksAttacher attacher(rules, 40, lines);
    CMarks nodes;
    for (CLineFragmentListNode* mark = lines.First()->Next(); mark != nullptr; mark = mark->Next())
        nodes.push_back(mark);
    const CCrowdedMarks crowded = DetectCrowdedMarks(attacher, nodes);
    std::vector<bool> isCrowded;
    for (const CLineFragmentListNode* mark : nodes)
        isCrowded.push_back(crowded.contains(mark));
    return isCrowded;
}

CRects row(int count, CSRect first, int step)
{
    CRects marks;
    for (int i = 0; i < count; ++i)
        marks.push_back(first.Shifted(step * i, 0));
    return marks;
}

TEST_F(CrowdedMarks, CountsTheMarkItselfAndNeedsMoreThanTheLimit)
{
    // Within one cell.
    EXPECT_EQ(findCrowded(row(4, {10, 10, 14, 14}, 8)), std::vector<bool>(4, false));
    EXPECT_EQ(findCrowded(row(5, {10, 10, 14, 14}, 8)), std::vector<bool>(5, true));
    // Spread a little wider, the two at the ends of six see only four, themselves included.
    EXPECT_EQ(findCrowded(row(6, {10, 10, 14, 14}, 9)), std::vector<bool>({false, true, true, true, true, false}));

    // A mark at the corner of four cells, and one mark in each of these cells within its reach: no cell holds a crowd,
    // but the mark sees one across them.
    CRects gathered{{98, 98, 102, 102}, {64, 64, 68, 68}, {132, 64, 136, 68}, {64, 132, 68, 136}, {132, 132, 136, 136}};
    EXPECT_EQ(findCrowded(gathered), std::vector<bool>({true, false, false, false, false}));
    // With the last one out of its reach, though still in its cell, it sees only four.
    gathered.back() = {180, 180, 184, 184};
    EXPECT_EQ(findCrowded(gathered), std::vector<bool>(5, false));
}

TEST_F(CrowdedMarks, TakesAFullCellForACrowdWithoutCounting)
{
    // Specks of 1 that see 8 around them, 10 apart: none near another.
    const auto specks = [](int rowCount) {
        CRects marks;
        for (int y = 0; y < rowCount; ++y) {
            for (const CSRect& speck : row(8, {10, 10 + 10 * y, 11, 11 + 10 * y}, 10))
                marks.push_back(speck);
        }
        return marks;
    };
    EXPECT_EQ(findCrowded(specks(8)), std::vector<bool>(64, false));
    EXPECT_EQ(findCrowded(specks(9)), std::vector<bool>(72, true));
    // The cells lie where the host begins.
    EXPECT_EQ(findCrowded(specks(9), {-3001, 150}), std::vector<bool>(72, true));
}

} // namespace
} // namespace Pagora::Testing
