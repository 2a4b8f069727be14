#include "ObjectsExtraction/Src/Neural/PixelLinkTools.h"

#include "Tests/ObjectsExtraction/Neural/HeadOutputs.h"

#include <gmock/gmock.h>

#include <limits>

namespace Pagora {
namespace {

using Korv::CPoint;
using Korv::CRect;
using testing::ElementsAre;

std::vector<CRect> boundingRects(const std::vector<Korv::CPtr<Image::IRegion>>& regions)
{
    std::vector<CRect> rects;
    for (const auto& region : regions)
        rects.push_back(region->GetBoundingRect());
    return rects;
}

// A page of 80 x 40 pixels with a seed grid of 8 x 4 cells and links of the same size, all links at the value.
class PixelLinkToolsTest : public testing::Test {
protected:
    const Korv::CSize page{80, 40};
    std::unique_ptr<CHeadOutput> links = Testing::MakeHeadOutput(page, {8, 4}, 8, 75, 0.9F);
    Korv::CPtr<Image::ICoordinatesConverter> grid = CreateSizeScalingCoordinatesConverter(page, {8, 4});

    std::vector<CRect> extract(const std::vector<CPoint>& seeds, float threshold = 0.5F) const
    {
        return boundingRects(ExtractPixelLinkComponents(seeds, grid.Get(), *links, threshold));
    }
};

TEST_F(PixelLinkToolsTest, SeedsJoinOnlyWhereBothLinksExceedTheThreshold)
{
    EXPECT_THAT(extract({}), ElementsAre());
    const std::vector<CPoint> row{{3, 1}, {1, 1}, {2, 1}, {2, 1}, {6, 1}};
    EXPECT_THAT(extract(row), ElementsAre(CRect(1, 1, 4, 2), CRect(6, 1, 7, 2)));
    EXPECT_THAT(extract({{1, 1}, {2, 2}}), ElementsAre(CRect(1, 1, 3, 3)));
    // The link back from (2, 1) towards (1, 1) is too weak; the diagonal to (2, 2) still holds.
    Testing::FillChannel(*links, GetOppositeLinkDirection(4), {2, 1, 3, 2}, 0.4F);
    EXPECT_THAT(extract({{1, 1}, {2, 1}, {3, 1}}), ElementsAre(CRect(1, 1, 2, 2), CRect(2, 1, 4, 2)));
    EXPECT_THAT(extract({{1, 1}, {2, 1}, {2, 2}}), ElementsAre(CRect(1, 1, 3, 3)));
    EXPECT_THAT(extract({{3, 1}, {4, 1}}, 0.9F), ElementsAre(CRect(3, 1, 4, 2), CRect(4, 1, 5, 2)));
    EXPECT_THROW(extract({{1, 4}}), Korv::CInternalError);
    EXPECT_THROW(ExtractPixelLinkComponents({}, nullptr, *links, 0.5F), Korv::CInternalError);
}

TEST_F(PixelLinkToolsTest, CellsOutsideTheLinksAreNotFollowed)
{
    links->Region->Subtract(CRect(4, 0, 5, 4));
    EXPECT_THAT(
        extract({{3, 0}, {4, 0}, {5, 0}}), ElementsAre(CRect(3, 0, 4, 1), CRect(4, 0, 5, 1), CRect(5, 0, 6, 1)));

    // With seed cells twice as fine as the links', two of them in one links cell join whatever the links say.
    grid = CreateSizeScalingCoordinatesConverter(page, {16, 8});
    Testing::FillChannel(*links, 4, CRect(0, 0, 8, 4), 0);
    EXPECT_THAT(extract({{0, 0}, {1, 0}, {2, 0}}), ElementsAre(CRect(0, 0, 2, 1), CRect(2, 0, 3, 1)));
}

TEST_F(PixelLinkToolsTest, RefinementGrowsTheStrongestTieFirstAndAcceptsTheThreshold)
{
    CObjectDetectionHeadsResults heads;
    heads.GetSlot(TObjectDetectionHeadType::MultiClassObjects) = Testing::MakeHeadOutput(page, {8, 4}, 4, 75);
    heads.GetSlot(TObjectDetectionHeadType::Links) = std::move(links);
    CHeadOutput& linkOutput = *heads.GetSlot(TObjectDetectionHeadType::Links);
    // Links of exactly 0.3 to the left of column 3; the right component ties column 4 more strongly.
    Testing::FillChannel(linkOutput, 3, CRect(3, 0, 4, 4), 0.3F);
    Testing::FillChannel(linkOutput, 4, CRect(2, 0, 3, 4), 0.3F);
    Testing::FillChannel(linkOutput, 4, CRect(3, 0, 4, 4), 0.5F);

    std::vector<CPixelList> components{{{2, 0}}, {{5, 0}}};
    const std::vector<CPoint> candidates{{0, 0}, {1, 0}, {3, 0}, {4, 0}, {5, 0}, {7, 3}, {3, 9}};
    RefinePixelLinkComponents(candidates, heads, 0.3F, components);
    EXPECT_THAT(components[0], ElementsAre(CPoint{2, 0}, CPoint{1, 0}, CPoint{3, 0}, CPoint{0, 0}));
    EXPECT_THAT(components[1], ElementsAre(CPoint{5, 0}, CPoint{4, 0}));

    std::vector<CPixelList> unchanged = components;
    RefinePixelLinkComponents(candidates, heads, 0.3F, unchanged);
    EXPECT_EQ(unchanged, components);
    std::vector<CPixelList> offGrid{{{0, 4}}};
    EXPECT_THROW(RefinePixelLinkComponents(candidates, heads, 0.3F, offGrid), Korv::CInternalError);
}

TEST_F(PixelLinkToolsTest, RefinementTakesNoTieFromAValueThatIsNotANumber)
{
    CObjectDetectionHeadsResults heads;
    heads.GetSlot(TObjectDetectionHeadType::MultiClassObjects) = Testing::MakeHeadOutput(page, {8, 4}, 4, 75);
    heads.GetSlot(TObjectDetectionHeadType::Links) = std::move(links);
    // The link of (2, 0) towards its right-hand neighbour says nothing.
    Testing::FillChannel(
        *heads.GetSlot(TObjectDetectionHeadType::Links), 4, CRect(2, 0, 3, 1), std::numeric_limits<float>::quiet_NaN());

    std::vector<CPixelList> components{{{2, 0}}};
    RefinePixelLinkComponents(std::vector<CPoint>{{1, 0}, {3, 0}}, heads, 0.3F, components);
    EXPECT_THAT(components[0], ElementsAre(CPoint{2, 0}, CPoint{1, 0}));
}

} // namespace
} // namespace Pagora
