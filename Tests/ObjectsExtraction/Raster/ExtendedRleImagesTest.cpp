#include "ObjectsExtraction/Src/Raster/ExtendedRleImages.h"
#include "ObjectsExtraction/Src/Model/BlockAllocation.h"
#include "ObjectsExtraction/Src/Raster/StrokeImageBuilder.h"

#include <gtest/gtest.h>

#include <array>

namespace Pagora {
namespace {

using CRunOwners = std::vector<std::pair<CRleStroke, const CRasterComponent*>>;

CRunOwners lineOf(const CExtendedRleImage& image, int y)
{
    const CRleLine line = Image::CRleImageReader(*image.GetImage()).Line(y);
    CRunOwners owners;
    for (int i = 0; i < line.StrokeCount(); ++i)
        owners.emplace_back(line[i], image.GetData()->GetLine(y)[i].Component);
    return owners;
}

// Unlike the strokes of one component, the strokes of a vertical run here all have records of their own, so that the
// record that a run keeps can be told apart.
TEST(ExtendedRleImages, AVerticalRunKeepsTheRecordOfItsLowestStroke)
{
    std::array<Korv::CPtr<CRasterComponent>, 6> owners;
    for (auto& owner : owners)
        owner = MakePooled<CRasterComponent>();
    const auto record = [&](int i) { return CExtendedRleImageStrokeData{owners[i]}; };

    // Column 1 is black on lines 0 to 2 and 5 to 6; a wider stroke lies on line 3 alone.
    CExtendedRleImageBuilder builder({6, 8, 300, 300});
    for (const int y : {0, 1, 2}) {
        builder.AddStroke({1, 2}, record(y));
        builder.EndLine();
    }
    builder.AddStroke({2, 5}, record(3));
    builder.EndLine();
    builder.EndLine();
    for (const int y : {5, 6}) {
        builder.AddStroke({1, 2}, record(y - 1));
        builder.EndLine();
    }
    builder.EndLine();
    const auto transposed = TransposeExtendedRleImage(*builder.Finish());

    ASSERT_EQ(transposed->GetImage()->GetWidth(), 8);
    ASSERT_EQ(transposed->GetImage()->GetHeight(), 6);
    EXPECT_EQ(lineOf(*transposed, 0), CRunOwners());
    EXPECT_EQ(lineOf(*transposed, 1), (CRunOwners{{{0, 3}, owners[2]}, {{5, 7}, owners[5]}}));
    for (const int x : {2, 3, 4})
        EXPECT_EQ(lineOf(*transposed, x), (CRunOwners{{{3, 4}, owners[3]}}));
    EXPECT_EQ(lineOf(*transposed, 5), CRunOwners());
}

} // namespace
} // namespace Pagora
