#include "ObjectsExtraction/Src/Neural/BackboneImage.h"

#include "ObjectsExtraction/Src/Neural/PatchLayout.h"
#include "Platform/Image/ImageLines.h"
#include "Toolset/Images/ImageMargins.h"
#include "Toolset/Images/ImageTransforms.h"
#include "Toolset/Statistics/NumericalTools.h"

namespace Pagora {

namespace {

using CImagePtr = Korv::CPtr<const Image::IImage>;

// The longest side of an image that the backbone takes, one patch unit short of the longest that run-length strokes
// can hold in whole patch units.
constexpr int MaxBackboneImageSide = (MaxImageSide / PatchSideUnit - 1) * PatchSideUnit;
static_assert(MaxBackboneImageSide == 32512);
constexpr int MaxEnlargedSquareInches = 1600;

bool canBePadded(Korv::CSize size)
{
    return std::max(size.Width, size.Height) <= MaxBackboneImageSide;
}

// A page too long to be padded at the backbone's resolution, or at its own when that is lower, is shrunk until it can
// be; its resolution shrinks with it.
CImagePtr shrinkToBePadded(const Image::IImage& image, Korv::CSize wanted, int wantedResolution,
    Image::ICompoundCoordinatesConverter& converter, const Image::CRowBandsRunner& rowBands)
{
    const int longest = std::max(wanted.Width, wanted.Height);
    const auto shrink = [longest](int64_t length) {
        return std::max(1, static_cast<int>(length * MaxBackboneImageSide / longest));
    };
    return StretchImageToSize(
        image, {shrink(wanted.Width), shrink(wanted.Height)}, shrink(wantedResolution), &converter, rowBands);
}

CImagePtr padImageToMultipleOf128(const Image::IImage& image, Image::ICompoundCoordinatesConverter& converter)
{
    const auto padding = [](int side) { return (PatchSideUnit - side % PatchSideUnit) % PatchSideUnit; };
    return AddImageMargins(image, {.Right = padding(image.GetWidth()), .Bottom = padding(image.GetHeight())},
        Image::WhiteColor, &converter);
}

} // namespace

CImagePtr CreateBackboneImage(const Image::IImage& page, int resolution,
    Image::ICompoundCoordinatesConverter& converter, const Image::CRowBandsRunner& rowBands)
{
    // Scaled as gray, thin strokes turn into shades and are not lost.
    CImagePtr image = &page;
    if (IsBWImage(page))
        image = ConvertImageToGray(page, rowBands);
    image = ScaleImageForBackbone(*image, resolution, converter, rowBands);
    image = padImageToMultipleOf128(*image, converter);
    return ConvertImageToRGB(*image, rowBands);
}

CImagePtr ScaleImageForBackbone(const Image::IImage& image, int resolution,
    Image::ICompoundCoordinatesConverter& converter, const Image::CRowBandsRunner& rowBands)
{
    Korv::Assert(resolution > 0);
    const Korv::CSize original = GetImageSize(image);
    if (resolution == BackboneResolution && canBePadded(original))
        return &image;

    const auto scale = [resolution](int side) { return std::max(1, side * BackboneResolution / resolution); };
    Korv::CSize size{scale(image.GetWidth()), scale(image.GetHeight())};
    int sizeResolution = BackboneResolution;
    const bool isEnlarged = size.Width > image.GetWidth();
    if (isEnlarged
        && (!canBePadded(size)
            || RoundedDivide(size.Area(), BackboneResolution * BackboneResolution) > MaxEnlargedSquareInches)) {
        if (canBePadded(original))
            return &image;
        size = original;
        sizeResolution = resolution;
    }
    if (!canBePadded(size))
        return shrinkToBePadded(image, size, sizeResolution, converter, rowBands);
    return StretchImageToSize(image, size, BackboneResolution, &converter, rowBands);
}

void FillInputBlobFromImage(const Image::IImage& image, const Korv::CRect& rect, const CVolumeView<float>& planes,
    const Image::CRowBandsRunner& rowBands)
{
    constexpr int ColorCount = 3;
    constexpr float White = 255;
    Korv::Assert(planes.Size() == rect.Size() && planes.Depth() == ColorCount);
    Korv::Assert(Korv::CRect(GetImageSize(image)).Contains(rect));
    const Image::CRgbImageReader reader(image);
    Image::ForEachRowBand(rowBands, planes.Height(), [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            for (int plane = 0; plane < ColorCount; ++plane) {
                // A pixel's bytes run the other way: blue, green, red.
                const uint8_t* bytes = &reader.Line(rect.Top + y)[rect.Left * ColorCount + ColorCount - 1 - plane];
                float* values = &planes(0, y, plane);
                for (int x = 0; x < planes.Width(); ++x)
                    values[x] = bytes[x * ColorCount] / White;
            }
        }
    });
}

} // namespace Pagora
