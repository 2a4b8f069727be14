/*
 * Pads images, brings them to sizes in multiples of 64 and finds their content. Padding makes a
 * canvas filled with the margins' colour and copies the source into it, by strokes for
 * black-and-white images and by bytes for the others. Stretching first calculates the size and
 * then leaves the pixels to StretchImage. The content search picks its test by colour type, and
 * the margin around the content is added and clipped last. Functions that take a converter append
 * the step they made to it.
 */
#include "Toolset/Images/ImageMargins.h"

#include "Inc/Points.h"
#include "Toolset/Images/Converters.h"
#include "Toolset/Images/ImageFunctions.h"
#include "Toolset/Images/ImageTransforms.h"
#include "Toolset/Images/RleMeasures.h"
#include "Toolset/Statistics/NumericalTools.h"

#include <algorithm>

namespace Pagora {

using Image::IImage;
using Image::TColorType;
using Korv::CPtr;
using Korv::CRect;

namespace {

constexpr int NetworkSideUnit = 64;
constexpr CPoints ContentMargin{12};
// Paper that is this close to white is still blank.
constexpr int MaxBlankInk = 2;

template<TColorType ColorType>
constexpr int BytesPerPixel = ColorType == TColorType::Color ? 3 : 1;

// The canvas is already filled with the margins' colour.
void placeStrokes(const IImage& image, IImage& canvas, const CMargins& margins, bool areMarginsBlack)
{
    const Image::CRleImageReader reader(image);
    Image::CRleImageWriter writer(canvas);
    CRleLineBuffer line;
    for (int y = 0; y < reader.Height(); ++y) {
        line.Clear();
        // The written line holds only what is added here, so black margins must be added again
        // although the canvas is already black. Strokes go in from left to right: with a left
        // margin of 10, a source 100 wide and a right margin of 5, they are 0 to 10, the source's
        // own moved by 10, and 110 to 115.
        if (areMarginsBlack)
            line.Add(0, margins.Left);
        for (const CRleStroke stroke : reader.Line(y))
            line.Add(margins.Left + stroke.Start, margins.Left + stroke.End);
        if (areMarginsBlack)
            line.Add(margins.Left + reader.Width(), writer.Width());
        writer.SetLine(margins.Top + y, line);
    }
}

template<TColorType ColorType>
void placeBytes(const IImage& image, IImage& canvas, const CMargins& margins)
{
    const Image::CByteImageReader<ColorType> reader(image);
    Image::CByteImageWriter<ColorType> writer(canvas);
    for (int y = 0; y < reader.Height(); ++y) {
        const auto line = reader.Line(y);
        // Margins count pixels but the line counts bytes, so a left margin of 10 starts at byte 30
        // in a colour image and at byte 10 in a gray one. Bytes outside the copied part keep the
        // canvas colour.
        std::copy(line.begin(), line.end(), &writer.Line(margins.Top + y)[margins.Left * BytesPerPixel<ColorType>]);
    }
}

// Rounds to the nearest multiple but never down to nothing: 100 gives 128, and 20 gives 64 instead
// of 0.
int roundToSideUnits(double side)
{
    return std::max(1, RoundHalfAwayFromZero(side / NetworkSideUnit)) * NetworkSideUnit;
}

// A pixel is content when any of its bytes is.
template<TColorType ColorType, class Predicate>
CRect findContent(const IImage& image, Predicate isContent)
{
    const Image::CByteImageReader<ColorType> reader(image);
    CRect bounds;
    for (int y = 0; y < reader.Height(); ++y) {
        const auto line = reader.Line(y);
        const auto first = std::find_if(line.begin(), line.end(), isContent);
        if (first == line.end())
            continue;
        // The search from the right cannot fail, because the one from the left has found a byte.
        // The base of a reverse iterator is one past its element, hence the step back.
        const auto last = std::find_if(line.rbegin(), line.rend(), isContent).base() - 1;
        const auto columnOf = [&](auto byte) {
            return static_cast<int>(byte - line.begin()) / BytesPerPixel<ColorType>;
        };
        // The right and bottom bounds are exclusive. In a colour line, byte 7 belongs to column 2,
        // so content that ends there gives a right bound of 3.
        bounds |= {columnOf(first), y, columnOf(last) + 1, y + 1};
    }
    return bounds;
}

CRect getContentRect(const IImage& image)
{
    switch (image.GetColorType()) {
    case TColorType::BlackWhite:
        return GetBlackPixelsBoundingRect(image);
    case TColorType::Gray:
        return GetGrayContentRect(image);
    case TColorType::Color:
        return GetColorContentRect(image);
    }
    Korv::GenerateInternalError();
}

} // namespace

CPtr<const IImage> AddImageMargins(const IImage& image, const CMargins& margins, const Image::CImageColor& color,
    Image::ICompoundCoordinatesConverter* converter)
{
    Korv::Assert(std::min({margins.Left, margins.Top, margins.Right, margins.Bottom}) >= 0);
    // The result is the source object and not a copy, which is why it is returned as const.
    if (margins == CMargins())
        return &image;

    // Clamped so that an oversized result is refused as such, and does not wrap.
    Image::CImageInfo info = image.GetInfo();
    info.Width = ClampToShort(int64_t{info.Width} + margins.Left + margins.Right);
    info.Height = ClampToShort(int64_t{info.Height} + margins.Top + margins.Bottom);
    const CPtr<IImage> canvas = CreateImage(image.GetColorType(), info, color);
    switch (image.GetColorType()) {
    case TColorType::BlackWhite:
        placeStrokes(image, *canvas, margins, !color.IsWhite);
        break;
    case TColorType::Gray:
        placeBytes<TColorType::Gray>(image, *canvas, margins);
        break;
    case TColorType::Color:
        placeBytes<TColorType::Color>(image, *canvas, margins);
        break;
    }

    if (converter != nullptr) {
        // The source's corner lies at (Left, Top) on the canvas, so the negative margins lead from
        // the canvas back to the source.
        converter->Append(*CreateCoordinatesConvertersCreator()->CreateShift(
            GetImageSize(image), GetImageSize(*canvas), {-margins.Left, -margins.Top}));
    }
    return canvas;
}

// The sides are rounded separately, so the proportions are kept only roughly: with a limit of
// 1024, 2000 by 3000 shrinks to about 683 by 1024 and becomes 704 by 1024. The longer side becomes
// the limit itself, so it is a multiple of 64 only if the limit is.
Korv::CSize CalculateSizeMultipleOf64(Korv::CSize size, int limit)
{
    const int longerSide = std::max(size.Width, size.Height);
    if (longerSide <= limit)
        return {roundToSideUnits(size.Width), roundToSideUnits(size.Height)};
    const double scale = static_cast<double>(limit) / longerSide;
    if (size.Width < size.Height)
        return {roundToSideUnits(size.Width * scale), limit};
    return {limit, roundToSideUnits(size.Height * scale)};
}

CPtr<const IImage> StretchImageToMultipleOf64(
    const IImage& image, Image::ICompoundCoordinatesConverter* converter, int limit)
{
    Korv::Assert(limit % NetworkSideUnit == 0);
    const Korv::CSize size = CalculateSizeMultipleOf64(GetImageSize(image), limit);
    if (size == GetImageSize(image)) {
        if (converter != nullptr)
            converter->Append(*CreateCoordinatesConverter(size));
        return &image;
    }
    Image::CImageInfo target = image.GetInfo();
    target.Width = size.Width;
    target.Height = size.Height;
    return StretchImage(image, target, Image::TStretchMode::Average, converter);
}

CSRect ScaleImageRectByPowerOfTwo(const CSRect& imageRect, int steps)
{
    // With the corner at the origin, Right and Bottom are the width and the height, and a
    // rectangle that is not empty has both at least 1, as ScaleLengthByPowerOfTwo demands.
    Korv::Assert(!imageRect.IsEmpty() && imageRect.TopLeft() == CSPoint());
    return {0, 0, ScaleLengthByPowerOfTwo(imageRect.Right, steps), ScaleLengthByPowerOfTwo(imageRect.Bottom, steps)};
}

CRect GetGrayContentRect(const IImage& image)
{
    // Gray bytes measure ink, with white at 0: a value of 2 is still blank and 3 is content.
    return findContent<TColorType::Gray>(image, [](uint8_t ink) { return ink > MaxBlankInk; });
}

CRect GetColorContentRect(const IImage& image)
{
    // Colour bytes measure light, the reverse of gray ones, with white at 255: 253 is still blank
    // and 252 is content. One such channel is enough.
    return findContent<TColorType::Color>(image, [](uint8_t light) { return UINT8_MAX - light > MaxBlankInk; });
}

CRect GetContentRectWithMargin(const IImage& image)
{
    const CRect content = getContentRect(image);
    // Without this return, the null rectangle of a blank image would be inflated and pass for
    // content at the corner.
    if (content.IsEmpty())
        return {};
    const int margin = ContentMargin.ToPositivePixels(GetImageResolution(image));
    // The intersection keeps the rectangle on the image: with a margin of 50 pixels, content that
    // begins 20 pixels from the left edge gives a left bound of 0, not -30.
    return content.Inflated(margin, margin) & GetImageRect(image);
}

CRect GetContentRectWithMargin(const IPreprocessingImage& imageSet)
{
    return GetContentRectWithMargin(Korv::NotNull(GetFirstAvailableImage(imageSet)));
}

} // namespace Pagora
