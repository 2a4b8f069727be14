/*
 * Tests operations on run-length images against slow definitions that look at single pixels.
 * CNoise makes a small random image and counts its pixels one by one; shows draws the picture that
 * a predicate describes and compares it with the result stroke by stroke. RandomStrokes repeats
 * such checks over many sizes and densities from one seeded generator, so the order of random
 * draws decides which cases are tested. The last tests cover huge lengths, length zero and refused
 * input.
 */
#include "Toolset/Images/RleMorphology.h"

#include "Toolset/Images/ImageFunctions.h"
#include "Toolset/Images/ImageMargins.h"
#include "Toolset/Images/Regions.h"
#include "Toolset/Images/RleMeasures.h"
#include "Toolset/Statistics/Projections.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <random>

namespace Pagora {
namespace {

using Image::IImage;
using Korv::CInternalError;
using Korv::CPtr;
using Korv::CRect;
using CPixels = std::function<bool(int x, int y)>;

// Asks for the pixels row by row from the left, once each, so a predicate that draws random
// numbers gives the same picture for the same seed.
CPtr<IImage> draw(Korv::CSize size, const CPixels& isBlack)
{
    const CPtr<IImage> image = CreateBWImage(size.Width, size.Height, 300);
    Image::CRleImageWriter writer(*image);
    for (int y = 0; y < size.Height; ++y) {
        CRleLineBuffer line;
        for (int x = 0; x < size.Width; ++x) {
            if (isBlack(x, y))
                line.Add(x, x + 1);
        }
        writer.SetLine(y, line);
    }
    return image;
}

// Compares strokes, so that touching ones count as a difference.
bool shows(const CPtr<const IImage>& image, const CPixels& isBlack)
{
    const Image::CRleImageReader actual(*image);
    // The expected picture takes its size from the actual one, so a wrong size has to be checked
    // separately.
    const Image::CRleImageReader expected(*draw(GetImageSize(*image), isBlack));
    for (int y = 0; y < actual.Height(); ++y) {
        if (actual.Line(y) != expected.Line(y))
            return false;
    }
    return true;
}

// A small random image, white all around, with the slow way to measure it.
class CNoise {
public:
    CNoise(Korv::CSize size, std::mt19937& random)
    {
        // From 0 to 8 eighths of the pixels are black on average, so wholly white and wholly black
        // images occur too.
        const unsigned density = random() % 9;
        image = draw(size, [&](int, int) { return random() % 8 < density; });
    }

    operator const IImage&() const { return *image; }
    // Rows outside the image read as empty, so neighbours such as y - 1 in the top row need no
    // bounds check.
    bool operator()(int x, int y) const { return Image::CRleImageReader(*image).LineOrEmpty(y).IsBlack(x); }

    // The rectangle may overhang the image, and what lies outside adds nothing.
    int Count(const CRect& rect) const
    {
        int count = 0;
        for (int y = rect.Top; y < rect.Bottom; ++y) {
            for (int x = rect.Left; x < rect.Right; ++x)
                count += (*this)(x, y);
        }
        return count;
    }

    // Whether some window of so many pixels of the line holds the pixel and has the pixel's colour throughout.
    bool IsInRunOf(int length, int x, int y) const
    {
        // Tries every window that contains x: for length 3 and x = 0 they start at -2, -1 and 0.
        // White windows may reach past the border, so a gap at the edge counts as long.
        for (int left = x - length + 1; left <= x; ++left) {
            if (Count({left, y, left + length, y + 1}) == ((*this)(x, y) ? length : 0))
                return true;
        }
        return false;
    }

private:
    CPtr<IImage> image;
};

struct RandomStrokes : testing::Test {
    std::mt19937 Random{1};

    int Below(int limit) { return static_cast<int>(Random() % limit); }

    // Stops after the first round with a failure, and the trace names that round.
    void ForManyImages(const std::function<void(const CNoise&, Korv::CSize)>& check)
    {
        for (int round = 0; round < 300 && !HasFailure(); ++round) {
            SCOPED_TRACE(round);
            const Korv::CSize size{1 + Below(14), 1 + Below(14)};
            check(CNoise(size, Random), size);
        }
    }
};

TEST_F(RandomStrokes, HorizontalMorphologyMatchesThePixels)
{
    ForManyImages([&](const CNoise& noise, Korv::CSize) {
        const int n = Below(5);
        // Ink spreads to the right only: a pixel is black if it or one of the n pixels to its left
        // is. With n = 1, {2, 5} becomes {2, 6}.
        EXPECT_TRUE(shows(DilateHorizontally(noise, n), [&](int x, int y) {
            return noise.Count({x - n, y, x + 1, y + 1});
        }));
        // A pixel stays if it and the n pixels to its right are black, so n = 1 turns {2, 5} into
        // {2, 4}.
        EXPECT_TRUE(shows(ErodeHorizontally(noise, n), [&](int x, int y) {
            return noise.Count({x, y, x + n + 1, y + 1}) > n;
        }));
        EXPECT_TRUE(shows(
            RemoveShortStrokes(noise, n), [&](int x, int y) { return noise(x, y) && noise.IsInRunOf(n + 1, x, y); }));

        // Gaps of up to n pixels are filled if they have ink on both sides; white that reaches the
        // border stays.
        const auto closed = [&](int x, int y) { return noise(x, y) || !noise.IsInRunOf(n + 1, x, y); };
        EXPECT_TRUE(shows(CloseHorizontalGaps(noise, n), closed));
        const CPtr<IImage> copy = CopyImage(noise);
        CloseHorizontalGapsInPlace(*copy, n);
        EXPECT_TRUE(shows(copy, closed));
        // Erosion looks n pixels to the right and finds white past the border, so unlike gap
        // filling this clears the last n columns.
        EXPECT_TRUE(
            shows(CloseHorizontally(noise, n), [&](int x, int y) { return closed(x, y) && x + n < copy->GetWidth(); }));
    });
}

TEST_F(RandomStrokes, VerticalMorphologyMatchesThePixels)
{
    ForManyImages([&](const CNoise& noise, Korv::CSize size) {
        const int n = Below(9);
        // The range may be empty, start above the image or end below it.
        const CInterval range{Below(6) - 2, Below(18)};
        EXPECT_TRUE(shows(DilateVerticallyInRange(noise, range.Begin, range.End, n), [&](int x, int y) {
            // Rows outside the range keep their pixels. Inside it ink spreads down by n rows, but
            // none enters from above the range.
            return noise.Count({x, range.Contains(y) ? std::max(y - n, range.Begin) : y, x + 1, y + 1});
        }));
        EXPECT_TRUE(shows(ErodeVerticallyInRange(noise, range.Begin, range.End, n), [&](int x, int y) {
            // The window stops at the end of the range or image, and rows past it are not required
            // to be black. In the last row of either, a black pixel therefore survives any n.
            const int bottom = range.Contains(y) ? std::min({y + n + 1, range.End, size.Height}) : y + 1;
            return noise.Count({x, y, x + 1, bottom}) == bottom - y;
        }));
        // The same spread to the right and down: a pixel is black if the square of n + 1 that ends
        // at it holds ink.
        EXPECT_TRUE(shows(DilateInBothDirections(noise, n), [&](int x, int y) {
            return noise.Count({x - n, y - n, x + 1, y + 1});
        }));
        EXPECT_TRUE(shows(RemoveVerticallyIsolatedPixels(noise),
            [&](int x, int y) { return noise(x, y) && (noise(x, y - 1) || noise(x, y + 1)); }));
    });
}

TEST_F(RandomStrokes, CombinationsAndMarginsMatchThePixels)
{
    ForManyImages([&](const CNoise& noise, Korv::CSize size) {
        const CNoise other(size, Random);
        EXPECT_TRUE(shows(UniteRleImages(noise, other), [&](int x, int y) { return noise(x, y) || other(x, y); }));
        EXPECT_TRUE(shows(IntersectRleImages(noise, other), [&](int x, int y) { return noise(x, y) && other(x, y); }));

        const CMargins margins{Below(3), Below(3), Below(3), Below(3)};
        // Where the original image lies within the padded one.
        const CRect place({margins.Left, margins.Top}, size);
        for (const Image::CImageColor& color : {Image::WhiteColor, Image::BlackColor}) {
            const CPtr<const IImage> padded = AddImageMargins(noise, margins, color);
            EXPECT_EQ(GetImageSize(*padded), (Korv::CSize{place.Right + margins.Right, place.Bottom + margins.Bottom}));
            EXPECT_TRUE(shows(padded, [&](int x, int y) {
                return place.Contains(Korv::CPoint{x, y}) ? noise(x - place.Left, y - place.Top) : !color.IsWhite;
            }));
        }
    });
}

TEST_F(RandomStrokes, MeasuresMatchThePixels)
{
    ForManyImages([&](const CNoise& noise, Korv::CSize size) {
        const Korv::CPoint corner{Below(size.Width), Below(size.Height)};
        // The corner lies in the image and the size is at least 1 by 1, so the rectangle fits and
        // is not empty.
        const CRect rect(corner, {1 + Below(size.Width - corner.X), 1 + Below(size.Height - corner.Y)});
        EXPECT_EQ(CountBlackPixelsInShortRect(noise, CSRect(rect)), noise.Count(rect));
        const CPtr<Image::IRegion> around = CreateRegionFromRect(CRect(size));
        // Leaves a frame around the rectangle, so the region consists of several parts and its
        // count is the total less the rectangle's.
        around->Subtract(rect);
        EXPECT_EQ(CountBlackPixelsInRegion(noise, *around), noise.Count(CRect(size)) - noise.Count(rect));

        const CHistogramObject columnsOfRect = CalculateProjectionHistogram(noise, rect);
        // Indices are columns of the image and do not start at 0 for the rectangle.
        ASSERT_EQ(columnsOfRect.Range(), CSRect(rect).Columns());
        for (int x = rect.Left; x < rect.Right; ++x)
            EXPECT_EQ(columnsOfRect[x], noise.Count({x, rect.Top, x + 1, rect.Bottom}));

        const auto [columns, rows] = CalculateProjectionHistograms(noise);
        CRect bounds;
        std::vector<int> runCounts(size.Width);
        int64_t rowRunCount = 0;
        for (int y = 0; y < size.Height; ++y) {
            EXPECT_EQ(rows[y], noise.Count({0, y, size.Width, y + 1}));
            for (int x = 0; x < size.Width; ++x) {
                // A run starts where a black pixel has white before it, and the white surroundings
                // let runs start in the first row or column.
                runCounts[x] += noise(x, y) && !noise(x, y - 1);
                rowRunCount += noise(x, y) && !noise(x - 1, y);
                // Uniting with an empty rectangle changes nothing, so a blank image keeps empty
                // bounds.
                bounds |= noise(x, y) ? CRect(x, y, x + 1, y + 1) : CRect();
            }
        }
        EXPECT_EQ(columns.GetSum(0, size.Width), noise.Count(CRect(size)));
        EXPECT_EQ(CountColumnRuns(Image::CRleImageReader(noise)), runCounts);
        EXPECT_EQ(CountBlackRuns(noise), rowRunCount);
        EXPECT_EQ(GetBlackPixelsBoundingRect(noise), bounds);
    });
}

TEST(RleMorphology, HugeLengthsDoNotWrap)
{
    const auto image = draw({MaxImageSide, 3}, [](int x, int y) { return x == 32000 && y == 1; });
    // 32000 + 1000 is already beyond 32767, the largest 16-bit value, and adding INT_MAX would
    // overflow an int. The ink must simply fill everything to the right and below.
    for (const int length : {1000, INT_MAX})
        EXPECT_TRUE(shows(DilateInBothDirections(*image, length), [](int x, int y) { return x >= 32000 && y >= 1; }));
}

TEST(RleMorphology, ClosingFillsSmallHolesAndLengthZeroDoesNothing)
{
    const auto block = [](int x, int y) { return x < 4 && y < 4; };
    // A 4 by 4 block without column 2 and row 1, gaps one pixel wide that a length of 1 can close.
    const auto image = draw({10, 10}, [&](int x, int y) { return block(x, y) && x != 2 && y != 1; });
    EXPECT_TRUE(shows(CloseInBothDirections(*image, 1), block));
    // Compares pointers: with length 0 the operation hands back the same image object and makes no
    // copy.
    for (const auto operation : {CloseInBothDirections, RemoveShortStrokes, CloseHorizontalGaps})
        EXPECT_EQ(operation(*image, 0).Get(), image.Get());
}

TEST(RleMorphology, RefusesWhatDoesNotFit)
{
    const auto image = CreateBWImage(10, 10, 300);
    // The colour type is checked even for length 0, which would otherwise have nothing to do.
    EXPECT_THROW(DilateHorizontally(*CreateGrayImage(10, 10, 300), 0), CInternalError);
    EXPECT_THROW(ErodeVertically(*image, -1), CInternalError);
    // The sizes agree and only the resolutions differ, which is enough for a refusal.
    EXPECT_THROW(UniteRleImages(*image, *CreateBWImage(10, 10, 200)), CInternalError);
    EXPECT_THROW(CountBlackPixelsInShortRect(*image, {5, 5, 11, 6}), CInternalError);
    EXPECT_THROW(CountBlackPixelsInRegion(*image, *CreateRegionFromRect({-1, 0, 5, 5})), CInternalError);
    EXPECT_THROW(CalculateProjectionHistogram(*image, {5, 5, 11, 6}), CInternalError);
}

} // namespace
} // namespace Pagora
