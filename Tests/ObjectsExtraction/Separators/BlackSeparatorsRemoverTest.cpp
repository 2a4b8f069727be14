#include "ObjectsExtraction/Src/Separators/BlackSeparatorsRemover.h"
#include "Tests/Support/CallFrameTest.h"
#include "Tests/Support/TestObjects.h"
#include "Tests/Support/TestPage.h"

namespace Pagora::Testing {
namespace {

using COptions = CBlackSeparatorsRemover::COptions;
using BlackSeparatorsRemover = CCallFrameTest;

Korv::CPtr<const Image::IImage> remove(
    const Image::IImage& image, const CBlackSeparator& separator, COptions options = {})
{
    CBlackSeparatorsLists separators;
    separators[separator.Orientation()].AddLast(CBlackSeparatorListNode::Share(separator));
    CBlackSeparatorsRemover remover(options);
    remover.Collect(separators);
    return remover.Apply(image);
}

TEST_F(BlackSeparatorsRemover, StrokesLoseOnlyWhatTheSeparatorSurelyOwns)
{
    // The separator takes the three middle columns.
    const CArt ink{"..###..", "...#...", "####...", "...####", "#######", "#####..", ".####.#"};
    const CArt sure{".......", ".......", "##.....", ".....##", "#######", "#####..", ".####.#"};
    const CArt uncertain{".......", ".......", "####...", "...####", "#######", "#####..", ".####.#"};
    const CArt widened{".......", ".......", "#......", "......#", "#######", "#......", "......#"};
    for (const bool isTransposed : {false, true}) {
        const auto imageOf = [=](const CArt& art) {
            return isTransposed ? CTestPage::FromArt(art).Transposed().BWImage() : ImageFromArt(art);
        };
        const auto image = imageOf(ink);
        const auto separator = MakeBlackSeparator(isTransposed ? CSRect(0, 2, 7, 5) : CSRect(2, 0, 5, 7));
        EXPECT_EQ(ToArt(*remove(*image, *separator)), ToArt(*imageOf(sure)));
        EXPECT_EQ(ToArt(*remove(*image, *separator, {.Widen = true})), ToArt(*imageOf(widened)));
        separator->SetQuality(CQuality(SureSeparatorQuality - 1));
        EXPECT_EQ(ToArt(*remove(*image, *separator)), ToArt(*imageOf(uncertain)));
        EXPECT_EQ(ToArt(*image), ToArt(*imageOf(ink)));
    }
}

TEST_F(BlackSeparatorsRemover, OptionsChooseTheSeparatorsAndTheirShape)
{
    const auto image = ImageFromArt({"####..#.", "........", "....####"});
    const auto separator = MakeBlackSeparator({0, 0, 8, 3});
    separator->SetRegion(MakeRegion({{0, 0, 4, 1}, {4, 2, 8, 3}}));
    separator->SetRasterInfo(nullptr);
    for (const CSRect& piece : {CSRect(0, 0, 4, 1), CSRect(4, 2, 8, 3)})
        EnsureRasterInfo(*separator).AddComponent(*MakeComponent(piece));

    EXPECT_EQ(CountBlackPixels(*remove(*image, *separator, {.RemoveInsideZones = false, .MinPieceLength = 4})), 0);
    EXPECT_EQ(CountBlackPixels(*remove(*image, *separator, {.UseRegions = true})), 1);
    EXPECT_EQ(remove(*image, *separator, {.MinPieceLength = 5}).Get(), image.Get());
    EXPECT_EQ(remove(*image, *separator, {.RemoveOutsideZones = false}).Get(), image.Get());
    EXPECT_ANY_THROW(CBlackSeparatorsRemover({.RemoveOutsideZones = false, .RemoveInsideZones = false}));
}

TEST_F(BlackSeparatorsRemover, CleaningAnImageTakesLooseDashesAndSparesCrossingStems)
{
    CTestPage page(1000, 500);
    const CSRect stem(400, 80, 403, 120);
    page.Fill({200, 100, 800, 103}).Fill(stem).Fill({200, 300, 270, 303});
    const auto cleaned = RemoveBlackSeparatorsFromImage(*page.BWImage(), TTextGraphicsType::Latin, false);
    EXPECT_EQ(CountBlackPixels(*cleaned), stem.Area());
    EXPECT_EQ(CountBlackPixels(*cleaned, stem), stem.Area());
}

} // namespace
} // namespace Pagora::Testing
