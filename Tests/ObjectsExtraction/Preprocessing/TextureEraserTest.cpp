/*
 * Checks that background patterns and specks are removed from page regions while print stays. The
 * tests draw a page, describe the pattern by regions with a kind, an element mass and an element
 * size, run the removal and compare the pixels with a page drawn as it should come out, or with
 * the result of another removal. The lower tests call the area removal and the garbage removal
 * directly, without the choice of method by kind. A list without regions must give back the input
 * image itself.
 */
#include "ObjectsExtraction/Src/Preprocessing/Texture/TextureEraser.h"

#include "ObjectsExtraction/Src/Model/PageRegions.h"
#include "ObjectsExtraction/Src/Model/Params/ObjectsExtractionParams.h"
#include "ObjectsExtraction/Src/Preprocessing/GarbageExpert.h"
#include "ObjectsExtraction/Src/Preprocessing/Texture/TextureAreaRemoval.h"
#include "Tests/Support/PixelMatrix.h"
#include "Tests/Support/TestObjects.h"
#include "Tests/Support/TestPage.h"
#include "Toolset/Images/ImageTransforms.h"
#include "Toolset/Images/Regions.h"

#include <gmock/gmock.h>

namespace Pagora::Testing {
namespace {

Korv::CPtr<ITextureRegion> makeTexture(const CSRect& rect, int kind, int mass, int size, int inverted = 0)
{
    auto region = MakePageRegion<ITextureRegion>(rect, inverted);
    region->SetKind(kind);
    region->SetElementMass(mass);
    region->SetElementSize(size);
    return region;
}

CPixelMatrix erase(const Image::IImage& image, std::initializer_list<Korv::CPtr<ITextureRegion>> regions)
{
    const auto params = Korv::MakeObject<CObjectsExtractionParams>(TTextGraphicsType::Latin);
    // Returns the pixels and not the image, so two results compare equal by content whichever
    // objects they came from.
    return CPixelMatrix(*EraseTextureRegions(*params, image, *PageRegionsOf<ITextureRegion>(regions)));
}

// Dots of 3 pixels at a pitch of 8, with a bar across them and one dot outside.
CTestPage dottedPage()
{
    CTestPage page(300, 300);
    // The screen has 25 x 25 dots. The row at y = 104 to 106 vanishes inside the bar, and the rows
    // above and below it keep at least one white line to the bar, so no dot is attached to it.
    page.Screen({40, 40, 240, 240}, 3, 8).Fill({30, 100, 250, 110}).Fill({270, 270, 273, 273});
    return page;
}

TEST(TextureEraserTest, TheFreeDotsOfARegionGoAndEverythingElseStays)
{
    CTestPage expected(300, 300);
    expected.Fill({30, 100, 250, 110}).Fill({270, 270, 273, 273});
    // A dot has 9 pixels and is 3 wide, within the mass of 10 and size of 4, so the four kinds
    // must agree on this simple page.
    for (const int kind : {0, 1, 2, 3}) {
        EXPECT_EQ(erase(*dottedPage().BWImage(), {makeTexture({38, 38, 242, 242}, kind, 10, 4)}),
            CPixelMatrix(*expected.BWImage()))
            << "kind " << kind;
    }
}

// A screen behind upright bars, 4 pixels wide on the left and 6 on the right. Eroded by two pixels, the left bars come
// back 4 pixels wide, too thin for clean dots; the right ones pass.
CTestPage barsOnScreenPage()
{
    CTestPage page(400, 200);
    page.Screen({10, 10, 390, 190}, 3, 8);
    for (int x = 20; x < 180; x += 20)
        page.Fill({x, 30, x + 4, 170});
    for (int x = 220; x < 380; x += 20)
        page.Fill({x, 30, x + 6, 170});
    return page;
}

TEST(TextureEraserTest, CleanDotsThatFailTheirFirstErasureAreErasedAsTheNextKind)
{
    const auto image = barsOnScreenPage().BWImage();
    const CSRect left{5, 5, 195, 195};
    const CSRect right{205, 5, 395, 195};
    // The left bars make kind 3 fail, so the result has to equal that of asking for kind 2 at
    // once.
    EXPECT_EQ(erase(*image, {makeTexture(left, 3, 10, 4)}), erase(*image, {makeTexture(left, 2, 10, 4)}));
    // The fallback is decided for each region: the left one drops to kind 2 while the right one,
    // in the same call, is still erased as kind 3.
    EXPECT_EQ(erase(*image, {makeTexture(left, 3, 10, 4), makeTexture(right, 3, 10, 4)}),
        erase(*image, {makeTexture(left, 2, 10, 4), makeTexture(right, 3, 10, 4)}));
    // Shows that the two kinds do differ on such a page; otherwise the equalities above would
    // prove nothing.
    EXPECT_NE(erase(*image, {makeTexture(right, 3, 10, 4)}), erase(*image, {makeTexture(right, 2, 10, 4)}));
}

TEST(TextureEraserTest, AnInvertedRegionErasesTheLightPatternOfTheNegative)
{
    const auto negative = InvertImage(*dottedPage().BWImage());
    // The trailing 1 marks the region as inverted. Erasing white dots from the negative must give
    // the negative of the ordinary result.
    const CPixelMatrix erased = erase(*negative, {makeTexture({38, 38, 242, 242}, 0, 10, 4, 1)});
    EXPECT_EQ(erased, erase(*dottedPage().BWImage(), {makeTexture({38, 38, 242, 242}, 0, 10, 4)}).Inverted());
}

TEST(TextureEraserTest, ARegionOverhangingThePageErasesWhatLiesOnIt)
{
    const auto image = dottedPage().BWImage();
    // The region covers the last 50 pixels of the page both ways, and with them the single dot at
    // 270.
    const CPixelMatrix erased = erase(*image, {makeTexture({250, 250, 400, 400}, 0, 10, 4)});
    EXPECT_FALSE(erased(271, 271));
    // The bar ends at x = 250, exactly where the region begins, so it belongs to the part that
    // must not change.
    EXPECT_EQ(erased.Cut({0, 0, 250, 300}), CPixelMatrix(*image).Cut({0, 0, 250, 300}));
    EXPECT_EQ(erase(*image, {makeTexture({400, 400, 500, 500}, 0, 10, 4)}), CPixelMatrix(*image));
}

TEST(TextureEraserTest, PropertiesOutOfRangeAreInternalErrors)
{
    const auto image = dottedPage().BWImage();
    // Kinds run from 0 to 3, so 4 is the first refused. The next line does the same for the
    // inverted flag, where 0 and 1 are accepted.
    EXPECT_THROW(erase(*image, {makeTexture({38, 38, 242, 242}, 4, 10, 4)}), Korv::CInternalError);
    EXPECT_THROW(erase(*image, {makeTexture({38, 38, 242, 242}, 0, 10, 4, 2)}), Korv::CInternalError);
    const auto params = Korv::MakeObject<CObjectsExtractionParams>(TTextGraphicsType::Latin);
    // Get() compares the objects themselves: without regions no copy is made.
    EXPECT_EQ(EraseTextureRegions(*params, *image, *CreatePageRegions<ITextureRegion>()).Get(), image.Get());
}

TEST(TextureAreaRemovalTest, OnlyAreasWithinTheLimitsAndInsideTheRegionGo)
{
    CTestPage page(120, 60);
    page.Fill({10, 10, 13, 13});                       // an element
    // Its 12 pixels are within the mass of 20, but its length of 6 exceeds the size of 5.
    page.Fill({20, 10, 26, 12});                       // too long
    // Joined to the stroke, the 3 x 3 square is part of an area of 9 + 75 = 84 pixels, far over
    // the limits.
    page.Fill({40, 10, 43, 13}).Fill({43, 5, 46, 30}); // touches a letter stroke
    // The region ends at x = 60, so one column of this element lies outside and the whole of it
    // stays.
    page.Fill({58, 10, 61, 13});                       // straddles the border
    const auto region = makeTexture({0, 0, 60, 60}, 0, 20, 5);
    // The array only borrows the region, which has to outlive the call.
    const ITextureRegion* const regions[]{region.Get()};
    const CPixelMatrix erased(*EraseTextureAreas(*page.BWImage(), regions, CConnected4TextureChecker()));

    CTestPage expected = page;
    expected.Erase({10, 10, 13, 13});
    EXPECT_EQ(erased, CPixelMatrix(*expected.BWImage()));
}

TEST(TextureAreaRemovalTest, LargeElementsHaveTheirOwnPassAndThePassesAreIntersected)
{
    CTestPage page(200, 100);
    // The square of 16 pixels fits the fine region's mass of 20. The block of 20 x 30 = 600 pixels
    // and the small speck both fit the coarse region's 900.
    page.Fill({10, 10, 14, 14}).Fill({120, 10, 140, 40}).Fill({150, 10, 152, 12});
    const auto fine = makeTexture({0, 0, 100, 100}, 2, 20, 4);
    const auto coarse = makeTexture({100, 0, 200, 100}, 0, 900, 30);
    const ITextureRegion* const regions[]{fine.Get(), coarse.Get()};
    const CPixelMatrix erased(*EraseTextureAreas(*page.BWImage(), regions, CConnected4TextureChecker()));
    // A pixel stays black only if every pass left it black, so what either pass erased is gone
    // from the result.
    EXPECT_EQ(erased, CPixelMatrix(200, 100));
}

TEST(TextureAreaRemovalTest, AnElementSizeBeyondThePageNeedsNoLargerWindow)
{
    CTestPage page(200, 100);
    page.Fill({10, 10, 14, 14}).Fill({50, 0, 60, 100});
    // Both limits far exceed the page of 200 x 100, so even the bar across its full height counts
    // as an element and goes.
    const auto absurd = makeTexture({0, 0, 200, 100}, 0, 1'000'000'000, 30'000);
    const ITextureRegion* const regions[]{absurd.Get()};
    EXPECT_EQ(CPixelMatrix(*EraseTextureAreas(*page.BWImage(), regions, CConnected4TextureChecker())),
        CPixelMatrix(200, 100));
}

TEST(GarbageExpertTest, SpecksGoOnlyInsideTheRegionsOfTheirPolarity)
{
    const auto garbage = [](const CSRect& rect, int inverted) {
        auto region = MakePageRegion<IGarbageRegion>(rect, inverted);
        region->SetGarbageSize(3);
        region->SetAuxiliaryValue(1);
        return region;
    };
    CTestPage page(200, 100);
    // The first speck lies in the normal region; the second, at x = 60, is past its right border
    // at 50. The large block overlaps the region but is no speck.
    page.Fill({10, 10, 12, 12}).Fill({60, 10, 62, 12}).Fill({20, 30, 60, 60});
    // The right half is black with two white specks, of which the inverted region, ending at 150,
    // covers the first.
    page.Fill({100, 0, 200, 100}).Erase({120, 10, 122, 12}).Erase({170, 10, 172, 12});
    const auto image = page.BWImage();
    const auto cleaned = RemoveGarbageInRegions(
        *image, *PageRegionsOf<IGarbageRegion>({garbage({0, 0, 50, 100}, 0), garbage({100, 0, 150, 100}, 1)}));

    CTestPage expected = page;
    // The same removal works both ways: a black speck turns white in the normal region, a white
    // one turns black in the inverted region.
    expected.Erase({10, 10, 12, 12}).Fill({120, 10, 122, 12});
    EXPECT_EQ(CPixelMatrix(*cleaned), CPixelMatrix(*expected.BWImage()));
    EXPECT_EQ(RemoveGarbageInRegions(*image, *CreatePageRegions<IGarbageRegion>()).Get(), image.Get());
}

} // namespace
} // namespace Pagora::Testing
