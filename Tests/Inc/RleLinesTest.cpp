/*
 * Checks combining, inverting and counting on single run-length lines, against plain pixel vectors
 * or hand-written strokes. A line is a sequence of half-open strokes closed by a terminator, and
 * strokes in the input may touch. Generators are seeded with constants and used through their raw
 * output, which the C++ standard fixes, so a failing round can be repeated.
 */
#include "Inc/RleLines.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

constexpr int Width = 60;

// The strokes must lie within 0..Width, since the fill does not check its bounds.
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
    // Both ends are included, so between(0, 5) == 0 holds about once in six.
    const auto between = [&](int low, int high) { return low + static_cast<int>(random() % (high - low + 1)); };
    // Lines of every density, some of whose strokes touch.
    const auto randomLine = [&] {
        std::vector<CRleStroke> strokes;
        const int maxGap = between(0, 8);
        // The step reads the stroke just added, so the list is never empty there. A gap of 0 makes
        // strokes touch, and with maxGap 0 they all do. As x is below Width, clipping the end
        // leaves at least one pixel.
        for (int x = between(0, 6); x < Width; x = strokes.back().End + between(0, maxGap))
            strokes.emplace_back(x, std::min(x + between(1, 12), Width));
        // Taking out about a sixth of the strokes opens gaps wider than maxGap.
        std::erase_if(strokes, [&](CRleStroke) { return between(0, 5) == 0; });
        return strokes;
    };
    const std::pair<TRleOperation, bool (*)(bool, bool)> operations[] = {
        {TRleOperation::Union, [](bool a, bool b) { return a || b; }},
        {TRleOperation::Intersection, [](bool a, bool b) { return a && b; }},
        {TRleOperation::Difference, [](bool a, bool b) { return a && !b; }},
        {TRleOperation::SymmetricDifference, [](bool a, bool b) { return a != b; }}};
    // One result for every line, as a caller keeps it: what a longer line left behind must not show in a shorter one.
    CRleLineBuffer result;
    for (int round = 0; round < 2000; ++round) {
        std::vector<CRleStroke> a = randomLine();
        std::vector<CRleStroke> b = randomLine();
        // The terminator goes in before the line takes the pointer: it marks where the line ends,
        // and adding it later could also move the vector's storage.
        a.push_back(RleTerminator);
        b.push_back(RleTerminator);
        const CRleLine lineA(a.data());
        const CRleLine lineB(b.data());
        // Besides the two lines, a line with itself and with the empty line on either side.
        const std::pair<CRleLine, CRleLine> pairs[] = {
            {lineA, lineB}, {lineA, lineA}, {lineA, EmptyRleLine}, {EmptyRleLine, lineB}};
        for (const auto& [operation, expected] : operations) {
            for (size_t pair = 0; pair < std::size(pairs); ++pair) {
                const auto [first, second] = pairs[pair];
                SCOPED_TRACE(testing::Message()
                    << "round " << round << ", operation " << static_cast<int>(operation) << ", pair " << pair);
                CombineRleLines(first, second, operation, result);
                const std::vector<bool> pixels = pixelsOf(result);
                for (int x = 0; x < Width; ++x)
                    ASSERT_EQ(pixels[x], expected(first.IsBlack(x), second.IsBlack(x))) << "at " << x;
                const CRleLine line = result.Line();
                // The strict comparison demands a white pixel between strokes: {0, 3} and {3, 5}
                // in an operand have to come out of a union as {0, 5}.
                for (int i = 1; i < line.StrokeCount(); ++i)
                    ASSERT_LT(line[i - 1].End, line[i].Start) << "strokes that touch are one";
            }
        }
    }
}

TEST(RleLines, ACombinationIsNotWrittenOverOneOfItsLines)
{
    CRleLineBuffer line{{2, 5}, {8, 9}};
    const CRleLineBuffer other{{4, 8}};
    // The result is refused as the first operand and as the second. Written in place, the union
    // would be the single stroke {2, 9}, so the check after the loop would notice a partial write.
    for (const TRleOperation operation : {TRleOperation::Union, TRleOperation::Difference}) {
        EXPECT_THROW(CombineRleLines(line, other, operation, line), Korv::CInternalError);
        EXPECT_THROW(CombineRleLines(other, line, operation, line), Korv::CInternalError);
    }
    EXPECT_EQ(line.Line(), CRleLineBuffer({{2, 5}, {8, 9}}).Line()) << "refused before anything is written";
}

std::vector<CRleStroke> inverted(const CRleLineBuffer& black, int width)
{
    // Room for the most words that a line of this width can need, its terminator included; the
    // returned end lies just past the terminator, so that stays the last element.
    std::vector<CRleStroke> white(MaxRleLineWords(width));
    const CRleStroke* end = InvertRleLine(black, width, white.data());
    white.resize(end - white.data());
    return white;
}

TEST(RleLines, TheInverseOfALineIsItsWhiteRunsAndNothingElse)
{
    constexpr int widest = MaxImageSide;
    const struct {
        int Width;
        CRleLineBuffer Black;
        CRleLineBuffer White;
    } cases[] = {
        {1, {}, {{0, 1}}},
        {1, {{0, 1}}, {}},
        {7, {}, {{0, 7}}},
        {7, {{0, 7}}, {}},
        {7, {{0, 1}, {6, 7}}, {{1, 6}}},
        {7, {{1, 6}}, {{0, 1}, {6, 7}}},
        // Strokes may touch; no empty run lies between them.
        {7, {{0, 2}, {2, 4}, {5, 7}}, {{4, 5}}},
        {widest, {{1, widest - 1}}, {{0, 1}, {widest - 1, widest}}},
    };
    for (const auto& c : cases) {
        const std::vector<CRleStroke> white = inverted(c.Black, c.Width);
        // The second pointer is the terminator's own address, not one past it. With no white at
        // all the vector still holds that one word, so back() is valid.
        EXPECT_EQ(CRleLine(white.data(), &white.back()), c.White.Line()) << c.Width << " wide";
        EXPECT_TRUE(white.back().IsTerminator());
    }
}

// The finest pattern with white at both ends has the most white runs that a line of its width can hold.
TEST(RleLines, TheFinestPatternFillsTheWordsOfItsWidth)
{
    for (const int width : {1, 3, MaxImageSide - 1}) {
        CRleLineBuffer black;
        // Black takes the odd columns. Width 3 leaves {0, 1} and {2, 3}, three words with the
        // terminator. The widths must be odd, or the last column would be black.
        for (int x = 1; x < width; x += 2)
            black.Add(x, x + 1);
        const std::vector<CRleStroke> white = inverted(black, width);
        EXPECT_EQ(std::ssize(white), MaxRleLineWords(width)) << width << " wide";
        EXPECT_EQ(white.front(), CRleStroke(0, 1));
        // The last element is the terminator, so the last stroke is the one before it.
        EXPECT_EQ(white.end()[-2], CRleStroke(width - 1, width));
    }
}

TEST(RleLines, CountsTheBlackPixelsOfAnyColumns)
{
    std::mt19937 random{11};
    const auto between = [&](int low, int high) { return low + static_cast<int>(random() % (high - low + 1)); };
    for (int round = 0; round < 200; ++round) {
        std::vector<CRleStroke> strokes;
        for (int x = between(0, 3); x < Width; x = strokes.back().End + between(0, 4))
            strokes.emplace_back(x, std::min(x + between(1, 6), Width));
        strokes.push_back(RleTerminator);
        const CRleLine line(strokes.data());
        const std::vector<bool> pixels = pixelsOf(line);
        // The bounds run past both ends of the line, and right starts one below left, so empty and
        // inverted ranges are covered too.
        for (int left = -2; left <= Width + 2; ++left) {
            for (int right = left - 1; right <= Width + 2; ++right) {
                // Columns outside the line count as white, and an inverted range counts as empty:
                // -2..3 counts columns 0 to 2, and 5..4 becomes 5..5, which gives 0.
                const int expected = static_cast<int>(std::count(pixels.begin() + std::clamp(left, 0, Width),
                    pixels.begin() + std::clamp(std::max(left, right), 0, Width), true));
                ASSERT_EQ(line.CountBlack(left, right), expected) << "round " << round << ", " << left << ".." << right;
            }
        }
        EXPECT_EQ(line.CountBlack(), line.CountBlack(0, Width));
    }
}

} // namespace
