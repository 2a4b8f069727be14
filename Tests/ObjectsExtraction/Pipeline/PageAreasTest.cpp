#include "ObjectsExtraction/Src/Pipeline/PageAreas.h"

#include "Tests/Support/PixelMatrix.h"
#include "Toolset/Images/Regions.h"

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
        if (rects.empty()) {
            EXPECT_EQ(painted.Get(), image.Get());
        }
    }
}

} // namespace
} // namespace Pagora::Testing
