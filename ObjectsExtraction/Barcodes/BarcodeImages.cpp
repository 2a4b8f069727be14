/*
 * Keeps a detector's gray and black-and-white page images together and, once Prepare has run, the
 * stretched gray image with its converter. The constructor settles both page images, so their
 * getters need no check, while the prepared image and the converter stay null until they are set.
 */
#include "ObjectsExtraction/Barcodes/BarcodeImages.h"

#include "ObjectsExtraction/Inc/PageImage.h"
#include "Toolset/Images/Converters.h"
#include "Toolset/Images/ImageMargins.h"
#include "Toolset/Images/ImageTransforms.h"

namespace Pagora {

CBarcodeImages::CBarcodeImages(const IPreprocessingImage& page) : gray(page.GetGrayImage()), bw(page.GetBWImage())
{
    // This image is settled first because the gray one may have to be made from it. With neither
    // image given, the assertion fails here.
    if (bw == nullptr) {
        Korv::Assert(gray != nullptr);
        bw = TransformImage(*gray, Image::FastBinarizer);
    }
    Korv::Assert(bw->GetColorType() == Image::TColorType::BlackWhite);
    if (gray == nullptr) {
        gray = ConvertImageToGray(*bw);
    } else {
        Korv::Assert(gray->GetColorType() == Image::TColorType::Gray);
        Korv::Assert(Image::GetImageSize(*gray) == Image::GetImageSize(*bw));
    }
}

void CBarcodeImages::Prepare(bool isTiled)
{
    Korv::CPtr<Image::ICompoundCoordinatesConverter> stretch = CreateCompoundCoordinatesConverter();
    prepared = StretchImageToMultipleOf64(*gray, stretch, isTiled ? TiledSizeLimit : WholeImageSizeLimit);
    Korv::Assert(prepared != nullptr);
    // Replaces a converter set earlier, so a call to SetConverter has to follow Prepare to have an
    // effect.
    converter = std::move(stretch);
}

const Image::IImage& CBarcodeImages::PreparedImage() const
{
    return Korv::NotNull(prepared);
}

const Image::ICompoundCoordinatesConverter& CBarcodeImages::GetConverter() const
{
    return Korv::NotNull(converter);
}

void CBarcodeImages::SetConverter(Korv::CPtr<Image::ICompoundCoordinatesConverter> value)
{
    converter = std::move(value);
}

} // namespace Pagora
