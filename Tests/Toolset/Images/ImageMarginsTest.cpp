/*
 * Checks how page images are padded, measured and resized, mostly on small synthetic images whose
 * expected numbers can be worked out by hand. Several tests pad a block with AddImageMargins() and
 * then measure the page, so a wrong margin order or offset shows up in the measured rectangle or
 * sums. A coordinates converter passed along collects the steps that map the source to the result.
 */
#include "Toolset/Images/ImageMargins.h"

#include "Toolset/Images/Converters.h"
#include "Toolset/Images/ImageFunctions.h"
#include "Toolset/Statistics/Projections.h"
#include "Toolset/Structures/DebugInfoLogger.h"

#include <gtest/gtest.h>

#include <climits>

namespace Pagora {
namespace {

using Image::TColorType;
using Image::WhiteColor;
using Korv::CInternalError;
using Korv::CRect;
using Korv::CSize;

TEST(ImageMargins, PaddedBlockIsFoundAgainInEveryColorType)
{
    for (const TColorType type : {TColorType::BlackWhite, TColorType::Gray, TColorType::Color}) {
        const auto block = Image::CreateImage(type, {200, 200, 300, 300}, Image::BlackColor);
        const auto converter = CreateCompoundCoordinatesConverter();
        // Empty margins give back the same image object and record no step.
        EXPECT_EQ(AddImageMargins(*block, {}, WhiteColor, converter).Get(), block.Get());
        EXPECT_EQ(converter->GetStepCount(), 0);

        const auto page = AddImageMargins(*block, {500, 600, 100, 20}, WhiteColor, converter);
        EXPECT_EQ(converter->ToTarget(GetImageRect(*block)), CRect(500, 600, 700, 800));
        // The block grows by 50 pixels a side, but its bottom, 850, is cut to the page height, 600
        // + 200 + 20 = 820.
        EXPECT_EQ(GetContentRectWithMargin(*page), CRect(450, 550, 750, 820));
        EXPECT_EQ(GetContentRectWithMargin(*CreateImageFromSource(*page)), CRect()) << "a blank page";

        EXPECT_THROW(AddImageMargins(*block, {.Top = -1}, WhiteColor), CInternalError);
        // The two margins overflow an int when summed, which raises a different exception from a
        // negative margin.
        EXPECT_THROW(AddImageMargins(*block, {INT_MAX, 0, INT_MAX, 0}, WhiteColor), Korv::CCheckException);
    }
}

TEST(ImageMargins, ContentIsMoreThanTwoLevelsFromWhite)
{
    // Gray is 0 at white and grows with darkness, while color channels fall from 255. One channel
    // three levels away is enough to make a pixel content.
    const Image::CImageColor faint{.Blue = 253, .Green = 254, .Red = 255, .Gray = 2};
    const Image::CImageColor visible{.Blue = 255, .Green = 255, .Red = 252, .Gray = 3};
    for (const TColorType type : {TColorType::Gray, TColorType::Color}) {
        const auto page = AddImageMargins(*Image::CreateImage(type, {1, 1, 5, 5}, visible), {4, 3, 4, 4}, faint);
        EXPECT_EQ(GetContentRectWithMargin(*page), CRect(3, 2, 6, 5)) << "the margin is at least a pixel";
    }
}

TEST(ImageMargins, GrayProjectionSumsTheValues)
{
    const auto page = AddImageMargins(*CreateFilledImage(1, 2, 300, {.Gray = 100}), {2, 1, 1, 1}, {.Gray = 1});
    const CHistogramObject columns = CalculateProjectionHistogram(*page, {1, 0, 3, 3});
    // Bins go by page column. Within rows 0 to 2, column 1 is all margin, 1 + 1 + 1, and column 2
    // crosses the block, 1 + 100 + 100.
    EXPECT_EQ(columns[1], 3);
    EXPECT_EQ(columns[2], 201);
    EXPECT_THROW(CalculateProjectionHistogram(*CreateColorImage(2, 2, 300)), CInternalError);
}

TEST(ImageMargins, SizesBecomeMultiplesOf64WithinTheLimit)
{
    // Sides round to the nearest multiple, at least 64: 31 gives 64 and 96 gives 128. An image
    // over the limit first shrinks in proportion, so 1000 x 500 becomes 512 x 256, not 512 x 512.
    const std::tuple<CSize, int, CSize> cases[] = {{{100, 50}, 256, {128, 64}}, {{31, 96}, 256, {64, 128}},
        {{1000, 500}, 512, {512, 256}}, {{10, 1000}, 512, {64, 512}}, {{128, 64}, 256, {128, 64}}};
    for (const auto& [size, limit, expected] : cases) {
        const auto image = CreateGrayImage(size.Width, size.Height, 300);
        const auto converter = CreateCompoundCoordinatesConverter();
        const auto stretched = StretchImageToMultipleOf64(*image, converter, limit);
        EXPECT_EQ(stretched->GetInfo(), (Image::CImageInfo{expected.Width, expected.Height, 300, 300}));
        EXPECT_EQ(stretched.Get() == image.Get(), size == expected);
        // A step is recorded even when the size already fits and the same image comes back.
        EXPECT_EQ(converter->GetStepCount(), 1);
        EXPECT_EQ(converter->GetTargetSize(), expected);
    }
    EXPECT_THROW(StretchImageToMultipleOf64(*CreateGrayImage(9, 9, 300), nullptr, 100), CInternalError);
}

TEST(ImageMargins, OnlyTheRectangleOfAnImageIsScaled)
{
    // The power is a divisor: 2 divides the sides by 4, and -1 doubles them.
    EXPECT_EQ(ScaleImageRectByPowerOfTwo({0, 0, 400, 200}, 2), CSRect(0, 0, 100, 50));
    EXPECT_EQ(ScaleImageRectByPowerOfTwo({0, 0, 5, 3}, -1), CSRect(0, 0, 10, 6));
    EXPECT_THROW(ScaleImageRectByPowerOfTwo({1, 0, 5, 3}, 1), CInternalError);
}

TEST(DebugInfoLogger, NeedsOneResolution)
{
    EXPECT_EQ(CDebugInfoLogger(*CreateBWImage(1, 1, 300)).Resolution(), 300);
    EXPECT_THROW(CDebugInfoLogger(*CreateBWImageLike({1, 1, 300, 200})), CInternalError);
}

} // namespace
} // namespace Pagora
