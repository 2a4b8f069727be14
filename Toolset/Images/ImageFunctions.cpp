/*
 * Makes images and hands out the platform's image services, which the object factory creates anew
 * on each request. The makers that take a width, a height and a resolution use that resolution for
 * both axes. Run-length data always comes from the services for the whole image and is cut
 * afterwards if a part is wanted.
 */
#include "Toolset/Images/ImageFunctions.h"

#include "Image/RleImage.h"
#include "ObjectsExtraction/Inc/PageImage.h"
#include "Platform/Image/Metadata.h"
#include "Platform/Korv/Factory.h"

namespace Pagora {

using Image::IImage;
using Image::TColorType;
using Korv::CPtr;

CPtr<Image::IImageServices> CreateImageServices()
{
    return Korv::CreateObject<Image::IImageServices>("Image.ImageServices");
}

CPtr<Image::IImageTransformationServices> CreateImageTransformationServices()
{
    return Korv::CreateObject<Image::IImageTransformationServices>("Image.ImageTransformationServices");
}

CPtr<Image::IImageSerializationTools> CreateImageSerializationTools()
{
    return Korv::CreateObject<Image::IImageSerializationTools>("Image.ImageSerializationTools");
}

CPtr<IImage> CreateBWImage(int width, int height, int resolution)
{
    return CreateImageOfColorType(TColorType::BlackWhite, width, height, resolution);
}

CPtr<IImage> CreateBWImageLike(const Image::CImageInfo& info)
{
    return Image::CreateImage(TColorType::BlackWhite, info);
}

CPtr<IImage> CreateGrayImage(int width, int height, int resolution)
{
    return CreateImageOfColorType(TColorType::Gray, width, height, resolution);
}

CPtr<IImage> CreateColorImage(int width, int height, int resolution)
{
    return CreateImageOfColorType(TColorType::Color, width, height, resolution);
}

CPtr<IImage> CreateImageOfColorType(TColorType colorType, int width, int height, int resolution)
{
    return Image::CreateImage(colorType, {width, height, resolution, resolution});
}

CPtr<IImage> CreateFilledImage(int width, int height, int resolution, const Image::CImageColor& color)
{
    return Image::CreateImage(TColorType::Gray, {width, height, resolution, resolution}, color);
}

CPtr<IImage> CopyImage(const IImage& image)
{
    return image.Clone();
}

CPtr<IImage> CreateImageFromSource(const IImage& image)
{
    const auto result = Image::CreateImage(image.GetColorType(), image.GetInfo());
    // Carries over what IsPhotoImage reads, so that it answers for the new image as it does for
    // the source.
    result->SetMetadata(image.GetMetadata());
    return result;
}

CPtr<CRLEImageData> GetRleImageData(const IImage& image, Korv::CRect& rect)
{
    const Korv::CRect imageRect = GetImageRect(image);
    // This has to come before the checks: the caller sees the rectangle that was really used, and
    // the comparison at the end then finds the whole image and cuts nothing.
    if (rect.IsEmpty())
        rect = imageRect;
    Korv::Assert(imageRect.Contains(rect));
    Korv::Assert(Image::IsBWImage(image));
    // The services give only the whole image, which most callers want.
    const CPtr<CRLEImageData> data = CreateImageServices()->GetRleImageData(image);
    return rect != imageRect ? CutRleImageData(*data, rect) : data;
}

CPtr<CRLEImageData> GetRleImageData(const IImage& image)
{
    // A default rectangle is empty, which the other overload takes for the whole image. The
    // rectangle it fills in is dropped here.
    Korv::CRect rect;
    return GetRleImageData(image, rect);
}

const Image::IImage* GetFirstAvailableImage(const IPreprocessingImage& imageSet)
{
    if (const Image::IImage* color = imageSet.GetColorImage())
        return color;
    const Image::IImage* gray = imageSet.GetGrayImage();
    return gray != nullptr ? gray : imageSet.GetBWImage();
}

bool IsPhotoImage(const IImage& image)
{
    const Image::IMetadata* metadata = image.GetMetadata();
    // Missing metadata and a missing key both count as 0, hence as not a photo.
    const int64_t value = metadata != nullptr ? metadata->Find(Image::IsPhotoKey).value_or(0) : 0;
    // The value must also fit in 32 bits: 1 means a photo, while 4294967296 does not, although it
    // is not zero.
    return value != 0 && std::in_range<int32_t>(value);
}

void SaveImageToArchive(Korv::CArchive& archive, const IImage& image)
{
    CreateImageSerializationTools()->SaveImage(archive, image);
}

} // namespace Pagora
