/*
 * Checks that a reduced gray copy of a page stays aligned with the page while both are cut,
 * mirrored, turned and stretched. The fixture paints one mark on a page and builds the small image
 * with a converter from page to small coordinates. Each test applies the same change to the page
 * and to the copy, and expectMarkIsMapped then follows the centre of the mark through both
 * converters to a pixel of the small image.
 */
#include "ObjectsExtraction/Src/Raster/LowResGrayImage.h"
#include "Platform/Korv/Archive.h"
#include "Toolset/Images/Converters.h"
#include "Toolset/Images/ImageFunctions.h"
#include "Toolset/Images/ImageTransforms.h"

#include <gtest/gtest.h>

namespace Pagora {
namespace {

constexpr Korv::CSize PageSize{240, 300};
constexpr Korv::CSize SmallSize{40, 50};
// The scale is 240 / 40 = 300 / 50 = 6 and the sides of the mark are multiples of 6, so it covers
// whole small pixels, 10 to 14 by 8 to 12. Its centre (72, 60) falls on (12, 10).
constexpr Korv::CRect Mark{60, 48, 84, 72};

class LowResGrayImage : public testing::Test {
protected:
    const Korv::CPtr<Image::IImage> page = PaintRegions(
        *CreateGrayImage(PageSize.Width, PageSize.Height, 300), *CreateRegionFromRect(Mark), Image::BlackColor);
    const Korv::CPtr<Image::ICoordinatesConverter> scaling = CreateSizeScalingCoordinatesConverter(PageSize, SmallSize);
    const Korv::CPtr<CLowResGrayImage> lowRes =
        Korv::MakeObject<CLowResGrayImage>(*StretchImageToSize(*page, SmallSize, 50), *scaling);
    // Records what a test does to the page.
    const Korv::CPtr<Image::ICompoundCoordinatesConverter> pageChange = CreateCompoundCoordinatesConverter();

    void expectMarkIsMapped(
        const Image::IImage& newPage, const Image::IAuxiliaryData::CDataPtr& data, int gray = 255) const
    {
        const auto copy = Korv::CheckCast<const ILowResGrayImage>(data);
        EXPECT_TRUE(copy->IsCompatibleWithImageSize(Image::GetImageSize(newPage)));
        const auto [x, y] = copy->GetCoordinatesConverter()->ToTarget(pageChange->ToTarget(Mark.Center()));
        const Image::CGrayImageReader reader(*copy->GetImage());
        // Stops the helper before a wrongly mapped point is used to read outside the image.
        ASSERT_TRUE(Image::GetImageRect(*copy->GetImage()).Contains(Korv::CPoint{x, y}));
        EXPECT_EQ(reader.Line(y)[x], gray);
    }
};

TEST_F(LowResGrayImage, FollowsACut)
{
    // The corner (41, 33) is no multiple of 6, so the cut does not fall on a border of small
    // pixels.
    const auto region = CreateRegionFromRect({41, 33, 200, 150});
    expectMarkIsMapped(*CutImage(*page, *region, Image::WhiteColor, pageChange), lowRes->CreateCutCopy(*region));
    EXPECT_EQ(lowRes->CreateCutCopy(*CreateRegion()), nullptr);
}

TEST_F(LowResGrayImage, FollowsAChainOfTransforms)
{
    // The page and the copy must take the same steps in the same order. pageChange gathers all
    // steps so far, so each check maps the original mark through the whole chain.
    Image::IAuxiliaryData::CDataPtr data = lowRes;
    Korv::CPtr<Image::IImage> changed = page;
    for (const auto direction : {Image::TMirrorDirection::LeftRight, Image::TMirrorDirection::TopBottom}) {
        changed = MirrorImage(*changed, direction, pageChange);
        data = data->CreateMirroredCopy(direction);
        expectMarkIsMapped(*changed, data);
    }
    for (const int degrees : {90, -25}) {
        changed = RotateImage(*changed, degrees, Image::WhiteColor, pageChange);
        data = data->CreateRotatedCopy(degrees);
        expectMarkIsMapped(*changed, data);
    }
    changed = StretchImageToSize(*changed, {500, 450}, 400, pageChange);
    expectMarkIsMapped(*changed, data->CreateStretchedCopy({500, 450}, 400)->CreateInvertedCopy(), 0);
}

TEST_F(LowResGrayImage, HasNoCopyWhenEmptyOrWhenThePageWouldGrowTooLarge)
{
    EXPECT_EQ(Korv::MakeObject<CLowResGrayImage>()->CreateRotatedAccessoryItem(90), nullptr);
    // Turned by 45 degrees, a square of 30000 pixels needs a page of about 42400 on each side, and
    // the result is null.
    EXPECT_EQ(lowRes->CreateStretchedCopy({30000, 30000}, 300)->CreateRotatedCopy(45), nullptr);
}

TEST_F(LowResGrayImage, LoadsOnlyAnImageThatFitsItsConverter)
{
    expectMarkIsMapped(*page, Korv::DuplicateObject(*lowRes));
    EXPECT_THROW(CLowResGrayImage(*page, *scaling), Korv::CInternalError);

    // The same mismatch, a full-size image with a converter made for the small one, now comes from
    // stored data and is reported with another exception than in the constructor.
    auto stored = Korv::CArchive::ForStoring("page");
    stored.SerializeVersion(0);
    SaveImageToArchive(stored, *page);
    stored.StoreObject(scaling);
    int version = 0;
    stored.Serialize(version);
    auto archive = Korv::CArchive::ForLoading("page", stored.Bytes());
    EXPECT_THROW(Korv::MakeObject<CLowResGrayImage>()->Serialize(archive), Korv::CCheckException);
}

} // namespace
} // namespace Pagora
