/*
 * Draws small pages, takes their connected components as word fragments and checks two users of
 * the page raster: one that cuts an image for each fragment and one that gives fragments an exact
 * region. The image tests sort the fragments first, because they rely on which is First and which
 * is Last. Images are compared as text art, in the order in which the callback receives them.
 */
#include "ObjectsExtraction/Src/Text/ExactRegionCalculator.h"
#include "Tests/Support/CallFrameTest.h"
#include "Tests/Support/PageComponents.h"
#include "Tests/Support/TestObjects.h"
#include "Toolset/Images/WordFragmentImagesCreator.h"
#include "Toolset/Structures/PositionSort.h"

#include <gmock/gmock.h>

namespace Pagora::Testing {
namespace {

using CFragmentImagesTest = CCallFrameTest;

TEST_F(CFragmentImagesTest, EachImageShowsOnlyItsOwnComponentsAndComesWhenComplete)
{
    const CPageComponents page(CTestPage::FromArt(
        {
            ".#..##.",
            ".#..##.",
            ".#.....",
            ".#####.",
        },
        72));
    CWordFragmentsList fragments = page.Fragments();
    SortByPosition(fragments, TSortEdge::Left);
    // The merged copy has the same box as the bent stroke alone, columns 1 to 5 and rows 0 to 3,
    // so their two images differ only in the pixels of the square.
    auto both = CopyWordFragmentNode(fragments.First()->Object());
    MergeWordFragments(*both, *fragments.Last());
    fragments.AddLast(std::move(both));

    std::vector<CArt> images;
    CWordFragmentImagesCreator(page.Raster(), ObjectsOf(fragments)).CreateImages([&](CWordFragment&, auto image) {
        images.push_back(ToArt(*image));
    });
    // The square ends with row 1 and so comes first, though it stands second in the list. The
    // other two both end with row 3 and come in list order.
    EXPECT_THAT(images,
        ::testing::ElementsAre(
            CArt{"##", "##"}, CArt{"#....", "#....", "#....", "#####"}, CArt{"#..##", "#..##", "#....", "#####"}));
}

TEST_F(CFragmentImagesTest, AFragmentThatEndsWhereAnotherBeginsIsDeliveredFirst)
{
    const CPageComponents page(CTestPage::FromArt(
        {
            "##...",
            "##...",
            "...##",
            "...#.",
        },
        72));
    CWordFragmentsList fragments = page.Fragments();
    SortByPosition(fragments, TSortEdge::Top);
    ASSERT_EQ(fragments.Count(), 2);
    // The test is about this shared edge: the rows of the first fragment end at 2, where those of
    // the second begin.
    ASSERT_EQ(fragments.First()->Rect().Bottom, fragments.Last()->Rect().Top);

    std::vector<CArt> images;
    const auto collect = [&](CWordFragment&, auto image) { images.push_back(ToArt(*image)); };
    CWordFragmentImagesCreator(page.Raster(), {}).CreateImages(collect);
    EXPECT_TRUE(images.empty());
    CWordFragmentImagesCreator(page.Raster(), ObjectsOf(fragments)).CreateImages(collect);
    EXPECT_THAT(images, ::testing::ElementsAre(CArt{"##", "##"}, CArt{"##", "#."}));
}

TEST_F(CFragmentImagesTest, OnlyLargeOpenComponentsGetAnExactRegion)
{
    const std::vector<CSRect> ell = {{10, 10, 20, 210}, {10, 200, 90, 210}};
    CTestPage drawn(400, 250);
    // The small square lies inside the box of the bent shape but is a component of its own, so
    // that shape's region must leave it out.
    drawn.Fill(ell[0]).Fill(ell[1]).Fill({50, 50, 60, 60});
    // As tall as the bent shape and just as wide, but it fills its box.
    drawn.Fill({110, 10, 190, 210});
    // Open like the first shape, but 70 wide where that one is 80.
    drawn.Fill({210, 10, 220, 210}).Fill({210, 200, 280, 210});
    const CPageComponents page(drawn);
    CWordFragmentsList fragments = page.Fragments();

    CExactRegionCalculator(page.Raster()).Calculate(fragments);

    ASSERT_EQ(fragments.Count(), 4);
    for (const CWordFragmentListNode& node : fragments) {
        if (node.Rect().Left == 10)
            EXPECT_TRUE(node->GetRegion()->IsEqual(*MakeRegion(ell)));
        else
            EXPECT_EQ(node->OwnRegion(), nullptr);
    }
}

TEST_F(CFragmentImagesTest, ATextureGetsACoarserRegion)
{
    // A comb of 60,000 strokes, with a handle.
    CTestPage drawn(900, 300);
    drawn.Dots({0, 0, 1, 300}, TOrientation::Horizontal, 3, 200).Fill({0, 0, 900, 5});
    const CPageComponents page(drawn);
    CWordFragmentsList fragments = page.Fragments();

    CExactRegionCalculator(page.Raster()).Calculate(fragments);

    // The 200 strokes begin 3 apart, so the last covers 3 * 199 = 597 to 598. The gaps between
    // them are filled in, while the handle beyond 598 keeps its height of 5.
    EXPECT_TRUE(fragments.First()->Object().GetRegion()->IsEqual(*MakeRegion({{0, 0, 598, 300}, {0, 0, 900, 5}})));
}

} // namespace
} // namespace Pagora::Testing
