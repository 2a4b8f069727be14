/*
 * Checks PaintWhiteUnlessEmpty against a result obtained in a second way. The first test paints a
 * random picture and predicts every pixel from the picture and from what the region says it
 * contains. The second takes a region that overhangs the image on all four sides and compares with
 * PaintRegions, for three colour types and with metadata attached.
 */
#include "ObjectsExtraction/Src/Pipeline/PageAreas.h"

#include "Platform/Image/Metadata.h"
#include "Platform/Image/Pixels.h"
#include "Tests/Support/PixelMatrix.h"
#include "Toolset/Images/ImageFunctions.h"
#include "Toolset/Images/ImageTransforms.h"
#include "Toolset/Images/Regions.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace Pagora::Testing {
namespace {

// Whatever the region, the result is the image with just the region's pixels turned white, of the same size and
// resolution; an empty region gives the image itself.
TEST(PageAreas, PaintingWhiteClearsExactlyTheRegion)
{
    const CPixelMatrix picture = CPixelMatrix::Random(40, 30, 40, 7);
    const Korv::CPtr<Image::IImage> image = picture.ToImage(200);
    const Korv::CRect whole = Image::GetImageRect(*image);
    // The third case touches the left, right and bottom edges. The last is two rectangles that
    // overhang the 40 x 30 picture and meet at y = 15, so only together do they cover it.
    const std::vector<Korv::CRect> cases[] = {
        {}, {{5, 5, 20, 12}}, {{5, 5, 20, 12}, {0, 20, 40, 30}}, {whole}, {{-10, -10, 50, 15}, {0, 15, 40, 40}}};
    for (const auto& rects : cases) {
        const Korv::CPtr<Image::IRegion> region = CreateRegionFromRects(rects);
        const Korv::CPtr<const Image::IImage> painted = PaintWhiteUnlessEmpty(*image, *region);
        EXPECT_EQ(painted->GetInfo(), image->GetInfo());
        EXPECT_EQ(painted->GetColorType(), image->GetColorType());
        EXPECT_EQ(CPixelMatrix(*painted), CPixelMatrix::Generate(40, 30, [&](int x, int y) {
            return picture(x, y) && !region->Contains({x, y});
        }));
        // Equal pixels would hold for a copy too; comparing the pointers shows that an empty
        // region costs no new image.
        if (rects.empty()) {
            EXPECT_EQ(painted.Get(), image.Get());
        }
    }
}

// A region that covers the whole image, and more, gives what painting it would: of every colour type, with the
// metadata of the image.
TEST(PageAreas, PaintingTheWholeImageWhiteKeepsAllButThePixels)
{
    using Image::TColorType;
    const auto metadata = Image::CreateMetadata();
    metadata->Set(Image::IsPhotoKey, 1);
    // The rectangles meet at y = 10, so neither covers the 25 x 20 image alone.
    const std::vector<Korv::CRect> cover{{-3, -3, 30, 10}, {0, 10, 25, 21}};
    const Korv::CPtr<Image::IRegion> region = CreateRegionFromRects(cover);
    for (const TColorType colorType : {TColorType::BlackWhite, TColorType::Gray, TColorType::Color}) {
        // The black patch of 14 x 5 pixels makes sure that there is something to turn white.
        const Korv::CPtr<Image::IImage> image = PaintRegions(
            *CreateImageOfColorType(colorType, 25, 20, 150), *CreateRegionFromRect({3, 4, 17, 9}), Image::BlackColor);
        image->SetMetadata(metadata);
        const Korv::CPtr<const Image::IImage> white = PaintWhiteUnlessEmpty(*image, *region);
        const Korv::CPtr<const Image::IImage> painted = PaintRegions(*image, *region, Image::WhiteColor);
        EXPECT_EQ(white->GetInfo(), painted->GetInfo());
        EXPECT_EQ(white->GetColorType(), colorType);
        ASSERT_NE(white->GetMetadata(), nullptr);
        EXPECT_EQ(white->GetMetadata()->Find(Image::IsPhotoKey), 1);
        for (int y = 0; y < image->GetHeight(); ++y) {
            // Black-and-white pixels are compared as run-length lines, those of the other two
            // types as bytes.
            if (colorType == TColorType::BlackWhite) {
                EXPECT_EQ(white->GetRlePixels().Line(y), painted->GetRlePixels().Line(y));
            } else {
                EXPECT_TRUE(std::ranges::equal(white->GetBytePixels().Line(y), painted->GetBytePixels().Line(y)));
            }
        }
    }
}

} // namespace
} // namespace Pagora::Testing
