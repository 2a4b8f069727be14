/*
 * Checks that cutting many rectangles from one run-length image in a single pass gives the same
 * pixels as cutting each from a plain pixel matrix.
 */
#include "Toolset/Images/RleImagesCutter.h"
#include "Tests/Support/PixelMatrix.h"

#include <gtest/gtest.h>

namespace Pagora {
namespace {

using Testing::CPixelMatrix;

TEST(RleImagesCutter, CutsOverlappingAndNestedRectanglesInTheirOrder)
{
    const auto picture = CPixelMatrix::Random(30, 20, 60, 3);
    const CSRect rects[] = {{20, 15, 30, 20}, {0, 0, 30, 20}, {5, 3, 18, 12}, {5, 3, 6, 4}, {10, 8, 25, 17}};
    const auto rasters = CRleImagesCutter(*picture.ToImage(), rects).Cut();
    ASSERT_EQ(rasters.size(), std::size(rects));
    // Results are matched by index, so they must follow the given order although the rectangles
    // are not sorted by position.
    for (size_t i = 0; i < rasters.size(); ++i)
        EXPECT_EQ(CPixelMatrix(*rasters[i]), picture.Cut(rects[i].ToRect()));
}

TEST(RleImagesCutter, RefusesARectangleThatIsEmptyOrLeavesTheImageOnAnySide)
{
    const auto image = CPixelMatrix(30, 20).ToImage();
    // Right and bottom are exclusive, so 30 and 20 would still fit.
    for (const CSRect& rect : {CSRect(3, 3, 3, 5), {-1, 0, 5, 5}, {0, -1, 5, 5}, {0, 0, 31, 5}, {0, 20, 5, 21}})
        EXPECT_THROW(CRleImagesCutter(*image, {&rect, 1}), Korv::CInternalError);
}

} // namespace
} // namespace Pagora
