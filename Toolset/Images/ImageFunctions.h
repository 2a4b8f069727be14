// Making, copying and storing images. Nothing here keeps state, so any thread may call it.
#pragma once

#include "Platform/Image/ImageLines.h"
#include "Platform/Image/ImageServices.h"

namespace Pagora {

class IPreprocessingImage;

Korv::CPtr<Image::IImageServices> CreateImageServices();
Korv::CPtr<Image::IImageTransformationServices> CreateImageTransformationServices();
Korv::CPtr<Image::IImageSerializationTools> CreateImageSerializationTools();

// New white images.
Korv::CPtr<Image::IImage> CreateBWImage(int width, int height, int resolution);
Korv::CPtr<Image::IImage> CreateBWImageLike(const Image::CImageInfo& info);
Korv::CPtr<Image::IImage> CreateGrayImage(int width, int height, int resolution);
Korv::CPtr<Image::IImage> CreateColorImage(int width, int height, int resolution);
Korv::CPtr<Image::IImage> CreateImageOfColorType(Image::TColorType colorType, int width, int height, int resolution);
// A gray image of the colour's gray value.
Korv::CPtr<Image::IImage> CreateFilledImage(int width, int height, int resolution, const Image::CImageColor& color);

// An exact copy in the current memory manager, which is also how an image moves to another heap. It may be written.
Korv::CPtr<Image::IImage> CopyImage(const Image::IImage& image);
// A white image with the colour type, size, resolution and metadata of the given one.
Korv::CPtr<Image::IImage> CreateImageFromSource(const Image::IImage& image);

inline Image::CRleImageReader GetRleImageReader(const Image::IImage& image)
{
    return Image::CRleImageReader(image);
}

inline Image::CRleImageWriter GetRleImageWriter(Image::IImage& image)
{
    return Image::CRleImageWriter(image);
}

// The part of a black-and-white image in a rectangle inside it, with the rectangle's corner as origin. An empty
// rectangle stands for the whole image, and is set to the image's rectangle.
Korv::CPtr<CRLEImageData> GetRleImageData(const Image::IImage& image, Korv::CRect& rect);
// The whole image.
Korv::CPtr<CRLEImageData> GetRleImageData(const Image::IImage& image);

inline Korv::CSize GetRleImageDataSize(const CRLEImageData& data)
{
    return {data.GetWidth(), data.GetHeight()};
}

// The colour image, else the gray one, else the black-and-white one, else null.
const Image::IImage* GetFirstAvailableImage(const IPreprocessingImage& imageSet);

// Whether the image's metadata says that the page was photographed.
bool IsPhotoImage(const Image::IImage& image);

void SaveImageToArchive(Korv::CArchive& archive, const Image::IImage& image);

} // namespace Pagora
