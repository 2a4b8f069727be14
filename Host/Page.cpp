/*
 * Derives the poorer forms of a page, from colour to grey and from grey to black and white, and
 * makes RGB copies. A form that the page already has is kept as a pointer to the original, not
 * converted.
 */
#include "Host/Page.h"

#include "Host/Binarisation.h"
#include "Platform/Image/Metadata.h"
#include "Platform/Image/Transformers.h"
#include "Platform/Korv/Factory.h"

namespace Host {

namespace {

Korv::CPtr<Image::IImage> transform(const Image::IImage& image, std::string_view transformerName)
{
    return Korv::CreateObject<Image::IImageTransformer>(transformerName)->Transform(image, nullptr, nullptr);
}

} // namespace

CPage CreatePage(Image::IImage& original, bool isPhoto)
{
    // Done before the conversions below, so that the image already carries the mark when they
    // receive it.
    if (isPhoto) {
        const Korv::CPtr<Image::IMetadata> metadata = Image::CreateMetadata();
        metadata->Set(Image::IsPhotoKey, 1);
        original.SetMetadata(metadata);
    }
    // Color and Gray stay null here, which is how Original() comes to choose BlackWhite.
    if (Image::IsBWImage(original))
        return {.BlackWhite = &original};

    CPage page{.Gray = &original};
    if (original.GetColorType() == Image::TColorType::Color)
        page = {.Color = &original, .Gray = transform(original, Image::ColorityConversionToGrayTransformer)};
    // Gray is set on both paths by now: it is the original itself, or the result of the conversion
    // from colour.
    page.BlackWhite = Binarise(*page.Gray);
    return page;
}

Korv::CPtr<Image::IImage> ConvertToColor(const Image::IImage& image)
{
    return transform(image, Image::ColorityConversionToRGBTransformer);
}

} // namespace Host
