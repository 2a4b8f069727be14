// The geometry of preparing an image for a classifier or a network: padding it, bringing it to an accepted size, and
// finding where it has content.
#pragma once

#include "Inc/Margins.h"
#include "Inc/SRect.h"
#include "Platform/Image/Image.h"

namespace Image {
class ICompoundCoordinatesConverter;
}

namespace Pagora {

class IPreprocessingImage;

// A given converter gets the shift as one more step. Without margins the result is the source itself, and the converter
// gets nothing.
Korv::CPtr<const Image::IImage> AddImageMargins(const Image::IImage& image, const CMargins& margins,
    const Image::CImageColor& color, Image::ICompoundCoordinatesConverter* converter = nullptr);

// Rounds both sides to multiples of 64, having first shrunk them in proportion if the longer one exceeds the limit.
Korv::CSize CalculateSizeMultipleOf64(Korv::CSize size, int limit);
// The limit is a multiple of 64 too. The image keeps the numbers of its resolution, and a given converter gets exactly
// one more step.
Korv::CPtr<const Image::IImage> StretchImageToMultipleOf64(
    const Image::IImage& image, Image::ICompoundCoordinatesConverter* converter, int limit);

// What ScaleImageByPowerOfTwo does to the rectangle of an image: positive steps halve, negative ones double.
CSRect ScaleImageRectByPowerOfTwo(const CSRect& imageRect, int steps);

// The bounds of the pixels that are more than two levels away from white; the null rectangle when there are none.
Korv::CRect GetGrayContentRect(const Image::IImage& image);
Korv::CRect GetColorContentRect(const Image::IImage& image);
// The content of an image of any colour type with 12 points around it, as far as the image reaches. The null rectangle
// for a blank image.
Korv::CRect GetContentRectWithMargin(const Image::IImage& image);
// That of the first available image, of which there must be one.
Korv::CRect GetContentRectWithMargin(const IPreprocessingImage& imageSet);

} // namespace Pagora
