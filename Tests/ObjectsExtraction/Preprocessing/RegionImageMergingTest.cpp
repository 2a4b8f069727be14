/*
 * Checks the merge of two run-length images under a region against a plain pixel by pixel choice
 * between them. Random strokes and random regions are drawn from one fixed seed, so a failing
 * trial can be repeated. Besides the pixels, the runs themselves are checked, because two touching
 * runs show the same picture as one joined run.
 */
#include "ObjectsExtraction/Src/Preprocessing/RegionImageMerging.h"

#include "Platform/Image/ImageLines.h"
#include "Tests/Support/PixelMatrix.h"
#include "Toolset/Images/Regions.h"

#include <gmock/gmock.h>

#include <random>

namespace Pagora::Testing {
namespace {

// Short strokes, some of them touching, so that the merge has runs to join where the two images meet.
Korv::CPtr<Image::IImage> strokesImage(int width, int height, std::mt19937& random)
{
    const auto image = CPixelMatrix(width, height).ToImage();
    Image::CRleImageWriter writer(*image);
    for (int y = 0; y < height; ++y) {
        std::vector<CRleStroke> strokes;
        for (int x = static_cast<int>(random() % 3); x < width;) {
            // The end is at least x + 1, so the loop advances even when the gap after a stroke is
            // 0. Such a gap makes two strokes touch, as in 3 to 5 and 5 to 8.
            const int end = std::min(width, x + 1 + static_cast<int>(random() % 6));
            strokes.emplace_back(x, end);
            x = end + static_cast<int>(random() % 3);
        }
        writer.SetLine(y, strokes);
    }
    return image;
}

TEST(RegionImageMerging, TakesTheInsideUnderTheRegionAndJoinsTheRunsThatMeet)
{
    std::mt19937 random(5);
    constexpr int Width = 70;
    constexpr int Height = 40;
    for (int trial = 0; trial < 20; ++trial) {
        const auto inside = strokesImage(Width, Height, random);
        const auto outside = strokesImage(Width, Height, random);
        // This rectangle starts left of the image, and those added below may overhang it on any
        // side: left runs from -5 to 64, top from -5 to 34.
        const auto region = CreateRegionFromRect({-3, 2, 20, 30});
        for (int i = 0; i < 3; ++i) {
            const int left = static_cast<int>(random() % Width) - 5;
            const int top = static_cast<int>(random() % Height) - 5;
            region->Unite(Korv::CRect(
                left, top, left + 1 + static_cast<int>(random() % 30), top + 1 + static_cast<int>(random() % 20)));
        }
        const auto merged = MergeImagesByRegion(*region, *inside, *outside);

        const CPixelMatrix in(*inside), out(*outside);
        EXPECT_EQ(CPixelMatrix(*merged), CPixelMatrix::Generate(Width, Height, [&](int x, int y) {
            return region->Contains(Korv::CPoint{x, y}) ? in(x, y) : out(x, y);
        }));
        // Rows that the region misses are the outside's as they were.
        const Image::CRleImageReader reader(*merged);
        for (int y = 0; y < Height; ++y) {
            // A skipped row may rightly hold touching runs, since strokesImage makes them.
            if (!region->Intersects(Korv::CRect(0, y, Width, y + 1)))
                continue;
            const CRleLine line = reader.Line(y);
            // Finds a run that starts at or before the end of the previous one; 3 to 5 followed by
            // 5 to 8 would have to come out as 3 to 8.
            EXPECT_EQ(std::adjacent_find(line.begin(), line.end(),
                          [](CRleStroke left, CRleStroke right) { return right.Start <= left.End; }),
                line.end())
                << "line " << y << " of trial " << trial;
        }
    }
}

} // namespace
} // namespace Pagora::Testing
