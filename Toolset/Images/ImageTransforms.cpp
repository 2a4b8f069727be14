/*
 * Runs the platform's image transformers, which are found by name. Most functions fill a
 * parameters object and pass it to TransformImage, which wraps name and parameters in an algorithm
 * and has RunImageAlgorithm create the transformer and run it. The source is const throughout, and
 * the outcome is the returned image; a few functions return the source itself when there is
 * nothing to do. A converter, where one is taken, goes through to the transformer. Size queries
 * ask the same transformers for the size of a result without running them on an image.
 */
#include "Toolset/Images/ImageTransforms.h"

#include "Platform/Korv/Factory.h"
#include "Toolset/Images/ImageFunctions.h"
#include "Toolset/Images/Regions.h"

namespace Pagora {

using Image::CImageColor;
using Image::ICompoundCoordinatesConverter;
using Image::IImage;
using Image::IRegion;
using Korv::CPtr;
using Korv::MakeObject;

namespace {

// The transformer may give no size. GetRotatedSize passes that on to its caller, while the queries
// for halving and doubling go through requireSize, which asserts that there is one.
std::optional<Korv::CSize> resultSize(
    std::string_view transformerName, Korv::CSize size, const Korv::IObject* params = nullptr)
{
    return Korv::CreateObject<Image::IImageTransformer>(transformerName)->GetResultSize(size, params);
}

Korv::CSize requireSize(std::optional<Korv::CSize> size)
{
    Korv::Assert(size.has_value());
    return *size;
}

} // namespace

CPtr<Image::CAlgorithm> CreateImageAlgorithm(std::string_view transformerName, const Korv::IObject* params)
{
    const auto algorithm = MakeObject<Image::CAlgorithm>();
    algorithm->TransformerName = transformerName;
    algorithm->Params = params;
    return algorithm;
}

// The algorithm is only read and the transformer is created for this call, so one algorithm can be
// run on any number of images in turn.
CPtr<IImage> RunImageAlgorithm(
    const IImage& source, const Image::CAlgorithm& algorithm, ICompoundCoordinatesConverter* converter)
{
    return Korv::CreateObject<Image::IImageTransformer>(algorithm.TransformerName)
        ->Transform(source, algorithm.Params, converter);
}

CPtr<IImage> TransformImage(const IImage& source, std::string_view transformerName, const Korv::IObject* params,
    ICompoundCoordinatesConverter* converter)
{
    return RunImageAlgorithm(source, *CreateImageAlgorithm(transformerName, params), converter);
}

// There is no converter here, so a caller that must map points back to the source has to record
// the shift by the rectangle's corner itself, or use CutImage.
CPtr<IImage> CutImageRect(const IImage& image, const Korv::CRect& rect)
{
    const auto params = MakeObject<Image::CCutRectParams>();
    params->Rect = rect;
    return TransformImage(image, Image::CutRectTransformer, params);
}

CPtr<IImage> CutImageShortRect(const IImage& image, const CSRect& rect)
{
    return CutImageRect(image, rect.ToRect());
}

CPtr<IImage> CutImage(
    const IImage& image, const IRegion& region, const CImageColor& fill, ICompoundCoordinatesConverter* converter)
{
    const auto params = MakeObject<Image::CCutParams>();
    // The parameters point at the caller's region, so it has to stay alive and unchanged while the
    // transformer runs.
    params->Region = &region;
    params->Fill = fill;
    return TransformImage(image, Image::CutTransformer, params, converter);
}

// The short way for a single region. Each call makes a new image, so several regions are better
// gathered in one object from CreatePaintRegions and painted by one RunPaintingTransformer.
CPtr<IImage> PaintRegions(const IImage& image, const IRegion& region, const CImageColor& color)
{
    const auto painting = CreatePaintRegions();
    painting->Add(region, color);
    return RunPaintingTransformer(image, *painting);
}

CPtr<Image::CPaintRegions> CreatePaintRegions()
{
    return MakeObject<Image::CPaintRegions>();
}

CPtr<IImage> RunPaintingTransformer(const IImage& image, const Image::CPaintRegions& painting)
{
    const auto params = MakeObject<Image::CPaintingParams>();
    params->Painting = &painting;
    return TransformImage(image, Image::PaintingTransformer, params);
}

// The transformer is always told the region, so that inverting the whole image is not left to its default.
CPtr<IImage> InvertImage(const IImage& image)
{
    return InvertImage(image, *CreateRegionFromRect(GetImageRect(image)));
}

CPtr<IImage> InvertImage(const IImage& image, const IRegion& region)
{
    const auto params = MakeObject<Image::CInversionParams>();
    params->Region = &region;
    return TransformImage(image, Image::InversionTransformer, params);
}

// Uses a transformer of its own, without parameters or converter. TransposeImage is the one to
// call when the step has to be recorded.
CPtr<IImage> TransposeBWImage(const IImage& image)
{
    return TransformImage(image, Image::BWImageTransposingTransformer);
}

CPtr<IImage> TransposeImage(const IImage& image, ICompoundCoordinatesConverter* converter)
{
    return TransformImage(image, Image::TranspositionImageTransformer, nullptr, converter);
}

CPtr<IImage> MirrorImage(
    const IImage& image, Image::TMirrorDirection direction, ICompoundCoordinatesConverter* converter)
{
    const auto params = MakeObject<Image::CMirrorParams>();
    params->Direction = direction;
    return TransformImage(image, Image::MirrorTransformer, params, converter);
}

CPtr<IImage> RotateImage(const IImage& image, const Korv::rational& degrees, const CImageColor& fill,
    ICompoundCoordinatesConverter* converter)
{
    const auto params = MakeObject<Image::CRotationParams>();
    params->Degrees = degrees;
    params->Fill = fill;
    return TransformImage(image, Image::RotationalImageTransformer, params, converter);
}

CPtr<const IImage> RotateImageIfNeeded(const IImage& image, const Korv::rational& degrees, const CImageColor& fill)
{
    // Only an angle of exactly 0 gives back the source. A full turn of 360 degrees still runs the
    // transformer and yields another image.
    if (degrees == 0)
        return &image;
    return RotateImage(image, degrees, fill);
}

// Only the angle is set, as there is nothing to fill. The size comes from the transformer that
// RotateImage runs, so the rounding rules are not repeated here.
std::optional<Korv::CSize> GetRotatedSize(Korv::CSize size, const Korv::rational& degrees)
{
    const auto params = MakeObject<Image::CRotationParams>();
    params->Degrees = degrees;
    return resultSize(Image::RotationalImageTransformer, size, params);
}

CPtr<IImage> StretchImage(const IImage& image, const Image::CImageInfo& target, Image::TStretchMode mode,
    ICompoundCoordinatesConverter* converter, const Image::CRowBandsRunner& rowBands)
{
    const auto params = MakeObject<Image::CStretchParams>();
    params->Target = target;
    params->Mode = mode;
    params->RowBands = rowBands;
    return TransformImage(image, Image::StretchTransformer, params, converter);
}

// Always averages, and gives both axes the same resolution. Callers that need another mode or
// different resolutions use StretchImage.
CPtr<IImage> StretchImageToSize(const IImage& image, Korv::CSize size, int resolution,
    ICompoundCoordinatesConverter* converter, const Image::CRowBandsRunner& rowBands)
{
    return StretchImage(
        image, {size.Width, size.Height, resolution, resolution}, Image::TStretchMode::Average, converter, rowBands);
}

CPtr<const IImage> ScaleImageByPowerOfTwo(const IImage& image, int steps)
{
    // Every halving takes the same parameters; doubling has none.
    const std::string_view transformer = steps > 0 ? Image::ScaleDownTwiceTransformer : Image::StretchTwiceTransformer;
    CPtr<const Korv::IObject> params;
    if (steps > 0)
        params = MakeObject<Image::CScaleDownTwiceParams>();
    // Starting from the source makes zero steps return it unchanged, without a copy, hence the
    // const result. Otherwise 3 halves three times and -2 doubles twice.
    CPtr<const IImage> result = &image;
    // Each step reads the image of the step before. The pointer is replaced only after the
    // transformer has returned, so that image stays alive while it is read.
    for (int step = 0; step < std::abs(steps); ++step)
        result = TransformImage(*result, transformer, params);
    return result;
}

int ScaleLengthByPowerOfTwo(int length, int steps)
{
    // An empty side has no scaled length, so callers must rule it out first, as
    // ScaleImageRectByPowerOfTwo does.
    Korv::Assert(length >= 1);
    const auto services = CreateImageTransformationServices();
    // The service rounds at each step, so the loop cannot simply be replaced by one division by a
    // power of two, which would round only once.
    for (int step = 0; step < std::abs(steps); ++step)
        length = steps > 0 ? services->ScaleDownLengthTwice(length) : services->StretchLengthTwice(length);
    return length;
}

Korv::CSize GetScaledDownTwiceSize(Korv::CSize size)
{
    // The parameters are left at their defaults, as in ScaleImageByPowerOfTwo, so this is the size
    // after one halving there. If those parameters change, these must change too.
    return requireSize(resultSize(Image::ScaleDownTwiceTransformer, size, MakeObject<Image::CScaleDownTwiceParams>()));
}

Korv::CSize GetStretchedTwiceSize(Korv::CSize size)
{
    return requireSize(resultSize(Image::StretchTwiceTransformer, size));
}

// Runs the transformer whatever the colour type, while ConvertImageToRGB returns an image that is
// already in colour as it is.
CPtr<IImage> ConvertImageToGray(const IImage& image, const Image::CRowBandsRunner& rowBands)
{
    const auto params = MakeObject<Image::CColorityConversionParams>();
    params->RowBands = rowBands;
    return TransformImage(image, Image::ColorityConversionToGrayTransformer, params);
}

// The caller chooses the level here. BinarizeImage passes no parameters and leaves everything to
// its transformer.
CPtr<IImage> ConvertImageToBW(const IImage& image, int level)
{
    const auto params = MakeObject<Image::CColorityConversionParams>();
    params->Level = level;
    return TransformImage(image, Image::ColorityConversionToRLETransformer, params);
}

CPtr<const IImage> ConvertImageToRGB(const IImage& image, const Image::CRowBandsRunner& rowBands)
{
    // The caller gets the source itself here, so the result is const and must be copied with
    // CopyImage before it is written.
    if (image.GetColorType() == Image::TColorType::Color)
        return &image;
    const auto params = MakeObject<Image::CColorityConversionParams>();
    params->RowBands = rowBands;
    return TransformImage(image, Image::ColorityConversionToRGBTransformer, params);
}

CPtr<IImage> BinarizeImage(const IImage& image)
{
    return TransformImage(image, Image::FastBinarizer);
}

CPtr<IImage> OpenGrayImageVertically(const IImage& image, int elementHeight)
{
    const auto params = MakeObject<Image::CGrayMorphologyParams>();
    // Only the height is set; the other fields of the element keep the defaults of the parameters
    // object.
    params->ElementHeight = elementHeight;
    return TransformImage(image, Image::GrayMorphologyTransformer, params);
}

// The source keeps its garbage, so the caller has to go on with the returned image. The limit on
// size is passed to the transformer unchecked.
CPtr<IImage> RemoveGarbage(const IImage& image, const IRegion& region, int maxSize)
{
    const auto params = MakeObject<Image::CGarbageRemovalParams>();
    params->Region = &region;
    params->MaxSize = maxSize;
    return TransformImage(image, Image::GarbageRemovalTransformer, params);
}

} // namespace Pagora
