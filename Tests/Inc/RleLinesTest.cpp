#include "Inc/RleLines.h"

#include <gtest/gtest.h>

#include <random>

namespace {

constexpr int Width = 60;

std::vector<bool> pixelsOf(CRleLine line)
{
    std::vector<bool> pixels(Width);
    for (const CRleStroke stroke : line)
        std::fill(pixels.begin() + stroke.Start, pixels.begin() + stroke.End, true);
    return pixels;
}

TEST(RleLines, CombinedLinesHoldTheSetOperationInTheirShortestForm)
{
    std::mt19937 random{3};
    const auto between = [&](int low, int high) { return low + static_cast<int>(random() % (high - low + 1)); };
    // Lines of every density, some of whose strokes touch.
    const auto randomLine = [&] {
        std::vector<CRleStroke> strokes;
        const int maxGap = between(0, 8);
        for (int x = between(0, 6); x < Width; x = strokes.back().End + between(0, maxGap))
            strokes.emplace_back(x, std::min(x + between(1, 12), Width));
        std::erase_if(strokes, [&](CRleStroke) { return between(0, 5) == 0; });
        return strokes;
    };
    const std::pair<TRleOperation, bool (*)(bool, bool)> operations[] = {
        {TRleOperation::Union, [](bool a, bool b) { return a || b; }},
        {TRleOperation::Intersection, [](bool a, bool b) { return a && b; }},
        {TRleOperation::Difference, [](bool a, bool b) { return a && !b; }},
        {TRleOperation::SymmetricDifference, [](bool a, bool b) { return a != b; }}};
    for (int round = 0; round < 2000; ++round) {
        std::vector<CRleStroke> a = randomLine();
        std::vector<CRleStroke> b = randomLine();
        a.push_back(RleTerminator);
        b.push_back(RleTerminator);
        const CRleLine lineA(a.data());
        const CRleLine lineB(b.data());
        for (const auto& [operation, expected] : operations) {
            SCOPED_TRACE(testing::Message() << "round " << round << ", operation " << static_cast<int>(operation));
            CRleLineBuffer result;
            CombineRleLines(lineA, lineB, operation, result);
            const std::vector<bool> pixels = pixelsOf(result);
            for (int x = 0; x < Width; ++x)
                ASSERT_EQ(pixels[x], expected(lineA.IsBlack(x), lineB.IsBlack(x))) << "at " << x;
            const CRleLine line = result.Line();
            for (int i = 1; i < line.StrokeCount(); ++i)
                ASSERT_LT(line[i - 1].End, line[i].Start) << "strokes that touch are one";
        }
    }
}

} // namespace
