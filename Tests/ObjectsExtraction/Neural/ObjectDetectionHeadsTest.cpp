/*
 * Checks how head outputs are walked, turned into grey images and copied. The small tests share a
 * tensor whose values equal their index in memory, so an expected number tells which pixel and
 * channel was read. Its region has gaps, and the tests check that pixels in the gaps are skipped
 * or come out black.
 */
#include "ObjectsExtraction/Src/Neural/ObjectDetectionHeads.h"

#include "Platform/Image/ImageLines.h"
#include "Tests/Support/TestPage.h"
#include "Toolset/Async/Async.h"
#include "Toolset/Async/ProcessorWorkSharing.h"
#include "Toolset/Images/Converters.h"
#include "Toolset/Images/Regions.h"

#include <gmock/gmock.h>

#include <numeric>

namespace Pagora {
namespace {

using Korv::CRect;
using testing::ElementsAre;

// 6 x 3 pixels in two channels, numbered in the order of memory. The region leaves out the middle row.
CHeadOutput makeOutput()
{
    // Pixel (x, y) of channel c holds c * 18 + y * 6 + x. The region covers 5 + 2 + 2 = 9 pixels.
    CHeadOutput output{CDnnTensor(6, 3, 2), {75, 2}, CreateCoordinatesConverter({6, 3}),
        CreateRegionFromRects(std::vector<CRect>{{0, 0, 5, 1}, {0, 2, 2, 3}, {4, 2, 6, 3}})};
    const CBufferView<float> values = output.Tensor.View().Buffer();
    std::iota(values.begin(), values.end(), 0.F);
    return output;
}

TEST(ObjectDetectionHeadsTest, WalksClipTheRegionToTheRect)
{
    const CHeadOutput output = makeOutput();
    const auto walk = [&](const CRect& rect) {
        std::vector<float> values;
        // Channel 1 starts at 18, so taking 18 off leaves the index within the plane: (4, 2) holds
        // 34 and gives 16.
        ForEachPixelInRegion(
            output, 1, [&](int, int, float value) { values.push_back(value - 18); }, rect);
        return values;
    };
    EXPECT_THAT(walk(WholeHeadOutput), ElementsAre(0, 1, 2, 3, 4, 12, 13, 16, 17));
    EXPECT_THAT(walk({2, 0, 5, 3}), ElementsAre(2, 3, 4, 16));
    // An empty rect is a walk over nothing, while one that reaches past the width of 6 is refused.
    EXPECT_THAT(walk({2, 0, 2, 3}), ElementsAre());
    EXPECT_THROW(walk({2, 0, 7, 3}), Korv::CInternalError);

    int count = 0;
    ForEachPixelVectorInRegion(output, [&](int row, int column, std::span<const float> values) {
        count += output.IsInsideRegion(row, column) && values[0] == row * 6 + column && values[1] == values[0] + 18;
    });
    EXPECT_EQ(count, 9);
}

TEST(ObjectDetectionHeadsTest, ChannelImageRoundsClampsAndSkipsWhatIsNotCovered)
{
    CHeadOutput output = makeOutput();
    // These go to the first five pixels of row 0. Times 255, 0.998 is 254.49 and gives 254, while
    // 0.999 is 254.75 and gives 255. The sixth pixel keeps its 23, which would clamp to 255, but
    // it lies outside the region and gives 0.
    std::ranges::copy(std::vector{0.998F, 0.999F, 1.7F, -0.2F, 0.5F}, output.Tensor.View().GetPlane(1).Data());
    const auto image = CreateHeadChannelImage(output, 1);
    EXPECT_EQ(GetImageResolution(*image), 38);
    const Image::CGrayImageReader reader(*image);
    EXPECT_THAT(std::vector(reader.Line(0).begin(), reader.Line(0).end()), ElementsAre(254, 255, 255, 0, 128, 0));
    EXPECT_EQ(reader.Line(1)[3], 0);
    EXPECT_THROW(CreateHeadChannelImage(output, 2), Korv::CInternalError);
}

// Rows made in bands on lent threads are those of the calling thread alone, also where the region has holes.
TEST(ObjectDetectionHeadsTest, ChannelImageIsTheSameInBands)
{
    constexpr Korv::CSize Size{70, 150};
    CHeadOutput output{CDnnTensor(Size.Width, Size.Height, 2), 75, CreateCoordinatesConverter(Size),
        CreateRegionFromRect(CRect(Size))};
    output.Region->Subtract(CRect(10, 30, 50, 100));
    const CBufferView<float> values = output.Tensor.View().Buffer();
    // 257 shares no factor with the width of 70, so no two rows of a channel start at the same
    // value and a row written in the wrong place shows up.
    for (size_t index = 0; index < values.size(); ++index)
        values[index] = static_cast<float>(index % 257) / 256;
    const auto pixelsOf = [&](const Image::CRowBandsRunner& rowBands) {
        return Testing::GrayPixels(*CreateHeadChannelImage(output, 1, rowBands));
    };
    Async::CAsyncProcessor processor(4);
    Async::CProcessorWorkSharing sharing(processor);
    EXPECT_EQ(pixelsOf(Async::RowBandsOf(&sharing)), pixelsOf({}));
}

TEST(ObjectDetectionHeadsTest, CopiesAreDeepAndNeverOverwrite)
{
    CObjectDetectionHeadsResults results;
    results.GetSlot(TObjectDetectionHeadType::Barcodes) = std::make_unique<CHeadOutput>(makeOutput());
    CObjectDetectionHeadsResults copy;
    results.CopyTo(copy);
    EXPECT_EQ(copy.GetMissingHeadsMask().Words()[0], 0x3Fu);
    // Emptying the source's region must leave the copy's as it was; a shared region would fail the
    // next check.
    results.GetSlot(TObjectDetectionHeadType::Barcodes)->Region->SetRect({});
    EXPECT_TRUE(copy.Get(TObjectDetectionHeadType::Barcodes).IsInsideRegion(2, 5));
    EXPECT_EQ(CreateVolumeView(copy.Get(TObjectDetectionHeadType::Barcodes))(5, 2, 1), 35);
    // The slot in the copy is already filled, so a second copy is refused.
    EXPECT_THROW(results.CopyTo(copy), Korv::CInternalError);
}

} // namespace
} // namespace Pagora
