#include "ObjectsExtraction/Barcodes/BarcodeImages.h"

#include "ObjectsExtraction/Inc/PageImage.h"
#include "Toolset/Images/Converters.h"
#include "Toolset/Images/ImageMargins.h"
#include "Toolset/Images/ImageTransforms.h"

namespace Pagora {

CBarcodeImages::CBarcodeImages(const IPreprocessingImage& page) : gray(page.GetGrayImage()), bw(page.GetBWImage())
{
    if (bw == nullptr) {
        Korv::Assert(gray != nullptr);
        bw = TransformImage(*gray, Image::FastBinarizer);
    }
    Korv::Assert(bw->GetColorType() == Image::TColorType::BlackWhite);
    if (gray != nullptr) {
        Korv::Assert(gray->GetColorType() == Image::TColorType::Gray);
        Korv::Assert(Image::GetImageSize(*gray) == Image::GetImageSize(*bw));
    }
}

void CBarcodeImages::Prepare(bool isTiled)
{
    // A black-and-white page is made gray as it is stretched, a line at a time; only a page that needs no stretching is
    // copied in gray whole, since that copy is then the prepared image.
    const int limit = isTiled ? TiledSizeLimit : WholeImageSizeLimit;
    const Korv::CSize size = Image::GetImageSize(*bw);
    const bool isStretched = CalculateSizeMultipleOf64(size, limit) != size;
    const Korv::CPtr<const Image::IImage> source = gray != nullptr ? gray : isStretched ? bw : ConvertImageToGray(*bw);
    Korv::CPtr<Image::ICompoundCoordinatesConverter> stretch = CreateCompoundCoordinatesConverter();
    prepared = StretchImageToMultipleOf64(*source, stretch, limit, Image::TStretchMode::AverageToGray);
    Korv::Assert(prepared != nullptr);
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
