/*
 * Feeds one page to a network and hands out its outputs. The constructor works out the scaled and
 * the padded size, converts the page, fills the input blob and runs the network. GetOutput then
 * checks a sink's blob against the padded size and derives its stride. The blobs belong to the
 * network, which the destructor cleans up, so an output must not be used after the run is gone.
 */
#include "Platform/Classification/PageNetworkRun.h"

#include "Platform/Classification/ClassifiersManager.h"
#include "Platform/Classification/DnnWrapper.h"
#include "Platform/Image/ImageLines.h"
#include "Platform/Image/Transformers.h"
#include "Platform/Korv/Factory.h"
#include "Platform/System/MulDiv.h"

#include <algorithm>

namespace Pagora {

namespace {

using CImagePtr = Korv::CPtr<const Image::IImage>;

// A side of 2400 at 300 dots per inch becomes 800 at 100. A very short side keeps at least one
// pixel.
int scaleSide(int side, int resolution, int targetResolution)
{
    return resolution > 0 ? std::max(1, System::MulDiv(side, targetResolution, resolution)) : side;
}

// Rounds up to the next multiple: 800 stays 800, and 801 becomes 832.
int padSide(int side)
{
    constexpr int Multiple = CPageNetworkRun::SideMultiple;
    return (side + Multiple - 1) / Multiple * Multiple;
}

CImagePtr transform(const Image::IImage& image, std::string_view transformerName, const Korv::IObject* params = nullptr)
{
    return Korv::CreateObject<Image::IImageTransformer>(transformerName)->Transform(image, params, nullptr);
}

// Brings the page to the wanted size and colour type, skipping the steps it does not need.
CImagePtr convertPage(CImagePtr image, const CNetworkInputFormat& format, Korv::CSize size)
{
    using enum Image::TColorType;
    // A black-and-white page becomes gray first, so that scaling keeps its thin strokes as shades.
    if (image->GetColorType() != Gray && image->GetColorType() != format.ColorType)
        image = transform(*image, Image::ColorityConversionToGrayTransformer);
    if (GetImageSize(*image) != size) {
        const auto params = Korv::MakeObject<Image::CStretchParams>();
        params->Target = {size.Width, size.Height, format.Resolution, format.Resolution};
        image = transform(*image, Image::StretchTransformer, params);
    }
    // A page that still differs here is gray while the format wants colour, since the first step
    // has turned other types gray.
    return image->GetColorType() == format.ColorType ? image
                                                     : transform(*image, Image::ColorityConversionToRGBTransformer);
}

// Lightness from 0 to 1; colour as red, green and blue.
Morlen::CDnnBlobPtr createInputBlob(const Image::IImage& image, Korv::CSize paddedSize, Morlen::IMathEngine& mathEngine)
{
    constexpr float White = 255;
    const bool isColor = image.GetColorType() == Image::TColorType::Color;
    const int channels = isColor ? 3 : 1;
    const Morlen::CDnnBlobPtr blob = Morlen::CDnnBlob::CreateBlob(
        mathEngine, Morlen::CBlobDesc::Image(paddedSize.Height, paddedSize.Width, channels));
    // 1 is white, so what the page does not cover, at the right and the bottom, reads as blank
    // paper.
    std::ranges::fill(blob->GetBuffer(), 1.F);
    for (int y = 0; y < image.GetHeight(); ++y) {
        const std::span<const uint8_t> bytes = image.GetBytePixels().Line(y);
        // Rows lie a padded width apart, so each one is addressed anew instead of running on from
        // the last.
        float* values = &blob->GetBuffer()[y * paddedSize.Width * channels];
        for (size_t pixel = 0; pixel < bytes.size(); pixel += channels) {
            // Colour bytes are stored blue first, so they are read backwards to put red first. A
            // gray byte holds darkness and is inverted: 0 becomes 1 and 255 becomes 0.
            for (int channel = channels - 1; channel >= 0; --channel)
                *values++ = (isColor ? bytes[pixel + channel] : White - bytes[pixel]) / White;
        }
    }
    return blob;
}

} // namespace

// The padded size is computed from the scaled one, so scaledSize must stay declared before
// paddedSize.
CPageNetworkRun::CPageNetworkRun(std::string_view modelName, const CNetworkInputFormat& format,
    const Image::IImage& image, const Image::CImageInfo& geometry) :
    dnn(CClassifiersManager::GetObject().GetDnnWrapper(modelName).Dnn),
    scaledSize{scaleSide(geometry.Width, geometry.HorizontalResolution, format.Resolution),
        scaleSide(geometry.Height, geometry.VerticalResolution, format.Resolution)},
    paddedSize{padSide(scaledSize.Width), padSide(scaledSize.Height)}
{
    dnn.GetOnlyLayer<Morlen::CSourceLayer>().SetBlob(
        createInputBlob(*convertPage(&image, format, scaledSize), paddedSize, dnn.GetMathEngine()));
    dnn.RunOnce();
}

CPageNetworkRun::~CPageNetworkRun()
{
    // Ends the life of the outputs, so it waits until the run is destroyed.
    dnn.CleanUp(true);
}

CPageNetworkRun::COutput CPageNetworkRun::GetOutput(int channelCount, std::string_view sinkName) const
{
    const Morlen::CSinkLayer& sink =
        sinkName.empty() ? dnn.GetOnlyLayer<Morlen::CSinkLayer>() : dnn.GetRequiredLayer<Morlen::CSinkLayer>(sinkName);
    Morlen::CDnnBlob& blob = *sink.GetBlob();
    // Taken from the width alone and then tested on both sides. For an input of 832 x 1184, a blob
    // 208 wide gives a stride of 4 and must be 296 high. A width that does not divide the input
    // fails the test, as does a blob wider than the input, whose stride would be 0.
    const int stride = paddedSize.Width / blob.GetWidth();
    const bool coversPage = Korv::CSize{blob.GetWidth() * stride, blob.GetHeight() * stride} == paddedSize;
    dnn.CheckArchitecture(
        coversPage && blob.GetObjectCount() == 1 && blob.GetChannelsCount() == channelCount, sink.GetName());
    return {blob, stride};
}

} // namespace Pagora
