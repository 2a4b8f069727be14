/*
 * Paints rules and broken pieces on a small page and holds the estimator's ratings to exact
 * numbers. One helper serves all three tests and rates each rule upright and transposed, so a
 * change that treats the orientations differently fails here too. Shape is rated first, then
 * breaks beside a dark side, then the aggressive mode.
 */
#include "ObjectsExtraction/Src/Separators/BlackSeparatorsQualityEstimator.h"
#include "Toolset/Images/ImageFunctions.h"
#include "Toolset/Images/ImageTransforms.h"
#include "Toolset/Images/Regions.h"

#include <gtest/gtest.h>

namespace Pagora {
namespace {

// Rates a horizontal separator among the ink, and checks that the vertical one of the transposed page rates the same.
int rate(const CSRect& rect, const std::vector<CSRect>& ink, bool isAggressive = false)
{
    const auto page = PaintRegions(*CreateBWImage(800, 200, 300), *CreateRegionFromShortRects(ink), Image::BlackColor);
    const CBlackSeparatorsQualityEstimator estimator({58, 60, 8}, isAggressive, *page, *TransposeBWImage(*page));
    const CQuality quality = estimator.EstimateQuality(CBlackSeparator(rect, TOrientation::Horizontal));
    EXPECT_EQ(estimator.EstimateQuality(CBlackSeparator(rect.Transposed(), TOrientation::Vertical)), quality);
    return quality;
}

TEST(BlackSeparatorsQuality, AFreeRuleIsRatedByItsShape)
{
    const std::pair<CSRect, int> cases[] = {{{0, 0, 600, 3}, 1024}, {{0, 197, 58, 200}, 716}, {{0, 9, 70, 12}, 737},
        {{0, 9, 800, 57}, 773}, {{0, 9, 240, 24}, 1024}, {{0, 9, 233, 24}, 1004}, {{0, 9, 800, 159}, 0}};
    for (const auto& [rect, quality] : cases)
        EXPECT_EQ(rate(rect, {rect}), quality) << rect.Width() << " x " << rect.Height();
}

TEST(BlackSeparatorsQuality, BreaksCountOnlyBesideADarkSide)
{
    const CSRect rect(100, 50, 400, 56);
    const std::vector<CSRect> pieces{{100, 50, 198, 56}, {200, 50, 299, 56}, {300, 50, 400, 56}};
    // The added row lies directly under the rule, which ends at 56, so the length sets how much of
    // that side is dark: 75 pixels are a quarter of the rule, 300 all of it.
    const auto withSide = [](std::vector<CSRect> ink, int length) {
        ink.emplace_back(100, 56, 100 + length, 57);
        return ink;
    };
    EXPECT_EQ(rate(rect, withSide(pieces, 75)), 1024);
    EXPECT_EQ(rate(rect, withSide({rect}, 300)), 819);
    // Three pieces of 100 pixels rate 247.
    EXPECT_EQ(rate(rect, withSide(pieces, 300)), 819 * 247 / 1024);
}

TEST(BlackSeparatorsQuality, AggressiveModeAcceptsShorterPiecesAndOverlooksOnePixelBreaks)
{
    // The ink in row 49 darkens the whole upper side, so breaks count. With a gap of 2, six pieces
    // of 48 pixels remain, and 819 * 741 / 1024 is cut to 592.
    const auto rateBroken = [](int gap) {
        std::vector<CSRect> ink{{100, 49, 400, 50}};
        for (int x = 100; x < 400; x += 50)
            ink.emplace_back(x, 50, x + 50 - gap, 56);
        return rate({100, 50, 400, 56}, ink, true);
    };
    EXPECT_EQ(rateBroken(1), 819);
    // Six pieces of 50 pixels rate 741.
    EXPECT_EQ(rateBroken(2), 819 * 741 / 1024);
}

} // namespace
} // namespace Pagora
