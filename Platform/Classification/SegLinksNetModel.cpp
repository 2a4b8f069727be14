/*
 * Runs the segment network on an image and decodes its three outputs into layers of boxes with
 * scores and links. Each cell of an output becomes one segment, whose anchor is brought back from
 * the scaled image to the pixels of the given one.
 */
#include "Platform/Classification/SegLinksNetModel.h"

#include "Platform/Classification/PageNetworkRun.h"
#include "Platform/Morlen/DnnBlob.h"
#include "Platform/Morlen/MathEngine.h"
#include "Platform/System/MulDiv.h"

namespace Pagora {

namespace {

using CSegment = CSegLinksNetModel::CSegment;

constexpr CNetworkInputFormat InputFormat{Image::TColorType::Color, 150};
constexpr std::string_view LayerSinks[] = {"Stride8", "Stride16", "Stride32"};

// The channels before the box are logits.
enum TChannel {
    // With eight links the box starts at channel 11 and a cell has 15 channels. The order must
    // match the network's output.
    ScoreChannel,
    VerticalChannel,
    InvertedChannel,
    FirstLinkChannel,
    DxChannel = FirstLinkChannel + int{CSegLinksNetModel::LinkCount},
    DyChannel,
    DwChannel,
    DhChannel,
    ChannelCount
};

CSegment decodeSegment(std::span<float> cell, const Korv::CRect& anchor, const Morlen::IMathEngine& mathEngine)
{
    // Works in place, so each cell may be decoded only once. The four box values stay as the
    // network gave them.
    mathEngine.VectorSigmoid(cell.first(DxChannel), cell.first(DxChannel));
    const auto quality = [&](int channel) { return CQuality::FromFraction(cell[channel]); };
    CSegment segment{anchor, quality(ScoreChannel), quality(VerticalChannel), quality(InvertedChannel), {},
        cell[DxChannel], cell[DyChannel], cell[DwChannel], cell[DhChannel]};
    for (int link = 0; link < CSegLinksNetModel::LinkCount; ++link)
        segment.Links[link] = quality(FirstLinkChannel + link);
    return segment;
}

CSegLinksNetModel::CLayer decodeLayer(
    const CPageNetworkRun::COutput& output, Korv::CSize scaledSize, Korv::CSize imageSize, int resolution)
{
    const auto& [blob, stride] = output;
    // The stride in pixels of the given image: 8 at a resolution of 300 gives 8 * 300 / 150 = 16.
    // At very low resolutions the side is kept from falling to 0.
    const int side = std::max(1, System::MulDiv(stride, resolution, InputFormat.Resolution));
    CSegLinksNetModel::CLayer layer(blob.GetHeight());
    std::span<float> cells = blob.GetBuffer();
    for (int y = 0; y < blob.GetHeight(); ++y) {
        layer[y].reserve(blob.GetWidth());
        for (int x = 0; x < blob.GetWidth(); ++x) {
            // Corners use the ratio of the actual sizes: for x = 3, stride 8 and widths of 1000
            // given and 500 scaled, the corner is at 48.
            const Korv::CPoint corner{System::MulDiv(x * stride, imageSize.Width, scaledSize.Width),
                System::MulDiv(y * stride, imageSize.Height, scaledSize.Height)};
            layer[y].push_back(decodeSegment(cells.first(ChannelCount), {corner, {side, side}}, blob.GetMathEngine()));
            // The buffer holds the cells row by row, with all channels of a cell together.
            cells = cells.subspan(ChannelCount);
        }
    }
    return layer;
}

} // namespace

std::vector<CSegLinksNetModel::CResultGroup> CSegLinksNetModel::Run(const Image::IImage& image, int resolution) const
{
    Korv::Assert(resolution > 0);
    const CPageNetworkRun run(
        modelName, InputFormat, image, {image.GetWidth(), image.GetHeight(), resolution, resolution});
    std::vector<CResultGroup> groups(1);
    for (const std::string_view sinkName : LayerSinks)
        groups[0].push_back(
            decodeLayer(run.GetOutput(ChannelCount, sinkName), run.GetScaledSize(), GetImageSize(image), resolution));
    return groups;
}

} // namespace Pagora
