/*
 * Turns and mirrors plain images, run-length images and probability images by the conversion of a
 * CFrameChange. Each switch breaks the conversion down into rotations, mirrors and transpositions,
 * and a value without a case ends in RaiseUnknownConversion. For run-length images the pixels and
 * the links to components are handled apart: ConvertExtendedRleImage moves the strokes, and
 * RelinkRleImageComponents then points them to converted components. A probability image also
 * needs a new coordinates converter, which is put together from the way back to the source page,
 * the source's own converter and the steps taken by the image.
 */
#include "ObjectsExtraction/Src/Conversion/ImageConversion.h"

#include "ObjectsExtraction/Src/Raster/StrokeImageBuilder.h"
#include "Toolset/Images/Converters.h"
#include "Toolset/Images/ImageTransforms.h"

namespace Pagora {

namespace {

using enum TOrientationConversion;
using enum Image::TMirrorDirection;

// Appends the way from the converted page back to the source page.
void appendOrientationConverters(const CFrameChange& change, Image::ICompoundCoordinatesConverter& chain)
{
    const auto creator = CreateCoordinatesConvertersCreator();
    // The way back starts on the converted page, so this size is the input of the steps below. For
    // a conversion that swaps the axes, it has the sides of the source page exchanged.
    const Korv::CSize converted = change.ConvertedPage().Size();
    const auto rotate = [&](TPageRotation rotation) {
        chain.Append(*creator->CreateRotation(converted, change.SourcePage().Size(), RotationToAngle(rotation)));
    };
    switch (change.Conversion()) {
    case RotateClockwise:
        // The way back is the opposite turn. Half turns, mirrors and the transposition are their
        // own inverses and keep their kind.
        return rotate(TPageRotation::Counterclockwise);
    case Rotate180:
        return rotate(TPageRotation::UpsideDown);
    case RotateCounterclockwise:
        return rotate(TPageRotation::Clockwise);
    case MirrorLeftRight:
        return chain.Append(*creator->CreateMirror(converted, LeftRight));
    case MirrorTopBottom:
        return chain.Append(*creator->CreateMirror(converted, TopBottom));
    case AntiTranspose:
        rotate(TPageRotation::UpsideDown);
        [[fallthrough]];
    case Transpose:
        return chain.Append(*creator->CreateTransposition(converted));
    }
    change.RaiseUnknownConversion();
}

} // namespace

Korv::CPtr<Image::IImage> ConvertImage(
    const CFrameChange& change, const Image::IImage& image, Image::ICompoundCoordinatesConverter* converter)
{
    // The caller's converter goes into every call, so it gets the steps in the order in which the
    // image takes them. Null is passed on as it is.
    const auto rotate = [converter](const Image::IImage& source, TPageRotation rotation) {
        return RotateImage(source, RotationToAngle(rotation), Image::WhiteColor, converter);
    };
    switch (change.Conversion()) {
    case RotateClockwise:
        return rotate(image, TPageRotation::Clockwise);
    case Rotate180:
        return rotate(image, TPageRotation::UpsideDown);
    case RotateCounterclockwise:
        return rotate(image, TPageRotation::Counterclockwise);
    case MirrorLeftRight:
        return MirrorImage(image, LeftRight, converter);
    case MirrorTopBottom:
        return MirrorImage(image, TopBottom, converter);
    case Transpose:
        return TransposeImage(image, converter);
    case AntiTranspose:
        // The transposition is done first, as the argument, and the half turn after it, so a given
        // converter gets two steps in that order. appendOrientationConverters takes the same two
        // steps the other way round.
        return rotate(*TransposeImage(image, converter), TPageRotation::UpsideDown);
    }
    change.RaiseUnknownConversion();
}

Korv::CPtr<const CExtendedRleImage> ConvertExtendedRleImage(const CFrameChange& change, const CExtendedRleImage& source)
{
    switch (change.Conversion()) {
    case RotateClockwise:
        // A quarter turn is a transposition followed by a mirror: (x, y) becomes (y, x), and the
        // left-right mirror then reverses the new x, which was the y of the source. The top-bottom
        // mirror reverses the other axis and so gives the counterclockwise turn.
        return MirrorExtendedRleImage(*TransposeExtendedRleImage(source), LeftRight);
    case Rotate180:
        return RotateExtendedRleImage180(source);
    case RotateCounterclockwise:
        return MirrorExtendedRleImage(*TransposeExtendedRleImage(source), TopBottom);
    case MirrorLeftRight:
        return MirrorExtendedRleImage(source, LeftRight);
    case MirrorTopBottom:
        return MirrorExtendedRleImage(source, TopBottom);
    case Transpose:
        return TransposeExtendedRleImage(source);
    case AntiTranspose:
        return RotateExtendedRleImage180(*TransposeExtendedRleImage(source));
    }
    change.RaiseUnknownConversion();
}

Korv::CPtr<const CExtendedRleImage> MirrorExtendedRleImage(
    const CExtendedRleImage& source, Image::TMirrorDirection direction)
{
    // There are no strokes to mirror, so the answer is a new empty object and not the source
    // itself.
    if (IsWithoutImage(source))
        return Korv::MakeObject<CExtendedRleImage>();
    return MirrorStrokeImage(source, direction);
}

Korv::CPtr<const CExtendedRleImage> RotateExtendedRleImage180(const CExtendedRleImage& source)
{
    if (IsWithoutImage(source))
        return Korv::MakeObject<CExtendedRleImage>();
    return RotateStrokeImage180(source);
}

Korv::CPtr<const CExtendedRleImage> RelinkRleImageComponents(
    const CExtendedRleImage& source, const CConvertedComponentsMap& components)
{
    if (IsWithoutImage(source))
        return Korv::MakeObject<CExtendedRleImage>();
    // An object that has an image must have stroke data too; from here on its absence is an error.
    const CExtendedRleImageData& sourceData = Korv::NotNull(source.GetData());
    const auto data = Korv::MakeObject<CExtendedRleImageData>();
    std::vector<CExtendedRleImageStrokeData> strokes;
    for (int y = 0; y < sourceData.LineCount(); ++y) {
        const auto line = sourceData.GetLine(y);
        // Each line ends with a closing entry that has no component. It is left out of the copy,
        // as there is nothing to look up for it in the map: a line of three entries passes on two
        // strokes.
        Korv::Assert(line.back().Component == nullptr);
        // The vector serves all the lines, and assign replaces what the previous line left in it.
        strokes.assign(line.begin(), line.end() - 1);
        for (CExtendedRleImageStrokeData& stroke : strokes)
            stroke.Component = components.Get(stroke.Component);
        data->AddLine(strokes);
    }
    // Only the stroke data is new; the image is the one that the source has.
    return Korv::MakeObject<CExtendedRleImage>(source.GetImage(), data);
}

Korv::CPtr<CProbabilityImage> ConvertProbabilityImage(const CFrameChange& change, const CProbabilityImage& source)
{
    // For a clockwise turn the chain is: counterclockwise from the converted page to the source
    // page, then the source's converter to the source image, then clockwise to the converted
    // image. The steps depend on this order, so ConvertImage, which appends the last part, must
    // come after both appends.
    const auto chain = CreateCompoundCoordinatesConverter();
    appendOrientationConverters(change, *chain);
    chain->Append(Korv::NotNull(source.GetCoordinatesConverter()));
    const auto image = ConvertImage(change, Korv::NotNull(source.GetImage()), chain);
    return Korv::MakeObject<CProbabilityImage>(image, chain);
}

} // namespace Pagora
