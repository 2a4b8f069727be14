/*
 * Checks the run-length images of gray edges, in which each stroke carries a strength. One group
 * of tests compares BuildGradientRleImages with a slow reference, where deriveDirectly sums pixels
 * and markDirectly turns the sums into strokes. Another feeds hand-made strokes from makeGradient
 * to the cut, transpose and rotate functions. The last group uses a fixture with a single edge to
 * follow CGradientImages through copies, page changes and archives. All of them flatten an image
 * with marksOf, so that expectations can be written as rows of four numbers.
 */
#include "ObjectsExtraction/Src/Raster/GradientImages.h"
#include "ObjectsExtraction/Src/Model/CallFrame.h"
#include "ObjectsExtraction/Src/Raster/GradientRleTransforms.h"
#include "ObjectsExtraction/Src/Raster/StrokeImageBuilder.h"
#include "Platform/Korv/Archive.h"

#include <gmock/gmock.h>

#include <random>

namespace Pagora {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using enum Image::TMirrorDirection;

// Row, start, end and strength.
using CMark = std::array<int, 4>;
using CMarks = std::vector<CMark>;

CMarks marksOf(const CGradientRleImage* gradient)
{
    CMarks marks;
    const Image::CRleImageReader reader(*gradient->GetImage());
    for (int y = 0; y < reader.Height(); ++y) {
        const CRleLine line = reader.Line(y);
        const auto records = gradient->GetData()->GetLine(y);
        // There is a record for each word of the line, while only those of its strokes are read
        // below. A non-fatal check is used because gtest's ASSERT macros need a function that
        // returns void.
        EXPECT_EQ(std::ssize(records), line.WordCount());
        for (int i = 0; i < line.StrokeCount(); ++i)
            marks.push_back({y, line[i].Start, line[i].End, records[i].Strength});
    }
    return marks;
}

// The whole list is searched for each row, so marks may be listed in any order of rows, but those
// of one row reach the builder in the order given. A row without marks still ends its line, which
// keeps later rows at their place.
Korv::CPtr<CGradientRleImage> makeGradient(Korv::CSize size, const CMarks& marks)
{
    CGradientRleImageBuilder builder({size.Width, size.Height, 300, 300});
    for (int y = 0; y < size.Height; ++y) {
        for (const auto& [row, start, end, strength] : marks) {
            if (row == y)
                builder.AddStroke({start, end}, {strength});
        }
        builder.EndLine();
    }
    return builder.Finish();
}

// The function gray is called row by row from left to right, so one that draws random numbers
// gives the same page on each run. Its result is cut to 8 bits and should lie within 0 to 255.
template<class Gray>
Korv::CPtr<Image::IImage> makePage(int width, int height, int resolution, Gray gray)
{
    const auto page = CreateGrayImage(width, height, resolution);
    Image::CGrayImageWriter writer(*page);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            writer.Line(y)[x] = static_cast<uint8_t>(gray(x, y));
    }
    return page;
}

Korv::CPtr<CGradientImages> build(const Image::IImage& page)
{
    const CApiCallFrame frame;
    return BuildGradientRleImages(page);
}

Korv::CPtr<const IGradientImages> asGradients(const Image::IAuxiliaryData::CDataPtr& data)
{
    return Korv::CheckCast<const IGradientImages>(data);
}

// The derivative across an edge of the given orientation, summed pixel by pixel.
std::vector<int> deriveDirectly(const Image::IImage& page, int y, TOrientation edge)
{
    const Image::CGrayImageReader reader(page);
    // Across a vertical edge the sum reads x - 3 to x + 2, and along a horizontal one x - 2 to x +
    // 2. The margin keeps these reads inside the row, and the values within it stay 0. The caller
    // keeps y at least 3 lines from the top and the bottom for the same reason.
    const int margin = edge == TOrientation::Vertical ? 3 : 2;
    std::vector<int> row(page.GetWidth());
    for (int x = margin; x < page.GetWidth() - margin; ++x) {
        for (int along = -2; along <= 2; ++along) {
            for (int across = -3; across < 3; ++across) {
                const int gray = edge == TOrientation::Vertical ? reader.Line(y + along)[x + across]
                                                                : reader.Line(y + across)[x + along];
                // Each side of the edge adds 5 * 3 = 15 pixels, so a clean step of 12 gray levels
                // gives 180 at the first pixel past the edge.
                row[x] += across < 0 ? -gray : gray;
            }
        }
    }
    return row;
}

bool isOnHorizontalEdge(const std::vector<int>& row, int x, int radius)
{
    // Near the sides, or in a row no longer than the window, a pixel has to be strong by itself.
    // Elsewhere a weak one also counts if its surroundings agree in sign: at least 5/6 of the
    // window reaches 90, and the values, capped at 300, average 180 or more over the whole window.
    // At 300 dpi the radius is 62 and the window 125, so 104 pixels and a sum of 22500 are needed.
    const int window = 2 * radius + 1;
    if (std::ssize(row) <= window || x < radius || x >= std::ssize(row) - radius)
        return std::abs(row[x]) >= 300;
    for (const int sign : {-1, 1}) {
        int count = 0, sum = 0;
        for (int i = x - radius; i <= x + radius; ++i) {
            count += sign * row[i] >= 90;
            sum += sign * row[i] >= 90 ? std::min(sign * row[i], 300) : 0;
        }
        if (std::abs(row[x]) >= 90 && count >= window * 5 / 6 && sum >= window * 180)
            return true;
    }
    return std::abs(row[x]) > 300;
}

CMarks markDirectly(const Image::IImage& page, TOrientation edge)
{
    const int radius = Image::GetImageResolution(page) * 15 / 72;
    CMarks marks;
    for (int y = 3; y < page.GetHeight() - 3; ++y) {
        const std::vector<int> row = deriveDirectly(page, y, edge);
        for (int x = 0; x < page.GetWidth(); ++x) {
            // A vertical edge has no window rule, just the threshold: a step of 14 levels gives
            // 210 and passes, a step of 13 gives 195 and does not.
            if (edge == TOrientation::Vertical ? std::abs(row[x]) < 200 : !isOnHorizontalEdge(row, x, radius))
                continue;
            // A pixel extends the last mark only if it lies in the same row, right at the end of
            // that mark. Otherwise an empty mark is opened, which the next lines grow by this
            // pixel.
            if (marks.empty() || marks.back()[0] != y || marks.back()[2] != x)
                marks.push_back({y, x, x, 0});
            ++marks.back()[2];
            marks.back()[3] += std::abs(row[x]);
        }
    }
    // Dividing once per run, after the summing, rounds only once; dividing pixel by pixel would
    // lose more and give other strengths.
    for (CMark& mark : marks)
        mark[3] /= 15;
    return marks;
}

TEST(Gradients, AgreeWithDirectSums)
{
    std::mt19937 random(5);
    // At 50 dpi the radius is 10 and the window 21, so the widths 21 and 22 lie on both sides of
    // the point where the window rule begins to apply. A width of 7 leaves a single column between
    // the margins of a vertical edge.
    for (const int width : {7, 8, 21, 22, 64, 101}) {
        for (const int noise : {12, 40, 200}) {
            const auto page = makePage(width, 40, 50, [&](int, int y) { return y / 6 % 2 * 15 + random() % noise; });
            const auto gradients = build(*page);
            EXPECT_EQ(marksOf(gradients->GetHorizontalGradientImage()), markDirectly(*page, TOrientation::Vertical));
            EXPECT_EQ(marksOf(gradients->GetVerticalGradientImage()), markDirectly(*page, TOrientation::Horizontal));
        }
    }
}

TEST(Gradients, AFaintHorizontalEdgeCountsOnlyAwayFromTheSides)
{
    const auto edgeOf = [](int step) {
        return marksOf(
            build(*makePage(600, 100, 300, [=](int, int y) { return y < 50 ? 0 : step; }))->GetVerticalGradientImage());
    };
    EXPECT_THAT(edgeOf(11), IsEmpty());
    // A step of 12 gives 180 per pixel, just the average needed, so the window must lie wholly
    // within the nonzero columns 2 to 597. That holds for x from 64 to 535, which makes 472 pixels
    // of strength 180 / 15 = 12.
    EXPECT_THAT(edgeOf(12), ElementsAre(CMark{50, 64, 536, 472 * 12}));
    EXPECT_THAT(edgeOf(21),
        ElementsAre(CMark{49, 62, 538, 476 * 14}, CMark{50, 2, 598, 596 * 21}, CMark{51, 62, 538, 476 * 14}));
}

TEST(Gradients, NeedAGrayPageOfSevenPixels)
{
    EXPECT_NE(build(*CreateGrayImage(7, 7, 300)), nullptr);
    EXPECT_EQ(build(*CreateGrayImage(100, 6, 300)), nullptr);
    EXPECT_EQ(build(*CreateColorImage(100, 100, 300)), nullptr);
    EXPECT_EQ(build(*CreateBWImage(100, 100, 300)), nullptr);
}

TEST(GradientTransforms, StrokesKeepTheirShareOfTheStrength)
{
    const auto gradient = makeGradient({40, 4}, {{0, 4, 8, 10}, {1, 2, 5, 9}, {1, 10, 30, 100}, {2, 12, 13, 7}});
    // The stroke from 10 to 30 has strength 100, or 5 per pixel, so the first window keeps 3
    // pixels with 15 and the second 10 pixels with 50. The third meets no stroke but moves the
    // left bound of the region to 12, and so the cut places the strokes at 15 - 12 = 3 and 20 - 12
    // = 8.
    const Korv::CRect windows[] = {{15, 1, 18, 2}, {20, 1, 40, 2}, {12, 3, 13, 4}};
    const auto region = CreateRegionFromRects(windows);
    EXPECT_THAT(
        marksOf(RestrictGradientRleImage(*gradient, *region)), ElementsAre(CMark{1, 15, 18, 15}, CMark{1, 20, 30, 50}));
    EXPECT_THAT(marksOf(CutGradientRleImage(*gradient, *region)), ElementsAre(CMark{0, 3, 6, 15}, CMark{0, 8, 18, 50}));
    EXPECT_THROW(CutGradientRleImage(*gradient, *CreateRegionFromRect({0, 0, 41, 4})), Korv::CInternalError);

    // Each pixel of a stroke carries its share of the strength, rounded down: 10 / 4 gives 2 and 9
    // / 3 gives 3, so column 4, black on rows 0 and 1, gets 5.
    EXPECT_THAT(marksOf(TransposeGradientRleImage(*gradient)),
        testing::IsSupersetOf({CMark{4, 0, 2, 2 + 3}, CMark{7, 0, 1, 2}, CMark{12, 1, 3, 5 + 7}}));
    EXPECT_THAT(marksOf(RotateGradientRleImage(*gradient, -180)),
        ElementsAre(CMark{1, 27, 28, 7}, CMark{2, 10, 30, 100}, CMark{2, 35, 38, 9}, CMark{3, 32, 36, 10}));
}

class GradientImages : public testing::Test {
protected:
    // A vertical edge near the left side.
    const Korv::CPtr<CGradientImages> gradients =
        build(*makePage(60, 20, 300, [](int x, int) { return x < 10 ? 0 : 255; }));
    // Members are initialized in the order of their declaration, so this one must stay below
    // gradients, which it reads.
    const CMarks edge = marksOf(gradients->GetHorizontalGradientImage());
};

TEST_F(GradientImages, AQuarterTurnMovesAnEdgeToTheOtherImage)
{
    // The values rise and fall over columns 8 to 12 as 5, 10, 15, 10 and 5 pixels times 255. That
    // is 45 * 255 / 15 = 765 in each row, or 153 per column.
    ASSERT_EQ(edge.front(), (CMark{3, 8, 13, 765}));
    // The 14 rows from 3 to 16 become the length of the turned strokes. Turned by 270 degrees, the
    // edge starts at 60 - 13 = 47.
    for (const auto& [degrees, firstRow] : {std::pair(90, 8), std::pair(270, 47)}) {
        const auto turned = asGradients(gradients->CreateRotatedCopy(degrees));
        EXPECT_TRUE(turned->IsCompatibleWithImageSize({20, 60}));
        EXPECT_THAT(marksOf(turned->GetHorizontalGradientImage()), IsEmpty());
        EXPECT_EQ(marksOf(turned->GetVerticalGradientImage()).at(0), (CMark{firstRow, 3, 17, 14 * 153}));
    }
    for (const int degrees : {180, 5})
        EXPECT_THAT(marksOf(asGradients(gradients->CreateRotatedCopy(degrees))->GetVerticalGradientImage()), IsEmpty());
}

TEST_F(GradientImages, FollowMirroringStretchingAndCutting)
{
    const auto mirrored = asGradients(gradients->CreateMirroredCopy(LeftRight));
    EXPECT_EQ(marksOf(mirrored->GetHorizontalGradientImage()).at(0), (CMark{3, 47, 52, 765}));
    EXPECT_EQ(marksOf(asGradients(mirrored->CreateMirroredCopy(LeftRight))->GetHorizontalGradientImage()), edge);

    const auto stretched = asGradients(gradients->CreateStretchedCopy({120, 40}, 600));
    // Twice the size doubles positions and lengths, and the strength of a stroke grows with its
    // length, from 765 to 1530.
    EXPECT_EQ(marksOf(stretched->GetHorizontalGradientImage()).at(0), (CMark{6, 16, 26, 1530}));
    const auto cut = Korv::CheckCast<const IGradientImages>(gradients->CreateCutAccessoryItem({5, 5, 30, 6}));
    EXPECT_THAT(marksOf(cut->GetHorizontalGradientImage()), ElementsAre(CMark{0, 3, 8, 765}));
    EXPECT_EQ(cut->GetTypicalStrength(), 20);
}

TEST_F(GradientImages, WhatChangesNothingGivesTheObjectItselfAndAnEmptyObjectNull)
{
    const auto empty = Korv::MakeObject<CGradientImages>();
    EXPECT_TRUE(empty->IsCompatibleWithImageSize({1, 2}));
    // The comparison is by pointer: a request that changes nothing must return the source itself
    // and not an equal copy, while the empty object answers each of these requests with null.
    for (const auto& [source, expected] : {std::pair(gradients.Get(), gradients.Get()), {empty.Get(), nullptr}}) {
        EXPECT_EQ(source->CreateRotatedCopy(-720).Get(), expected);
        EXPECT_EQ(source->CreateStretchedCopy({60, 20}, 300).Get(), expected);
        EXPECT_EQ(source->CreateInvertedCopy().Get(), expected);
        EXPECT_EQ(source->CreateRestrictedCopy(*CreateRegion()).Get(), expected);
    }
    EXPECT_THROW(Korv::DuplicateObject(*empty), Korv::CInternalError);
}

TEST_F(GradientImages, LoadOnlyASoundStoredForm)
{
    const auto copy = Korv::DuplicateObject(*gradients);
    EXPECT_EQ(marksOf(copy->GetHorizontalGradientImage()), edge);
    EXPECT_EQ(copy->GetLowStrength(), 6);

    // Writes an archive by hand in the order in which Serialize reads it: the form, the numbers,
    // then the two images. This allows contents that a sound object would not store.
    const auto load = [](int form, std::vector<int> numbers, int secondWidth) {
        auto stored = Korv::CArchive::ForStoring("page");
        stored.SerializeVersion(form);
        for (int& number : numbers)
            stored.Serialize(number);
        makeGradient({9, 9}, {})->Store(stored);
        makeGradient({secondWidth, 9}, {})->Store(stored);
        auto archive = Korv::CArchive::ForLoading("page", stored.Bytes());
        const auto loaded = Korv::MakeObject<CGradientImages>();
        loaded->Serialize(archive);
        return loaded;
    };
    // Form 0 holds a single number ahead of the images, and the typical strength is then reported
    // as -1. The cases below use form 1 with three numbers and must be refused: images of
    // different widths, a second number above the third, and negative numbers.
    EXPECT_EQ(load(0, {1}, 9)->GetTypicalStrength(), -1);
    EXPECT_THROW(load(1, {1, 6, 20}, 8), Korv::CCheckException);
    EXPECT_THROW(load(1, {1, 21, 20}, 9), Korv::CCheckException);
    EXPECT_THROW(load(1, {-1, -1, -1}, 9), Korv::CCheckException);
}

} // namespace
} // namespace Pagora
