/*
 * Runs a page network and turns each of its output channels into a gray probability image.
 * CPageNetworkRun scales and pads the page and keeps the output blob alive while Classify reads
 * it. The logits become probabilities in place, and the cells that cover the page are copied out.
 * Last, the converter is given the same steps that led from the page to the cells.
 */
#include "Platform/Classification/ImageToImageClassifier.h"

#include "Platform/Image/ImageLines.h"
#include "Platform/Korv/EnumNames.h"
#include "Platform/Korv/Factory.h"
#include "Platform/Morlen/DnnBlob.h"
#include "Platform/Morlen/MathEngine.h"

#include <cmath>

namespace Pagora {

namespace {

// The channels of a cell lie together, and rows are as long as the blob is wide, not the image. In
// a blob 8 wide with 3 channels, channel 1 of the cell at x = 2, y = 1 is value (8 + 2) x 3 + 1 =
// 31.
Korv::CPtr<Image::IImage> createChannelImage(
    const Morlen::CDnnBlob& probabilities, int channel, const Image::CImageInfo& info)
{
    const Korv::CPtr<Image::IImage> image = Image::CreateImage(Image::TColorType::Gray, info);
    Image::CGrayImageWriter writer(*image);
    const std::span<const float> values = probabilities.GetBuffer();
    const int channels = probabilities.GetChannelsCount();
    for (int y = 0; y < info.Height; ++y) {
        const std::span<uint8_t> line = writer.Line(y);
        for (int x = 0; x < info.Width; ++x)
            line[x] = static_cast<uint8_t>(
                std::lround(255 * values[(y * probabilities.GetWidth() + x) * channels + channel]));
    }
    return image;
}

} // namespace

CImageToImageClassifier::CImageToImageClassifier(
    std::string modelName, const CNetworkInputFormat& format, const std::vector<TProbabilityImageType>& kinds) :
    modelName(std::move(modelName)),
    format(format)
{
    // Keeps the order of the kinds, so that target n belongs to output channel n.
    for (const TProbabilityImageType kind : kinds)
        targets.push_back({{Korv::UnicodeStr(kind)}});
}

Korv::CPtr<IImagePreprocessor> CImageToImageClassifier::GetImagePreprocessor() const
{
    const bool takesLowResGray =
        format.ColorType == Image::TColorType::Gray && format.Resolution == LowResGrayImageResolution;
    return takesLowResGray ? Korv::CreateObject<IImagePreprocessor>(PgNetImagePreprocessorName) : nullptr;
}

CClassifiedImages CImageToImageClassifier::Classify(
    const Image::IImage& image, Image::ICompoundCoordinatesConverter& converter, bool /*isSmallPage*/) const
{
    const CPageNetworkRun run(modelName, format, image, image.GetInfo());
    const auto [blob, stride] = run.GetOutput(static_cast<int>(targets.size()));
    // Overwrites the logits, so it must run just once for each run of the network.
    blob.GetMathEngine().VectorSigmoid(blob.GetBuffer(), blob.GetBuffer());

    // Cells that hold only padding are left out.
    const Korv::CSize scaled = run.GetScaledSize();
    // Rounds up, so that a cell partly on the page is kept: 100 pixels at a stride of 8 make 13
    // cells.
    const Korv::CSize cells{(scaled.Width + stride - 1) / stride, (scaled.Height + stride - 1) / stride};
    // A cell is stride pixels wide, so 96 dots per inch at a stride of 8 become 12. The result is
    // never below 1.
    const int resolution = std::max(1, Korv::rational(format.Resolution, stride).Round());
    CClassifiedImages result{targets, {}};
    for (int channel = 0; channel < blob.GetChannelsCount(); ++channel)
        result.Images.push_back(createChannelImage(blob, channel, {cells.Width, cells.Height, resolution, resolution}));

    const auto creator = Korv::CreateObject<Image::ICoordinatesConvertersCreator>("Image.CoordinatesConvertersCreator");
    const Korv::CSize covered{cells.Width * stride, cells.Height * stride};
    // The order matters: scale to the network's input, widen the canvas without moving anything,
    // then divide by the stride. With 100 pixels in 13 cells of 8, the canvas grows to 104 and
    // pixel 96 falls on 12. Scaling 100 straight to 13 would put it on 12.48.
    converter.Append(*creator->CreateScaling(GetImageSize(image), scaled));
    converter.Append(*creator->CreateShift(scaled, covered, {}));
    converter.Append(*creator->CreateScaling(covered, cells));
    return result;
}

} // namespace Pagora
