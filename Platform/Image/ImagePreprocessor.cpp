#include "Platform/Image/ImagePreprocessor.h"

#include "Platform/Image/Internal/AffineMaps.h"
#include "Platform/Image/Internal/Operations.h"
#include "Platform/Korv/Factory.h"

namespace Pagora {

namespace {

int lowResLength(int length, int resolution)
{
    Korv::Assert(resolution > 0);
    return std::max(1, Korv::rational(length * LowResGrayImageResolution, resolution).Round());
}

// A page of less than the low resolution may be too long to be enlarged to it: it is enlarged as far as an image can
// be long, both sides alike, and the converter keeps the scale that it really has.
Korv::CSize fitToLongestSide(Korv::CSize size)
{
    const int longest = std::max(size.Width, size.Height);
    if (longest <= MaxImageSide)
        return size;
    const auto shrink = [longest](int length) {
        return std::max(1, static_cast<int>(int64_t{length} * MaxImageSide / longest));
    };
    return {shrink(size.Width), shrink(size.Height)};
}

class CPgNetImagePreprocessor final : public IImagePreprocessor {
public:
    int GetKind() const override { return PgNetImagePreprocessorKind; }

    Korv::CPtr<Image::IImage> Preprocess(
        const Image::IImage& image, Image::ICompoundCoordinatesConverter& converter) const override
    {
        const Image::CImageInfo& info = image.GetInfo();
        const Korv::CSize size = fitToLongestSide(
            {lowResLength(info.Width, info.HorizontalResolution), lowResLength(info.Height, info.VerticalResolution)});
        const auto result = Image::StretchByAveraging(
            *Image::ToGray(image), {size.Width, size.Height, LowResGrayImageResolution, LowResGrayImageResolution});
        result->SetMetadata(image.GetMetadata());
        const Korv::CSize sourceSize = GetImageSize(image);
        converter.Append(*Image::CreateAffineConverter(sourceSize, size, Image::ScalingMap(sourceSize, size)));
        return result;
    }
};

const Korv::CClassRegistrar<CPgNetImagePreprocessor> registrar(PgNetImagePreprocessorName);

} // namespace

} // namespace Pagora
