/*
 * Checks how overlapping output patches are joined into one tensor, either as a weighted mean or
 * as a maximum. Each patch is constant, so a merged value shows directly how much every patch
 * weighed at that place. Patch rectangles and the merge rectangle are in input pixels, while
 * regions and the positions read back are in output pixels, half as large.
 */
#include "ObjectsExtraction/Src/Neural/BlobsMerger.h"

#include "Toolset/Images/Regions.h"

#include <gtest/gtest.h>

namespace Pagora {
namespace {

using Korv::CRect;

// A page of 400 x 60 at the output scale, which is half the input's.
class BlobsMergerTest : public testing::Test {
protected:
    // The margin of 64 input pixels makes a fade 32 output pixels wide.
    CBlobsMergerSettings settings{TBlobsMergeMode::LinearCombination, {800, 120}, 64, -1, 2};

    // Each patch has one value in channel 0 and its negative in channel 1.
    CDnnTensor merge(const std::vector<std::pair<CRect, float>>& patches) const
    {
        CDnnTensor output(settings.GetMergedSize().Width, settings.GetMergedSize().Height, 2);
        CBlobsMerger merger(settings, output.View());
        for (const auto& [rect, value] : patches) {
            CDnnTensor patch(rect.Width() / 2, rect.Height() / 2, 2);
            std::ranges::fill(patch.View().GetPlane(0).Buffer(), value);
            std::ranges::fill(patch.View().GetPlane(1).Buffer(), -value);
            merger.Merge(patch.View(), rect);
        }
        // Comes after the last patch; the output is read only once this is done.
        merger.Finish();
        return output;
    }
};

TEST_F(BlobsMergerTest, PatchesFadeTowardsTheirInnerBordersOnly)
{
    // The first patch covers the page and weighs 1 throughout, so with values 0 and 1 the result
    // is w / (1 + w). The second begins at output column 100: column 108 has w = 8 / 32 and gives
    // 0.2. On the right it ends at 397, so column 367 has 30 / 32.
    const std::vector<std::pair<CRect, float>> patches{{{0, 0, 800, 120}, 0}, {{200, 0, 794, 120}, 1}};
    const CDnnTensor faded = merge(patches);
    const std::pair<int, float> weights[] = {{99, 0}, {100, 1e-5F}, {108, 0.25F}, {140, 1}, {367, 30 / 32.F}, {394, 1}};
    for (const auto& [x, weight] : weights) {
        EXPECT_FLOAT_EQ(faded.View()(x, 0, 0), weight / (1 + weight)) << x;
        EXPECT_FLOAT_EQ(faded.View()(x, 59, 1), -weight / (1 + weight)) << x;
    }
    settings.Margin = 0;
    // Without a margin both patches weigh the same right up to the border: (0 + 1) / 2.
    EXPECT_EQ(merge(patches).View()(100, 30, 0), 0.5F);
}

TEST_F(BlobsMergerTest, UnreachedPixelsNeedARegion)
{
    const std::vector<std::pair<CRect, float>> patches{{{0, 0, 200, 120}, 2}, {{100, 20, 300, 100}, 3}};
    EXPECT_THROW(merge(patches), Korv::CInternalError);
    settings.MergeMode = TBlobsMergeMode::Maximum;
    const CDnnTensor maxima = merge(patches);
    // The maximum is taken per channel, so channel 1 keeps -2 from the other patch, as -2 is above
    // -3.
    EXPECT_EQ(maxima.View()(60, 30, 0), 3);
    EXPECT_EQ(maxima.View()(60, 30, 1), -2);
    EXPECT_EQ(maxima.View()(120, 5, 0), std::numeric_limits<float>::lowest());

    // Just the area that the two patches reach, at output scale. Column 120 of row 5 is outside
    // and gets the fill value in both modes.
    settings.Region = CreateRegionFromRects(std::vector<CRect>{{0, 0, 100, 60}, {50, 10, 150, 50}});
    settings.FillValue = 7;
    for (const TBlobsMergeMode mode : {TBlobsMergeMode::LinearCombination, TBlobsMergeMode::Maximum}) {
        settings.MergeMode = mode;
        const CDnnTensor filled = merge(patches);
        EXPECT_EQ(filled.View()(120, 5, 1), 7);
        EXPECT_FLOAT_EQ(filled.View()(149, 10, 1), -3);
    }
}

TEST_F(BlobsMergerTest, MergeRectShowsAPartOfThePage)
{
    settings.MergeRect = {400, 20, 600, 100};
    settings.Region = CreateRegionFromRect({0, 0, 250, 60});
    const std::pair<CRect, float> outside{{0, 0, 400, 120}, 1};
    // The first patch ends where the merge rectangle begins and adds nothing. The second covers
    // page columns 150 to 250, so column 49 of the part, page column 249, is the last one filled.
    const CDnnTensor part = merge({outside, {{300, 0, 500, 120}, 5}});
    EXPECT_EQ(part.Size(), (Korv::CSize{100, 40}));
    EXPECT_FLOAT_EQ(part.View()(49, 39, 0), 5);
    EXPECT_EQ(part.View()(50, 0, 0), 0);
    // Now no patch reaches the pixels that the region asks for.
    EXPECT_THROW(merge({outside}), Korv::CInternalError);
    // An edge at 401 falls between output pixels, at 200.5.
    EXPECT_THROW(merge({{{401, 0, 601, 120}, 1}}), Korv::CInternalError);
}

} // namespace
} // namespace Pagora
