/*
 * Keeps a run-length image together with the widths of its margins and draws the margins only when
 * it is rendered, either as a black-and-white image or as floats for a network. Both ways move
 * each stroke by the left margin and each line by the top one. The preprocessor's image entry
 * point converts to run lengths, lets PreprocessRle do the work and renders the result.
 */
#include "Platform/Classification/RleImageWithPadding.h"

#include "Platform/Image/ImageLines.h"
#include "Platform/Image/ImageServices.h"
#include "Platform/Korv/Factory.h"

namespace Pagora {

CRleImageWithPadding::CRleImageWithPadding(Korv::CPtr<const CRLEImageData> data, const CMargins& padding) :
    data(std::move(data)), padding(padding)
{
    // Checks the member, because the parameter of the same name has been moved from.
    Korv::Assert(this->data != nullptr && std::min({padding.Left, padding.Top, padding.Right, padding.Bottom}) >= 0);
}

Korv::CSize CRleImageWithPadding::GetPaddedImageSize() const
{
    return {padding.Left + data->GetWidth() + padding.Right, padding.Top + data->GetHeight() + padding.Bottom};
}

Korv::CPtr<Image::IImage> CRleImageWithPadding::Render(int resolution) const
{
    const Korv::CSize size = GetPaddedImageSize();
    Korv::CPtr<Image::IImage> image =
        Image::CreateImage(Image::TColorType::BlackWhite, {size.Width, size.Height, resolution, resolution});
    Image::CRleImageWriter writer(*image);
    CRleLineBuffer shifted;
    int y = padding.Top;
    for (const CRleLine line : *data) {
        shifted.Clear();
        // With a left margin of 3, a stroke from 0 to 5 becomes one from 3 to 8.
        for (const CRleStroke stroke : line)
            shifted.Add(stroke.Start + padding.Left, stroke.End + padding.Left);
        writer.SetLine(y++, shifted);
    }
    return image;
}

void CRleImageWithPadding::Render(std::span<float> pixels) const
{
    const Korv::CSize size = GetPaddedImageSize();
    Korv::Assert(std::ssize(pixels) == size.Area());
    std::ranges::fill(pixels, 0.F);
    // The index of the image's first pixel inside the margins. With a padded width of 16, a top
    // margin of 2 and a left one of 3 it is 35, and a stroke that starts at 2 is filled from 37.
    int rowStart = padding.Top * size.Width + padding.Left;
    for (const CRleLine line : *data) {
        for (const CRleStroke stroke : line) {
            // A longer stroke would spill into the right margin or the next row.
            Korv::Assert(stroke.End <= data->GetWidth());
            std::ranges::fill(pixels.subspan(rowStart + stroke.Start, stroke.Length()), 1.F);
        }
        rowStart += size.Width;
    }
}

Korv::CPtr<Image::IImage> IImageToRleImageWithPaddingPreprocessor::Preprocess(
    const Image::IImage& image, Image::ICompoundCoordinatesConverter& converter) const
{
    const auto services = Korv::CreateObject<Image::IImageServices>("Image.ImageServices");
    const Korv::CPtr<const CRLEImageData> data = services->GetRleImageData(image);
    return PreprocessRle(*data, &converter).Render(GetImageResolution(image));
}

} // namespace Pagora
