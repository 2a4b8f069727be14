// Image transforms, run through the transformers of the image services; Transformers.h says what each one does.
//
// None changes its source. Those that return a constant image may return the source itself, when there is nothing to
// do. A given converter gets exactly one more step.
#pragma once

#include "Inc/SRect.h"
#include "Platform/Image/Transformers.h"

namespace Pagora {

Korv::CPtr<Image::CAlgorithm> CreateImageAlgorithm(std::string_view transformerName, const Korv::IObject* params);
Korv::CPtr<Image::IImage> RunImageAlgorithm(const Image::IImage& source, const Image::CAlgorithm& algorithm,
    Image::ICompoundCoordinatesConverter* converter = nullptr);
Korv::CPtr<Image::IImage> TransformImage(const Image::IImage& source, std::string_view transformerName,
    const Korv::IObject* params = nullptr, Image::ICompoundCoordinatesConverter* converter = nullptr);

// White where the rectangle overhangs the image.
Korv::CPtr<Image::IImage> CutImageRect(const Image::IImage& image, const Korv::CRect& rect);
Korv::CPtr<Image::IImage> CutImageShortRect(const Image::IImage& image, const CSRect& rect);
// The region's bounding rectangle, with the fill colour outside the region and outside the image.
Korv::CPtr<Image::IImage> CutImage(const Image::IImage& image, const Image::IRegion& region,
    const Image::CImageColor& fill = Image::WhiteColor, Image::ICompoundCoordinatesConverter* converter = nullptr);

Korv::CPtr<Image::IImage> PaintRegions(
    const Image::IImage& image, const Image::IRegion& region, const Image::CImageColor& color);
// An empty painting, to which regions are added for one run of `RunPaintingTransformer`.
Korv::CPtr<Image::CPaintRegions> CreatePaintRegions();
Korv::CPtr<Image::IImage> RunPaintingTransformer(const Image::IImage& image, const Image::CPaintRegions& painting);
// The whole image.
Korv::CPtr<Image::IImage> InvertImage(const Image::IImage& image);
Korv::CPtr<Image::IImage> InvertImage(const Image::IImage& image, const Image::IRegion& region);

Korv::CPtr<Image::IImage> TransposeBWImage(const Image::IImage& image);
// For every colour type.
Korv::CPtr<Image::IImage> TransposeImage(
    const Image::IImage& image, Image::ICompoundCoordinatesConverter* converter = nullptr);
Korv::CPtr<Image::IImage> MirrorImage(const Image::IImage& image, Image::TMirrorDirection direction,
    Image::ICompoundCoordinatesConverter* converter = nullptr);
// Clockwise positive.
Korv::CPtr<Image::IImage> RotateImage(const Image::IImage& image, const Korv::rational& degrees,
    const Image::CImageColor& fill = Image::WhiteColor, Image::ICompoundCoordinatesConverter* converter = nullptr);
Korv::CPtr<const Image::IImage> RotateImageIfNeeded(
    const Image::IImage& image, const Korv::rational& degrees, const Image::CImageColor& fill = Image::WhiteColor);
// Nothing when the rotated image would be too large.
std::optional<Korv::CSize> GetRotatedSize(Korv::CSize size, const Korv::rational& degrees);

// Gray and colour rows are averaged in bands through the runner, when there is one.
Korv::CPtr<Image::IImage> StretchImage(const Image::IImage& image, const Image::CImageInfo& target,
    Image::TStretchMode mode, Image::ICompoundCoordinatesConverter* converter = nullptr,
    const Image::CRowBandsRunner& rowBands = {});
// Stretches by averaging.
Korv::CPtr<Image::IImage> StretchImageToSize(const Image::IImage& image, Korv::CSize size, int resolution,
    Image::ICompoundCoordinatesConverter* converter = nullptr, const Image::CRowBandsRunner& rowBands = {});
// Positive steps halve, negative ones double.
Korv::CPtr<const Image::IImage> ScaleImageByPowerOfTwo(const Image::IImage& image, int steps);
// What that does to a side or a resolution of at least 1.
int ScaleLengthByPowerOfTwo(int length, int steps);
Korv::CSize GetScaledDownTwiceSize(Korv::CSize size);
Korv::CSize GetStretchedTwiceSize(Korv::CSize size);

// The rows are converted in bands through the runner, when there is one.
Korv::CPtr<Image::IImage> ConvertImageToGray(const Image::IImage& image, const Image::CRowBandsRunner& rowBands = {});
// Gray above the level becomes black.
Korv::CPtr<Image::IImage> ConvertImageToBW(const Image::IImage& image, int level);
Korv::CPtr<const Image::IImage> ConvertImageToRGB(
    const Image::IImage& image, const Image::CRowBandsRunner& rowBands = {});
// Black and white by the image's own threshold.
Korv::CPtr<Image::IImage> BinarizeImage(const Image::IImage& image);
// Wipes from a gray image the ink that is less tall than so many rows.
Korv::CPtr<Image::IImage> OpenGrayImageVertically(const Image::IImage& image, int elementHeight);

// Erases the black areas that lie wholly in the region and whose larger side is at most so many pixels.
Korv::CPtr<Image::IImage> RemoveGarbage(const Image::IImage& image, const Image::IRegion& region, int maxSize);

} // namespace Pagora
