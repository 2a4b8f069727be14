#include "ObjectsExtraction/Barcodes/BarcodeMask.h"
#include "ObjectsExtraction/Barcodes/BarcodeTiles.h"
#include "ObjectsExtraction/Barcodes/FourBarCodes.h"
#include "ObjectsExtraction/Barcodes/HypothesesPostprocessor.h"
#include "ObjectsExtraction/Barcodes/ProjectionSplit.h"
#include "Tests/Support/TestPage.h"
#include "Toolset/Images/Regions.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Pagora {
namespace {

using Korv::CPoint;
using Korv::CRect;
using Testing::CTestPage;

CHistogramObject makeProfile(const std::vector<int>& values)
{
    CHistogramObject profile(0, static_cast<int>(values.size()));
    for (int i = 0; i < std::ssize(values); ++i)
        profile[i] = values[i];
    return profile;
}

// Runs of the given lengths at the value 10, each followed by a gap of 3 zeros.
CHistogramObject makeRunsProfile(const std::vector<int>& runs)
{
    std::vector<int> values(3, 0);
    for (const int run : runs) {
        values.insert(values.end(), run, 10);
        values.insert(values.end(), 3, 0);
    }
    return makeProfile(values);
}

// A mask plane with a blob whose value falls from 1 to 0 over a few pixels round its core.
CBarcodeSegmentation makeSoftBlob(Korv::CSize size, const CRect& core, int edge)
{
    CBarcodeSegmentation segmentation(size, 7);
    for (int y = 0; y < size.Height; ++y) {
        for (int x = 0; x < size.Width; ++x) {
            const int dx = std::max({core.Left - x, x - core.Right + 1, 0});
            const int dy = std::max({core.Top - y, y - core.Bottom + 1, 0});
            const float distance = std::hypot(static_cast<float>(dx), static_cast<float>(dy));
            segmentation.MaskPlane()[y * size.Width + x] = std::max(0.F, 1 - distance / static_cast<float>(edge));
        }
    }
    return segmentation;
}

TEST(BarcodeMaskTest, OtsuThresholdsNeedValuesBetweenTheTwoLevels)
{
    EXPECT_EQ(CalculateOtsuThreshold(std::vector<float>(50, 0.4F)), 0);
    // Between paper at 0 and barcode at 1 every bin is as good as the first.
    std::vector<float> hard(100, 0.F);
    std::fill_n(hard.begin(), 30, 1.F);
    EXPECT_EQ(CalculateOtsuThreshold(hard), 0);
    EXPECT_EQ(CreateBarcodeMask(makeSoftBlob({40, 30}, {0, 0, 0, 0}, 1)), nullptr);

    std::vector<float> levels(100, 0.2F);
    std::fill_n(levels.begin(), 40, 0.8F);
    // Bin 51 holds the low values, and the classes split right after it.
    EXPECT_EQ(CalculateOtsuThreshold(levels), Korv::rational(51, 256));
}

// So many values of each bin, in order.
std::vector<float> makeBinValues(const std::vector<std::pair<int, int>>& counts)
{
    std::vector<float> values;
    for (const auto& [bin, count] : counts)
        values.insert(values.end(), count, static_cast<float>(bin) / 255);
    return values;
}

TEST(BarcodeMaskTest, OtsuThresholdsCompareTheSplitsExactly)
{
    // Splitting after bin 10 and after bin 104 part these classes exactly as well; rounding the variances would take
    // the second.
    EXPECT_EQ(CalculateOtsuThreshold(makeBinValues({{10, 4281}, {104, 7135}, {245, 1427}})), Korv::rational(10, 256));
    // Times 16^2 the variances after bin 0 and after bin 19 are 41291 4/13 and 41291 4/5: the whole parts tie and the
    // remainders decide. The bins between 19 and 35 split as well as 19 does, and the first of them wins.
    EXPECT_EQ(CalculateOtsuThreshold(makeBinValues({{0, 3}, {19, 2}, {35, 11}})), Korv::rational(19, 256));
    // Times 9^2 the variances after bin 40 and after bin 43 are 112 4/8 and 112 9/18: exactly as good, and the first
    // wins, though the second remainder has the larger numerator.
    EXPECT_EQ(CalculateOtsuThreshold(makeBinValues({{40, 1}, {43, 5}, {45, 3}})), Korv::rational(40, 256));
    // The largest plane, that of the tiled pass, where the terms of the variances pass 64 bits.
    EXPECT_EQ(CalculateOtsuThreshold(makeBinValues({{51, 2516582}, {204, 1677722}})), Korv::rational(51, 256));
}

TEST(BarcodeMaskTest, AHardMaskFindsNothingAndASoftOneIsBlackOverTheBlob)
{
    CBarcodeSegmentation hard({40, 30}, 7);
    for (int y = 10; y < 20; ++y)
        std::fill_n(hard.MaskPlane().begin() + y * 40 + 10, 20, 1.F);
    EXPECT_EQ(CreateBarcodeMask(hard), nullptr);

    const Korv::CPtr<Image::IImage> mask = CreateBarcodeMask(makeSoftBlob({40, 30}, {10, 10, 30, 20}, 4));
    ASSERT_NE(mask, nullptr);
    EXPECT_TRUE(Image::IsBWImage(*mask));
    EXPECT_EQ(Testing::CountBlackPixels(*mask, {10, 10, 30, 20}), 200);
    EXPECT_EQ(Testing::CountBlackPixels(*mask, {0, 0, 40, 5}), 0);
}

TEST(BarcodeMaskTest, ExpandingARectangleMovesEverySideOutwardByTheMargin)
{
    const CRectCorners corners{CPoint{0, 0}, CPoint{20, 0}, CPoint{20, 10}, CPoint{0, 10}};
    // The shorter side 10 times 0.15 / 0.85.
    EXPECT_NEAR(GetRotatedRectMargin(0.15F, corners), 1.7647, 1e-4);
    EXPECT_EQ(ExpandRotatedRect(corners, 0.15F), (CRectCorners{CPoint{-2, -2}, {22, -2}, {22, 12}, {-2, 12}}));
    EXPECT_EQ(ExpandRotatedRect(corners, 0), corners);
    EXPECT_THROW(GetRotatedRectMargin(0.5F, corners), Korv::CInternalError);

    const CRectCorners diamond{CPoint{10, 0}, CPoint{20, 10}, CPoint{10, 20}, CPoint{0, 10}};
    const CRectCorners grown = ExpandRotatedRect(diamond, 0.25F);
    // Each side of length 14.1 moves out by 4.7: the top corner by 6.7.
    EXPECT_EQ(grown[0], (CPoint{10, -7}));
    EXPECT_DOUBLE_EQ(GetOutlineArea(Zintrax::Geometry::CPolygon({{10, 0}, {20, 10}, {10, 20}, {0, 10}})), 200);
    EXPECT_EQ(GetOutlineArea(Zintrax::Geometry::CPolygon({{10, 0}, {20, 10}})), 0);
}

TEST(BarcodeMaskTest, AMaskFramesThePatchWhenItsBordersOutweighItsMiddleBothWays)
{
    CTestPage frame(100, 80);
    frame.Frame(frame.Rect(), 12);
    EXPECT_TRUE(IsFramedMask(*frame.BWImage()));

    CTestPage sides(100, 80);
    sides.Fill({0, 0, 12, 80}).Fill({88, 0, 100, 80});
    EXPECT_FALSE(IsFramedMask(*sides.BWImage()));

    CTestPage block(100, 80);
    block.Fill({20, 20, 80, 60});
    EXPECT_FALSE(IsFramedMask(*block.BWImage()));
}

TEST(FourBarCodesTest, FourRunsPassWhenTheWideOnesAreTwiceTheNarrowOnes)
{
    // Recorded lengths are one longer than the runs.
    const std::pair<std::vector<int>, bool> cases[] = {
        {{9, 9, 4, 4}, true},
        {{4, 9, 4, 9}, true},
        {{19, 19, 4, 4}, false},
        {{9, 9, 4, 4, 4}, false},
        {{9, 9, 4}, false},
    };
    for (const auto& [runs, isFourBar] : cases) {
        const CHistogramObject profile = makeRunsProfile(runs);
        EXPECT_EQ(HasFourBarProfile(profile, profile.Begin(), profile.End() - 1), isFourBar)
            << ::testing::PrintToString(runs);
    }
}

TEST(FourBarCodesTest, FourBarsAreFoundUprightOrLyingButNotSquat)
{
    CTestPage bars(300, 1000);
    bars.Fill({20, 50, 80, 950}).Fill({104, 50, 128, 950}).Fill({152, 50, 176, 950}).Fill({200, 50, 260, 950});
    EXPECT_TRUE(IsFourBarImage(*bars.BWImage()));
    EXPECT_TRUE(IsFourBarImage(*bars.Transposed().BWImage()));

    CTestPage squat(300, 500);
    squat.Fill({20, 50, 80, 450}).Fill({104, 50, 128, 450}).Fill({152, 50, 176, 450}).Fill({200, 50, 260, 450});
    EXPECT_FALSE(IsFourBarImage(*squat.BWImage()));

    CTestPage even(300, 1000);
    even.Fill({20, 50, 60, 950}).Fill({90, 50, 130, 950}).Fill({160, 50, 200, 950}).Fill({230, 50, 270, 950});
    EXPECT_FALSE(IsFourBarImage(*even.BWImage()));
}

TEST(FourBarCodesTest, BorderBarsAreNineCellsWideAtLeast)
{
    std::vector<int> values(40, 1);
    std::fill_n(values.begin() + 2, 9, 20);
    std::fill_n(values.begin() + 30, 8, 20);
    const CBorderBars bars = FindBorderBars(makeProfile(values), 20, 0);
    ASSERT_TRUE(bars.Low.has_value());
    EXPECT_EQ(*bars.Low, (CInterval{2, 11}));
    EXPECT_FALSE(bars.High.has_value());
    EXPECT_EQ(FindBorderBars(makeProfile(std::vector<int>(8, 5)), 4, 0).Low, std::nullopt);

    // The margin ratio widens a bar as the network's components were widened: 9 x 0.25 / 0.75 = 3.
    EXPECT_EQ(*FindBorderBars(makeProfile(values), 20, 0.25F).Low, (CInterval{0, 14}));
}

TEST(FourBarCodesTest, AFramingMaskGivesItsFourBarsBetweenThem)
{
    CTestPage mask(200, 100);
    mask.Frame(mask.Rect(), 10);
    const std::vector<CRect> bars = FindFrameBars(*mask.BWImage(), 0);
    // A high bar runs from the last cell below the low level up to the last one above the high level, that one left
    // out.
    EXPECT_EQ(bars, (std::vector<CRect>{{0, 10, 10, 89}, {10, 0, 189, 10}, {189, 10, 199, 89}, {10, 89, 189, 99}}));

    CTestPage blank(200, 100);
    EXPECT_TRUE(FindFrameBars(*blank.BWImage(), 0).empty());
}

TEST(ProjectionSplitTest, FewPiecesStayAndManyAreRebuiltBetweenTheWidestGaps)
{
    // A twentieth of 100 is 5: values above it make pieces.
    const CHistogramObject three = makeProfile({0, 9, 9, 0, 6, 5, 0, 0, 7});
    EXPECT_EQ(SplitProjection(TOrientation::Horizontal, three, 100), (CProfilePieces{{1, 3}, {4, 5}, {8, 9}}));

    // Two codes of five bars each, with a gap of 30 between them: the gaps between bars are too narrow.
    std::vector<int> values(10, 0);
    for (int code = 0; code < 2; ++code) {
        for (int bar = 0; bar < 5; ++bar) {
            values.insert(values.end(), 4, 50);
            values.insert(values.end(), 2, 0);
        }
        values.insert(values.end(), code == 0 ? 30 : 10, 0);
    }
    const CHistogramObject two = makeProfile(values);
    EXPECT_EQ(SplitProjectionSimple(two, 5).size(), 10u);
    // The gaps after the first code's last bar: 32 wide, from 38 to 70; half of it goes to each side.
    EXPECT_EQ(SplitProjection(TOrientation::Horizontal, two, 100), (CProfilePieces{{0, 54}, {54, 110}}));
}

TEST(BarcodeTilesTest, TilesOverlapAndTheLastReachesThePaddedEnd)
{
    EXPECT_EQ(GetLastTileStart(1024, 1024, 128), 0);
    EXPECT_EQ(GetLastTileStart(2048, 1024, 128), 0);
    EXPECT_EQ(GetLastTileStart(3000, 1024, 128), 1792);
    EXPECT_THROW(GetLastTileStart(3000, 128, 128), Korv::CInternalError);

    CTestPage page(3000, 1000);
    const Korv::CPtr<const Image::IImage> padded = PadImageForTiles(*page.GrayImage());
    // 3000 - 1792 = 1208 pads to 1216; 1000 to 1024.
    EXPECT_EQ(Image::GetImageSize(*padded), (Korv::CSize{3008, 1024}));
    std::vector<CRect> tiles = LayOutBarcodeTiles({3000, 1000}, {3008, 1024});
    EXPECT_EQ(tiles, (std::vector<CRect>{{0, 0, 1024, 1024}, {896, 0, 1920, 1024}, {1792, 0, 3008, 1024}}));
    SortTilesByArea(tiles);
    EXPECT_EQ(tiles.back(), (CRect{1792, 0, 3008, 1024}));
}

TEST(HypothesesGeometryTest, IntervalsOverlapStronglyByAQuarterOfTheLonger)
{
    const std::pair<std::array<int, 4>, bool> cases[] = {
        {{0, 100, 100, 150}, false},
        {{0, 100, 74, 150}, true},
        {{0, 100, 75, 150}, false},
        {{10, 50, 0, 100}, true},
        {{50, 150, 0, 76}, true},
    };
    for (const auto& [intervals, isStrong] : cases) {
        EXPECT_EQ(IntervalsOverlapStrongly(intervals[0], intervals[1], intervals[2], intervals[3]), isStrong)
            << ::testing::PrintToString(intervals);
    }
    EXPECT_THROW(IntervalsOverlapStrongly(5, 5, 0, 10), Korv::CInternalError);
}

TEST(HypothesesGeometryTest, OpeningShrinksEverySideByTenPixelsAtLeast)
{
    EXPECT_EQ(GetOpeningSize(Korv::rational(3, 5), *CreateRegionFromRect({0, 0, 100, 30})), (Korv::CSize{-20, -10}));
    EXPECT_EQ(GetMinPointDistance(*CreateRegionFromRect({0, 0, 10, 10}), *CreateRegionFromRect({13, 14, 20, 20})), 25);
}

} // namespace
} // namespace Pagora
