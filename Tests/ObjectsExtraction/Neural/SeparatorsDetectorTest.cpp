/*
 * Checks how separators are made from a grid of rule probabilities and from born-digital rules,
 * and which source wins where. A test paints rules in grid cells, adds born-digital ones in
 * working-page pixels and sets the regions in page-image pixels; detect() then builds a detector
 * from that state and returns both lists. Three frames therefore meet here, and they differ by a
 * scale in the tests that replace the converter. Expected rectangles are in the frame of the
 * working page.
 */
#include "ObjectsExtraction/Src/Neural/SeparatorsDetector.h"

#include "ObjectsExtraction/Src/Separators/SeparatorLists.h"
#include "Tests/Support/CallFrameTest.h"
#include "Tests/Support/TestObjects.h"
#include "Toolset/Images/Converters.h"
#include "Toolset/Images/Regions.h"

#include <gmock/gmock.h>

namespace Pagora::Testing {
namespace {

using Korv::CRect;
using testing::ElementsAre;
using testing::IsEmpty;
using enum TOrientation;
using CRects = std::vector<CSRect>;

// A page of 300 dpi in the working frame, which is that of the page image too; the separators grid has 8 of its
// pixels to a cell.
constexpr Korv::CSize PageSize{2400, 3200};
constexpr Korv::CSize GridSize{300, 400};
constexpr int Resolution = 300;
constexpr float RuleProbability = 0.9F;
// The tests tell the two sources apart by this: it is expected on a rule that the network found,
// and BestQuality on a born-digital rule that is handed on.
constexpr CQuality NeuralQuality{921};

class SeparatorsDetectorTest : public CCallFrameTest {
protected:
    CObjectDetectionHeadsResults heads;
    CObjectsDetectionContext context;
    CXBlackSeparators xSeparators;

    SeparatorsDetectorTest()
    {
        context.Converter = CreateCoordinatesConverter(PageSize);
        // The single plane covers the whole page: 2400 / 300 = 3200 / 400 = 8 pixels to a cell,
        // and 300 dpi / 8 = 75/2.
        CHeadOutput output{CDnnTensor(GridSize.Width, GridSize.Height, 1), {75, 2},
            CreateSizeScalingCoordinatesConverter(PageSize, GridSize), CreateRegionFromRect(CRect(GridSize))};
        // With zero everywhere, the grid shows just the rules that a test draws.
        std::ranges::fill(output.Tensor.View().Buffer(), 0.F);
        heads.GetSlot(TObjectDetectionHeadType::Separators) = std::make_unique<CHeadOutput>(std::move(output));
    }

    // In cells of the grid.
    void drawRule(const CRect& cells, float probability = RuleProbability)
    {
        // Right and Bottom are exclusive. A cell is overwritten and not added to, so the crossing
        // of two rules keeps the probability of one.
        const CPlaneView<float> plane = heads.GetSlot(TObjectDetectionHeadType::Separators)->Tensor.View().GetPlane(0);
        for (int y = cells.Top; y < cells.Bottom; ++y) {
            for (int x = cells.Left; x < cells.Right; ++x)
                plane(x, y) = probability;
        }
    }

    // The rectangle is in pixels of the working page, unlike the cells of drawRule.
    void addXRule(const CSRect& rect, TOrientation orientation)
    {
        xSeparators.Add(Korv::MakeObject<CXBlackSeparator>(rect, orientation));
    }

    // The detector is built anew in each call, so a test may change the context or the grid
    // between calls. Without heads it is given a null pointer, which is accepted only while there
    // are no region rectangles.
    CBlackSeparatorsLists detect(bool withHeads = true)
    {
        CBlackSeparatorsLists found;
        // Whatever was there goes first.
        found.Horizontal.AddLast(CreateEmptyBlackSeparatorNode(Horizontal));
        // The horizontal list already holds a node here, so a Detect that appended to it would
        // show up as an extra rectangle in the comparisons.
        const CSeparatorsDetector detector(withHeads ? &heads : nullptr, &xSeparators, Resolution, context);
        detector.Detect(found.Horizontal, found.Vertical);
        return found;
    }
};

TEST_F(SeparatorsDetectorTest, TableGivesOneThinSeparatorForEachRule)
{
    context.RegionRects = {CRect(PageSize)};
    // The rules cross the last column.
    for (const int row : {100, 130, 160, 190})
        drawRule({50, row, 150, row + 1});
    // Rows 100 to 190 need the exclusive end 191, which gives pixels 800 to 191 * 8 = 1528.
    for (const int column : {50, 100, 150})
        drawRule({column, 100, column + 1, 191});
    // A dash of 8 cells, 64 pixels.
    drawRule({200, 300, 208, 301});
    const CBlackSeparatorsLists found = detect();

    // The rows were drawn up to cell 150, or pixel 1200, but the last column fills cell 150 in the
    // same rows, so they end at 151 * 8 = 1208. The dash is not among them.
    EXPECT_THAT(RectsOf(found.Horizontal),
        ElementsAre(CSRect(400, 800, 1208, 808), CSRect(400, 1040, 1208, 1048), CSRect(400, 1280, 1208, 1288),
            CSRect(400, 1520, 1208, 1528)));
    EXPECT_THAT(RectsOf(found.Vertical),
        ElementsAre(CSRect(400, 800, 408, 1528), CSRect(800, 800, 808, 1528), CSRect(1200, 800, 1208, 1528)));
    for (const CBlackSeparatorsList* list : {&found.Horizontal, &found.Vertical}) {
        for (const CBlackSeparatorListNode& separator : *list) {
            EXPECT_EQ(separator->Quality(), NeuralQuality);
            ASSERT_EQ(separator->Components().size(), 1);
            const CRasterComponent& component = *separator->Components()[0];
            EXPECT_EQ(component.Rect(), separator.Rect());
            EXPECT_EQ(separator->Properties(), component.Properties());
            // The component is a solid rectangle with one stroke to a row: the first horizontal
            // one is 808 x 8, so it has 6464 black pixels in 8 strokes of 808.
            EXPECT_EQ(component.Properties().BlackPixelCount, separator.Rect().Area());
            EXPECT_EQ(component.Properties().HorizontalStrokeCount, separator.Rect().Height());
            EXPECT_EQ(component.Properties().MaxHorizontalStroke, separator.Rect().Width());
            EXPECT_EQ(separator->OwnRegion()->GetBoundingRect(), separator.Rect().ToRect());
        }
    }
    EXPECT_FALSE(found.Vertical.First()->Object().IsInverted());
    EXPECT_TRUE(found.Vertical.First()->Object().IsVertical());
}

// The region ends at grid row 1600 / 8 = 200. The first rule ends exactly there and is kept; the
// second goes on to pixel 1608 and is dropped whole, not cut at the border.
TEST_F(SeparatorsDetectorTest, CandidateThatLeavesTheDetectionRegionIsDropped)
{
    context.RegionRects = {{0, 0, 2400, 1600}};
    drawRule({50, 100, 51, 200});
    drawRule({60, 100, 61, 201});
    EXPECT_THAT(RectsOf(detect().Vertical), ElementsAre(CSRect(400, 800, 408, 1600)));
}

// With neither heads nor regions, AreRegionsFromContent decides: when it is set the rules are
// handed on, and when it is clear nothing is found.
TEST_F(SeparatorsDetectorTest, WithoutDetectionEveryBornDigitalRuleIsHandedOn)
{
    addXRule({100, 100, 900, 104}, Horizontal);
    addXRule({100, 200, 104, 900}, Vertical);
    context.AreRegionsFromContent = true;
    const CBlackSeparatorsLists found = detect(false);
    EXPECT_THAT(RectsOf(found.Horizontal), ElementsAre(CSRect(100, 100, 900, 104)));
    EXPECT_THAT(RectsOf(found.Vertical), ElementsAre(CSRect(100, 200, 104, 900)));
    EXPECT_EQ(found.Horizontal.First()->Object().Quality(), BestQuality);
    EXPECT_NE(found.Horizontal.First()->Object().XInfo(), nullptr);

    context.AreRegionsFromContent = false;
    EXPECT_TRUE(detect(false).Horizontal.IsEmpty());
}

// The first born-digital rule coincides with the network's, as cells 20 to 120 of row 40 are
// pixels 160 to 960 at 320. The second lies inside the region where the network saw nothing, and
// is lost. The vertical one runs to 2000, past the border at 1600, and is handed on uncut.
TEST_F(SeparatorsDetectorTest, BornDigitalRulesInsideTheDetectionRegionGiveWayToTheNetwork)
{
    context.RegionRects = {{0, 0, 1200, 1600}};
    context.AreRegionsFromContent = true;
    drawRule({20, 40, 120, 41});
    addXRule({160, 320, 960, 328}, Horizontal);
    addXRule({100, 1000, 1100, 1004}, Horizontal);
    addXRule({1000, 200, 1004, 2000}, Vertical);
    const CBlackSeparatorsLists found = detect();
    EXPECT_THAT(RectsOf(found.Horizontal), ElementsAre(CSRect(160, 320, 960, 328)));
    EXPECT_THAT(RectsOf(found.Vertical), ElementsAre(CSRect(1000, 200, 1004, 2000)));
    EXPECT_EQ(found.Horizontal.First()->Object().Quality(), NeuralQuality);
    // The network's rule is the born-digital one that it was drawn from.
    EXPECT_NE(found.Horizontal.First()->Object().XInfo(), nullptr);
    EXPECT_EQ(found.Vertical.First()->Object().Quality(), BestQuality);
}

TEST_F(SeparatorsDetectorTest, HalvedWorkingPageKeepsItsOwnFrame)
{
    // The working page is the page image halved; the region covers the left half of the page image.
    context.Converter = CreateSizeScalingCoordinatesConverter({1200, 1600}, PageSize);
    // The rule at cell 50 is at 400 in the page image and at 200 on the working page; the one at
    // cell 160 is at 1280, outside the region. Born-digital rules are in working pixels already:
    // 100 means 200 in the image, inside the region, so that rule gives way, while 700 means 1400
    // and stays.
    context.RegionRects = {{0, 0, 1200, 3200}};
    context.AreRegionsFromContent = true;
    drawRule({50, 100, 51, 200});
    drawRule({160, 100, 161, 200});
    addXRule({100, 1000, 104, 1400}, Vertical);
    addXRule({700, 100, 704, 900}, Vertical);
    const CBlackSeparatorsLists found = detect();
    EXPECT_THAT(RectsOf(found.Vertical), ElementsAre(CSRect(200, 400, 204, 800), CSRect(700, 100, 704, 900)));
    EXPECT_EQ(found.Vertical.First()->Object().OwnRegion()->GetBoundingRect(), CRect(200, 400, 204, 800));
}

// On a working page of an eighth of the page image, a region of the image's last row holds the centre of no working
// pixel: the rule that the network saw there is not kept, and the born-digital rules are all handed on.
TEST_F(SeparatorsDetectorTest, RegionThinnerThanAWorkingPixelGivesNoNeuralSeparator)
{
    // Image row 3199 spans 399.875 to 400 in working pixels, which misses the centre of row 399 at
    // 399.5.
    context.Converter = CreateSizeScalingCoordinatesConverter({300, 400}, PageSize);
    context.RegionRects = {{0, 3199, 2400, 3200}};
    context.AreRegionsFromContent = true;
    drawRule({0, 399, 300, 400});
    addXRule({10, 200, 110, 201}, Horizontal);
    const CBlackSeparatorsLists found = detect();
    EXPECT_THAT(RectsOf(found.Horizontal), ElementsAre(CSRect(10, 200, 110, 201)));
    EXPECT_THAT(RectsOf(found.Vertical), IsEmpty());
}

// Heads without regions are refused, and so are regions without heads. In the last case both are
// present, but the converter is for a page 3000 high while the head was made for 3200.
TEST_F(SeparatorsDetectorTest, HeadsAndRegionsComeTogether)
{
    EXPECT_THROW(detect(), Korv::CInternalError);
    context.RegionRects = {CRect(PageSize)};
    EXPECT_THROW(detect(false), Korv::CInternalError);
    context.Converter = CreateCoordinatesConverter({2400, 3000});
    EXPECT_THROW(detect(), Korv::CInternalError);
}

} // namespace
} // namespace Pagora::Testing
