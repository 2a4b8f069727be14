/*
 * Checks the operations on run-length lines stored one after another as a flat array of words,
 * where a terminator closes each line. The tests write such arrays by hand and compare the words
 * that come out, terminators included. Strokes are half-open ranges of columns.
 */
#include "Image/RleImage.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;
using CWords = std::vector<CRleStroke>;
using S = CRleStroke;
// Two of these in a row mean an empty line between them.
constexpr CRleStroke End = RleTerminator;

TEST(RleImage, CropClipsStrokesAtBothBounds)
{
    const CWords source{{0, 2}, {3, 8}, {9, 10}, {18, 25}, {30, 31}, End, {0, 40}, End, {0, 5}, {20, 22}, End};
    const auto crop = [&](int left, int right) {
        // Cropping adds no words here, so the source's size is room enough; the returned end then
        // gives the true length.
        CWords target(source.size());
        target.resize(CropRleLines(source.data(), left, right, target.data(), -left, 3) - target.data());
        return target;
    };
    // In the first line {3, 8} is clipped to 5..8 and moves to 0..3, and {18, 25} becomes 13..15.
    // In the third, {0, 5} ends where the crop starts and {20, 22} starts where it ends, so
    // nothing is left but the terminator.
    EXPECT_THAT(crop(5, 20), ElementsAre(S(0, 3), S(4, 5), S(13, 15), End, S(0, 15), End, End));
    EXPECT_THAT(crop(4, 4), ElementsAre(End, End, End));
    EXPECT_EQ(crop(0, MaxImageSide + 1), source);
}

TEST(RleImage, CutTakesARectangleInsideTheSource)
{
    const auto source = CRLEImageData::Create(CWords{{0, 9}, End, {1, 2}, {2, 3}, {3, 6}, End, End}, 9, 3);
    const auto cut = CutRleImageData(*source, {1, 1, 4, 2});
    EXPECT_EQ(cut->GetWidth(), 3);
    // Touching strokes stay separate through a cut; {3, 6} starts at the right edge and drops out.
    EXPECT_THAT(cut->Clone()->IndexLines(), ElementsAre(CRleLineBuffer{{0, 1}, {1, 2}, {2, 3}}.Line()));
    // A terminator also stands before the first word.
    EXPECT_EQ(cut->Words()[-1], End);

    EXPECT_EQ(CutRleImageData(*source, {0, 0, 9, 3})->IndexLines(), source->IndexLines());
    EXPECT_EQ(GetRleWordCount(CutRleImageData(*source, {4, 0, 4, 3})), 0);
    EXPECT_THROW(CutRleImageData(*source, {0, 0, 9, 4}), Korv::CInternalError);
    // An inverted rectangle is refused, although one of zero width, as above, is not.
    EXPECT_THROW(CutRleImageData(*source, {5, 0, 4, 3}), Korv::CInternalError);
}

TEST(RleImage, BoundsFollowAShiftInPlace)
{
    CWords lines{End, {7, 9}, End, End, {4, 5}, {6, 8}, End, End, End};
    // Source and target are the same array. The strokes become {3, 5}, {0, 1} and {2, 4}, hence
    // the least start 0 and the greatest end 5.
    ShiftRleLines(lines.data(), lines.data(), -4, 6);
    const CRleLinesBounds bounds = GetRleLinesBounds(lines.data(), 6);
    EXPECT_EQ(
        std::tuple(bounds.EmptyAtTop, bounds.EmptyAtBottom, bounds.MinStart, bounds.MaxEnd), std::tuple(1, 2, 0, 5));
    EXPECT_EQ(bounds.LinesEnd, lines.data() + lines.size());

    // Lines that are all blank count at the top only, and the horizontal bounds keep the values
    // that any stroke would replace.
    const CRleLinesBounds blank = GetRleLinesBounds(SkipRleLines(lines.data(), 4), 2);
    EXPECT_EQ(
        std::tuple(blank.EmptyAtTop, blank.EmptyAtBottom, blank.MinStart, blank.MaxEnd), std::tuple(2, 0, INT_MAX, 0));
}

TEST(RleImage, IteratorWalksBoundariesAndNotesLeavingTheLine)
{
    const CRleLineBuffer line{{2, 4}};
    CRleStrokesIterator iterator(line);
    for (const int boundary : {2, 4, CRleStroke::TerminatorStart}) {
        EXPECT_EQ(iterator.Next().Boundary(), boundary);
        EXPECT_FALSE(iterator.IsPastTerminator());
    }
    // Reading the terminator is still within the line; only the step after it is noted.
    iterator.Next();
    EXPECT_TRUE(iterator.IsPastTerminator());
    EXPECT_THROW(CRleStrokesIterator(CRleLine(nullptr, nullptr)), Korv::CInternalError);
}

TEST(RleImage, CountUpToALimitAgreesWithTheFullCountBelowIt)
{
    const CRleLineBuffer buffer{{0, 2}, {3, 8}, {9, 10}, {18, 25}};
    const CRleLine line = buffer.Line();
    for (const auto& [left, right] : {std::pair{0, 30}, {1, 4}, {5, 19}, {8, 9}, {6, 6}, {20, 10}}) {
        const int full = line.CountBlack(left, right);
        for (int limit = 0; limit <= full + 1; ++limit) {
            const int counted = line.CountBlackUpTo(left, right, limit);
            // A count may stop early once it has reached the limit. Columns 5..19 hold 5 black
            // pixels, so limit 3 allows 3, 4 or 5, while limit 5 or 6 demands exactly 5.
            EXPECT_TRUE(counted == full || (limit <= counted && counted < full))
                << left << ".." << right << " up to " << limit << ": " << counted;
        }
    }
}

} // namespace
