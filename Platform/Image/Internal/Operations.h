// The pixel work behind the services and the transformers, whose headers state the behaviour. Results carry no
// metadata.
#pragma once

#include "Platform/Image/CoordinatesConverter.h"
#include "Platform/Image/Image.h"
#include "Platform/Image/Pixels.h"
#include "Platform/Image/Region.h"
#include "Platform/Image/Transformers.h"

namespace Image {

constexpr bool IsValidImageSize(Korv::CSize size)
{
    return 0 < size.Width && size.Width <= MaxImageSide && 0 < size.Height && size.Height <= MaxImageSide;
}

// Raises `ERR_BAD_IMAGE_SIZE` unless the size is valid.
void CheckImageSize(Korv::CSize size);

constexpr bool IsValidColorType(TColorType colorType)
{
    return colorType == TColorType::BlackWhite || colorType == TColorType::Gray || colorType == TColorType::Color;
}

// For gray and colour.
constexpr int BytesPerPixel(TColorType colorType)
{
    return colorType == TColorType::Color ? 3 : 1;
}

// Calls `work` with the bytes of a gray or colour pixel as a constant, so that its inner loops are compiled for each.
template<class TWork>
void WithPixelSize(const IImage& image, TWork work)
{
    if (image.GetColorType() == TColorType::Color)
        work(std::integral_constant<int, 3>());
    else
        work(std::integral_constant<int, 1>());
}

// A new image whose gray or colour bytes are left unset, for a maker that writes every one of them: the rows that its
// bands write are then touched first by the thread that writes them. Black-and-white ones start white.
Korv::CPtr<IImage> CreateUnfilledImage(TColorType colorType, const CImageInfo& info);

// The image's resolutions with another size.
inline CImageInfo InfoWithSize(const IImage& image, Korv::CSize size)
{
    return {size.Width, size.Height, image.GetInfo().HorizontalResolution, image.GetInfo().VerticalResolution};
}

// Editing. Regions may overhang the image.
void Paint(IImage& image, const IRegion& region, const CImageColor& color);
void Invert(IImage& image, const IRegion& region);
void CopyInto(const IImage& source, IImage& target, Korv::CPoint point);
Korv::CPtr<IImage> Cut(const IImage& image, const IRegion& region, const CImageColor& fill);
void EraseSmallAreas(IImage& image, const IRegion& region, int maxSize);
// The black runs inside a rectangle of the image, in raster order, with touching ones joined.
std::vector<Korv::CRect> GetBlackRuns(const IImage& image, const Korv::CRect& rect);

// Reorientation.
Korv::CPtr<IImage> Transpose(const IImage& image);
Korv::CPtr<IImage> Mirror(const IImage& image, TMirrorDirection direction);
Korv::CPtr<IImage> Rotate(const IImage& image, const Korv::rational& degrees, const CImageColor& fill);

// Scaling.
constexpr int HalveLength(int length)
{
    return (length + 1) / 2;
}

Korv::CPtr<IImage> Halve(const IImage& image);
Korv::CPtr<IImage> StretchByAveraging(
    const IImage& image, const CImageInfo& target, const CRowBandsRunner& rowBands = {});
Korv::CPtr<IImage> StretchToNearest(const IImage& image, const CImageInfo& target);
// `StretchByAveraging(*ToGray(image), target)`, made without the gray image at full size: each line is made gray as it
// is summed.
Korv::CPtr<IImage> StretchToGrayByAveraging(
    const IImage& image, const CImageInfo& target, const CRowBandsRunner& rowBands = {});

// Tones.
// The gray of a colour pixel: its ink by the luma weights of ITU-R BT.601, in 15-bit fixed point.
constexpr uint8_t GrayOfColor(int blue, int green, int red)
{
    return BlackColor.Gray - ((9798 * red + 19235 * green + 3735 * blue + 16384) >> 15);
}

Korv::CPtr<IImage> ToGray(const IImage& image, const CRowBandsRunner& rowBands = {});
Korv::CPtr<IImage> ToColor(const IImage& image, const CRowBandsRunner& rowBands = {});
Korv::CPtr<IImage> ToBlackWhite(const IImage& image, int level);
Korv::CPtr<IImage> Binarize(const IImage& image);
Korv::CPtr<IImage> OpenVertically(const IImage& image, int elementHeight);

} // namespace Image
