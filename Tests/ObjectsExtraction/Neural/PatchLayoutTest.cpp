/*
 * Checks how a page is cut into patches for a network: the size of a patch, the grid of
 * overlapping patches, the choice of patches for given regions, and their sharing out among
 * threads. The grid tests go through layOut, which feeds the computed patch size into the grid.
 * Fixed cases pin down exact rectangles, and a random test checks coverage and cost where exact
 * results would be hard to list.
 */
#include "ObjectsExtraction/Src/Neural/PatchLayout.h"

#include "Toolset/Images/Converters.h"
#include "Toolset/Images/Regions.h"

#include <gmock/gmock.h>

#include <random>

namespace Pagora {
namespace {

using Korv::CRect;
using Korv::CSize;
using testing::ElementsAre;
using enum TPatchShape;

std::vector<CRect> layOut(CSize size, TPatchShape shape, int threadCount)
{
    return LayOutPatchGrid(CRect(size), ComputePatchSize(size, shape, threadCount), threadCount);
}

TEST(PatchLayoutTest, PatchSizes)
{
    // The expected sides are all multiples of 128. Two threads get stripes of 896, half of the
    // page's 1792.
    const struct {
        CSize Working;
        TPatchShape Shape;
        int ThreadCount;
        CSize Expected;
    } cases[] = {
        {{1280, 1792}, Normal, 1, {1280, 1792}},
        {{2560, 3584}, Stripes, 1, {1536, 768}},
        {{2560, 3584}, Stripes, 5, {1536, 768}},
        {{2560, 3584}, Normal, 4, {1536, 1920}},
        {{1280, 1792}, Stripes, 2, {1280, 896}},
        {{1280, 1792}, LowMemory, 1, {896, 1280}},
    };
    for (const auto& test : cases) {
        const CPatchSize size = ComputePatchSize(test.Working, test.Shape, test.ThreadCount);
        EXPECT_EQ((CSize{size.Width, size.Height}), test.Expected) << &test - cases;
    }
}

TEST(PatchLayoutTest, A4PageInEachMode)
{
    constexpr CSize A4{1280, 1792};
    EXPECT_THAT(layOut(A4, Normal, 1), ElementsAre(CRect(A4)));
    // Neighbours overlap by 128 pixels, so stripes of 768 start 640 apart, and the last is cut off
    // at the page's end.
    EXPECT_THAT(layOut(A4, Stripes, 4),
        ElementsAre(CRect(0, 0, 1280, 768), CRect(0, 640, 1280, 1408), CRect(0, 1280, 1280, 1792)));
    // The last row is joined, unless that would leave a thread without a patch.
    EXPECT_THAT(layOut(A4, LowMemory, 1),
        ElementsAre(CRect(0, 0, 896, 1280), CRect(768, 0, 1280, 1280), CRect(0, 1152, 1280, 1792)));
    EXPECT_EQ(layOut(A4, LowMemory, 4).size(), 4u);
    // A rest no higher than the overlap lies inside the patch above it.
    EXPECT_THAT(layOut({1536, 768}, Stripes, 2), ElementsAre(CRect(0, 0, 1536, 768)));
    // Here the last column is joined, being 256 wide; a joined last row would be 1664 x 768, more
    // than a whole patch of 1536 x 768.
    EXPECT_THAT(layOut({1664, 1408}, Stripes, 1),
        ElementsAre(CRect(0, 0, 1536, 768), CRect(1408, 0, 1664, 1408), CRect(0, 640, 1536, 1408)));
}

TEST(PatchLayoutTest, AlignmentGrowsEvenlyUntilABorderStopsIt)
{
    // A width of 100 needs 28 more, 14 on each side. The left border leaves room for 10, so the
    // right side takes 18.
    EXPECT_EQ(AlignPatchRect({10, 10, 110, 110}, {1024, 1024}), CRect(0, 0, 128, 128));
    // The width of 99 gets 13 on the left and 16 on the right. The height of 30 needs 98 more, and
    // the bottom border pushes most of it upwards.
    EXPECT_EQ(AlignPatchRect({401, 990, 500, 1020}, {1024, 1024}), CRect(388, 896, 516, 1024));
}

TEST(PatchLayoutTest, RegionsAreAlwaysCoveredAndCostNoMoreThanTheWholePage)
{
    constexpr CSize Page{4961, 3508};
    const auto converter = CreateCompoundConverter(Page);
    converter->Append(*CreateSizeScalingCoordinatesConverter(Page, {1240, 877}));
    converter->Append(*CreateCoordinatesConvertersCreator()->CreateShift({1240, 877}, {1280, 896}, {}));
    const CPatchSize patchSize = ComputePatchSize({1280, 896}, Normal, 1);
    const auto choose = [&](const std::vector<CRect>& regions) {
        return ChoosePatchLayout(regions, *converter, patchSize, 1);
    };
    // This one page pixel falls near (500, 250) of the 1280 x 896 working image and still gets a
    // patch of 128 x 128.
    EXPECT_THAT(choose({{2001, 1001, 2002, 1002}}), ElementsAre(CRect(440, 188, 568, 316)));

    std::mt19937 random(3);
    for (int trial = 0; trial < 200; ++trial) {
        std::vector<CRect> regions(1 + trial % 6);
        for (CRect& region : regions) {
            const auto upTo = [&](int limit) { return static_cast<int>(random() % limit); };
            // Even trials use specks of up to 4 pixels, odd ones regions of up to 4000. The corner
            // lies on the page and sides are at least 1, so clipping never leaves a region empty.
            const int maxSide = trial % 2 == 0 ? 4 : 4000;
            region = CRect({upTo(Page.Width), upTo(Page.Height)}, {1 + upTo(maxSide), 1 + upTo(maxSide)}) & CRect(Page);
        }
        const std::vector<CRect> patches = choose(regions);
        int64_t area = 0;
        for (const CRect& patch : patches) {
            // Aligning an aligned patch must change nothing.
            EXPECT_EQ(AlignPatchRect(patch, {1280, 896}), patch);
            area += patch.Area();
        }
        EXPECT_LE(area, 1280 * 896);
        EXPECT_TRUE(converter->ToSource(*CreateRegionFromRects(patches), Image::TRounding::Outward)
                        ->Contains(*CreateRegionFromRects(regions)));
    }
}

TEST(PatchLayoutTest, LargestPatchesGoFirstToTheLightestGroup)
{
    std::vector<CRect> patches{{0, 0, 1, 2}, {0, 0, 5, 1}, {0, 0, 2, 1}, {0, 0, 3, 1}};
    SortPatchesByArea(patches);
    EXPECT_THAT(patches, ElementsAre(CRect(0, 0, 5, 1), CRect(0, 0, 3, 1), CRect(0, 0, 1, 2), CRect(0, 0, 2, 1)));
    // Areas are 5, 3, 2, 2. Patch 2 goes to the second group, making it 5 to 5, and the tie sends
    // patch 3 to the first.
    EXPECT_THAT(GroupPatchesByArea(patches, 2), ElementsAre(ElementsAre(0, 3), ElementsAre(1, 2)));
    // Five groups for four patches give four, with no empty group.
    EXPECT_EQ(GroupPatchesByArea(patches, 5).size(), 4u);
}

} // namespace
} // namespace Pagora
