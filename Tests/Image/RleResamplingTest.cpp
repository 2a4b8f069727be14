/*
 * Compares the resizing and vertical smearing of run-length images with slow versions that work
 * pixel by pixel on a CPixelMatrix. Both operations hand back the source object itself when there
 * is nothing to change, and throw on a size or distance out of range.
 */
#include "Image/RleResampling.h"
#include "Tests/Support/PixelMatrix.h"

#include <gtest/gtest.h>

namespace Pagora {
namespace {

using Testing::CPixelMatrix;

// The source positions that a new position covers.
CInterval coveredRange(int position, int length, int newLength)
{
    // Both ends are rounded by the same formula, so neighbouring ranges meet without a gap: 13
    // pixels reduced to 5 split at 0, 3, 5, 8, 10 and 13.
    if (newLength <= length)
        return {(position * length + newLength / 2) / newLength, ((position + 1) * length + newLength / 2) / newLength};
    // When enlarging, the source pixels' edges are rounded instead: from 13 to 30 they fall at 2,
    // 5, 7 and so on, so new positions 2 to 4 all show source pixel 1. The last edge is newLength
    // itself, which ends the loop.
    int source = 0;
    while (((source + 1) * newLength + length / 2) / length <= position)
        ++source;
    return {source, source + 1};
}

TEST(RleResampling, ANewPixelIsTheVoteOfThePixelsThatItCovers)
{
    const auto picture = CPixelMatrix::Random(13, 11, 50, 1);
    const auto data = picture.ToRleData();
    for (const int width : {1, 5, 12, 13, 30}) {
        for (const int height : {1, 4, 11, 12, 25}) {
            const auto expected = CPixelMatrix::Generate(width, height, [&](int x, int y) {
                const auto box = CSRect::FromRanges(
                    TOrientation::Horizontal, coveredRange(x, 13, width), coveredRange(y, 11, height));
                int black = 0;
                for (int i = 0; i < box.Area(); ++i)
                    black += picture(box.Left + i % box.Width(), box.Top + i / box.Width());
                // A tie is black: 3 black pixels of 6 are enough.
                return 2 * black >= box.Area();
            });
            EXPECT_EQ(CPixelMatrix(*ResizeRleImageData(*data, width, height)), expected);
        }
    }
    EXPECT_EQ(ResizeRleImageData(*data, 13, 11).Get(), data.Get());
    EXPECT_THROW(ResizeRleImageData(*data, 0, 11), Korv::CInternalError);
}

TEST(RleResampling, VerticalSmearErodesUpwardAndKeepsTheWidth)
{
    // The cut adds 7 columns on the left, 3 on the right and 2 rows below, so a result trimmed to
    // its ink would not match.
    const auto picture = CPixelMatrix::Random(20, 12, 70, 2).Cut({-7, 0, 23, 14});
    const auto data = picture.ToRleData();
    for (int n = 1; n < picture.Height(); ++n) {
        const auto eroded = CPixelMatrix::Generate(picture.Width(), picture.Height() - n, [&](int x, int y) {
            int run = 0;
            while (picture(x, y + run))
                ++run;
            // A pixel stays if the n below it are black too. A run of 5 with n = 2 keeps its upper
            // 3 pixels.
            return run > n;
        });
        const bool hasInk = !eroded.FloodFill(CPixelMatrix::TNeighbours::Four).empty();

        const Korv::CPtr<const CRLEImageData> result = SmearRleLinesVertically(*data, n);
        // A result without ink comes back as null, not as a blank image.
        ASSERT_EQ(result != nullptr, hasInk) << n;
        if (result != nullptr) {
            EXPECT_EQ(CPixelMatrix(*result), eroded) << n;
        }
    }
    EXPECT_EQ(SmearRleLinesVertically(*data, 0).Get(), data.Get());
    EXPECT_EQ(SmearRleLinesVertically(*data, picture.Height()), nullptr);
    EXPECT_THROW(SmearRleLinesVertically(*data, -1), Korv::CInternalError);
}

} // namespace
} // namespace Pagora
