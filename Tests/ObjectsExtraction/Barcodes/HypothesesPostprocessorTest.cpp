/*
 * Runs the postprocessor on drawn pages and compares the hypothesis list it leaves behind. A test
 * draws bars or sets a mask, adds hypotheses in page pixels, calls run, and then reads the same
 * list, which is changed in place. Hypotheses that were added keep their positions and new ones
 * follow them, so the tests find results by index.
 */
#include "ObjectsExtraction/Barcodes/HypothesesPostprocessor.h"

#include "Tests/Support/TestPage.h"
#include "Toolset/Images/Regions.h"

#include <gtest/gtest.h>

namespace Pagora {
namespace {

using Korv::CRect;
using Testing::CTestPage;

// A linear code: bars of one to four units, with gaps of one to three.
void drawLinearCode(CTestPage& page, const CRect& rect, int unit)
{
    // Bar i takes entry i and the gap after it entry i + 5, reduced modulo 3 and raised by one
    // unit. With unit 4 the first bar is 4 wide and its gap 2 x 4 + 4 = 12, so the second starts
    // 16 to the right. The last bar is clipped to the rectangle.
    static constexpr int Widths[] = {1, 3, 2, 1, 4, 2, 1, 1, 3, 2, 2, 1, 4, 1, 2, 3};
    int x = rect.Left;
    for (int i = 0; x < rect.Right; ++i) {
        const int bar = Widths[i % std::size(Widths)] * unit;
        page.Fill({x, rect.Top, std::min(x + bar, rect.Right), rect.Bottom});
        x += bar + Widths[(i + 5) % std::size(Widths)] % 3 * unit + unit;
    }
}

class HypothesesPostprocessorTest : public testing::Test {
protected:
    CTestPage page{1200, 800};
    CBarcodeHypotheses hypotheses;
    // A quarter of the page's size on each side, and blank unless a test replaces it before
    // calling run.
    Korv::CPtr<Image::IImage> mask = CTestPage(300, 200).BWImage();

    void addHypothesis(const CRect& rect, const CBarcodeTypeSet& types, double angle = 0)
    {
        hypotheses.push_back({.Region = CreateRegionFromRect(rect), .Angle = angle, .Types = types});
    }

    // By default the network's components cover the whole page, so no piece is dropped for lying
    // outside them.
    void run(const CBarcodeTypeSet& requested, const CRect& components = {0, 0, 1200, 800}, bool isFramed = false)
    {
        CBarcodeDetector::CHypothesesPostprocessor postprocessor(
            *page.BWImage(), *mask, *CreateRegionFromRect(components), 0.15F, requested, isFramed, hypotheses);
        postprocessor.Run();
    }

    std::vector<CRect> boundsOfHypotheses() const
    {
        std::vector<CRect> bounds;
        for (const CBarcodeHypothesis& hypothesis : hypotheses)
            bounds.push_back(hypothesis.Region->GetBoundingRect());
        return bounds;
    }
};

TEST_F(HypothesesPostprocessorTest, TwoStackedCodesUnderOneMaskGiveTheWholeAndTwoPieces)
{
    drawLinearCode(page, {200, 100, 800, 300}, 4);
    drawLinearCode(page, {200, 360, 800, 560}, 4);
    addHypothesis({180, 80, 820, 580}, LinearClassTypes);
    run(InitialHypothesisTypes);
    // The whole stays first. The pieces take their top and bottom from the bars but keep the
    // hypothesis's full width, 180 to 820, though the bars only span 200 to 800.
    EXPECT_EQ(
        boundsOfHypotheses(), (std::vector<CRect>{{180, 80, 820, 580}, {180, 100, 820, 300}, {180, 360, 820, 560}}));
    for (const CBarcodeHypothesis& piece : std::span(hypotheses).subspan(1)) {
        EXPECT_EQ(piece.Types, LinearClassTypes);
        EXPECT_EQ(piece.Angle, 0);
    }
}

TEST_F(HypothesesPostprocessorTest, PiecesOutsideTheNetworksComponentsAreNotCutOff)
{
    drawLinearCode(page, {200, 100, 800, 300}, 4);
    drawLinearCode(page, {200, 360, 800, 560}, 4);
    addHypothesis({180, 80, 820, 580}, LinearClassTypes);
    // The component ends at 320, above the second code's top at 360, so only the first code
    // becomes a piece.
    run(InitialHypothesisTypes, {180, 80, 820, 320});
    EXPECT_EQ(boundsOfHypotheses(), (std::vector<CRect>{{180, 80, 820, 580}, {180, 100, 820, 300}}));
}

TEST_F(HypothesesPostprocessorTest, FourBarsAreMarkedWhenAskedForAndNeverCut)
{
    // Wide bars of 60 and narrow ones of 24, a ratio of 2.5, make this a four-bar code.
    page.Fill({100, 100, 160, 700}).Fill({184, 100, 208, 700}).Fill({232, 100, 256, 700}).Fill({280, 100, 340, 700});
    addHypothesis({90, 90, 350, 710}, InitialHypothesisTypes);
    // Four-bar types are not requested, so the bars are not recognised as such: the types stay as
    // they were and the cutting goes ahead.
    run(LinearClassTypes - FourBarTypes);
    EXPECT_EQ(hypotheses[0].Types, InitialHypothesisTypes);
    // Unless it is a four-bar code, its two wide bars are pieces long enough to be taken for codes of their own.
    EXPECT_EQ(hypotheses.size(), 3u);

    hypotheses.clear();
    addHypothesis({90, 90, 350, 710}, InitialHypothesisTypes);
    run(FourBarTypes);
    ASSERT_EQ(hypotheses.size(), 1u);
    EXPECT_EQ(hypotheses[0].Types, FourBarTypes);
    // It reaches over half the page's height in its left half.
    EXPECT_EQ(hypotheses[0].Angle, 0);
}

TEST_F(HypothesesPostprocessorTest, LargeFourBarCodesPointAwayFromThePageEdgeTheyLieOn)
{
    // On the 1200 x 800 page the first three reach over half the height or width: 600 tall in the
    // right half, then 1000 wide at the top and at the bottom. The last is only 200 x 200 and
    // keeps the angle 7 it came with.
    const std::pair<CRect, double> cases[] = {
        {{700, 100, 800, 700}, 180},
        {{100, 100, 1100, 200}, 90},
        {{100, 600, 1100, 700}, -90},
        {{100, 100, 300, 300}, 7},
    };
    for (const auto& [rect, angle] : cases)
        addHypothesis(rect, FourBarTypes, 7);
    run(FourBarTypes);
    for (int i = 0; i < std::ssize(cases); ++i)
        EXPECT_EQ(hypotheses[i].Angle, cases[i].second) << i;
}

TEST_F(HypothesesPostprocessorTest, PiecesOfOneCodeAreMergedBesideThemselves)
{
    const CBarcodeTypeSet types = LinearClassTypes;
    addHypothesis({100, 100, 400, 200}, types, 2);
    // Ten pixels to the right of the first, with the same top and bottom and half its area.
    addHypothesis({410, 100, 560, 200}, types, 3);
    // As large as the first: equal areas are never merged.
    addHypothesis({100, 500, 400, 600}, types);
    run(CBarcodeTypeSet{2, 3, 121});
    ASSERT_EQ(hypotheses.size(), 4u);
    EXPECT_EQ(hypotheses[3].Region->GetBoundingRect(), (CRect{100, 100, 560, 200}));
    // The sum 30000 + 15000: the merged region joins the two pieces without filling the gap,
    // though its bounds span it.
    EXPECT_EQ(hypotheses[3].Region->GetArea(), 45000);
    EXPECT_EQ(hypotheses[3].Types, (CBarcodeTypeSet{2, 121}));
    // The angle comes from the larger piece, not the smaller one's 3 or a mean of both.
    EXPECT_EQ(hypotheses[3].Angle, 2);
}

TEST_F(HypothesesPostprocessorTest, AFramingMaskAddsItsBarsAsFourBarHypotheses)
{
    CTestPage frame(300, 200);
    frame.Frame(frame.Rect(), 20);
    mask = frame.BWImage();
    // The page is blank and the list empty, so the four hypotheses can come only from the mask's
    // borders.
    run(FourBarTypes, {0, 0, 1200, 800}, true);
    ASSERT_EQ(hypotheses.size(), 4u);
    for (const CBarcodeHypothesis& bar : hypotheses)
        EXPECT_EQ(bar.Types, FourBarTypes);
    // The left bar is tall, in the left half: its bars point right.
    EXPECT_EQ(hypotheses[0].Angle, 0);
    EXPECT_EQ(hypotheses[0].Region->GetBoundingRect().Left, 0);

    hypotheses.clear();
    // The framing mask is still in place; only the requested types differ, and without four-bar
    // types no bars are added.
    run(LinearClassTypes - FourBarTypes, {0, 0, 1200, 800}, true);
    EXPECT_TRUE(hypotheses.empty());
}

} // namespace
} // namespace Pagora
