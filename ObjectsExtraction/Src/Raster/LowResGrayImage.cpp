/*
 * Keeps a reduced gray image in step with its page as the page is transformed. The converter's
 * source is the page and its target is the small image, so a geometric copy needs a converter that
 * starts from the new page. The copy methods get it by chaining the way back to the present page
 * with the present converter, then pass image and chain through `createCopy` to the checking
 * constructor. Loading applies the same check before it replaces the members.
 */
#include "ObjectsExtraction/Src/Raster/LowResGrayImage.h"

#include "Platform/Korv/Archive.h"
#include "Platform/Korv/Factory.h"
#include "Toolset/Images/Converters.h"
#include "Toolset/Images/ImageFunctions.h"
#include "Toolset/Images/ImageTransforms.h"

namespace Pagora {
namespace {

const Korv::CClassRegistrar<CLowResGrayImage> registrar("Pagora.LowResGrayImage");

constexpr int StoredForm = 0;

// Refusing negative versions keeps `EmptyVersion`, -1, out of constructed and loaded objects, so
// `isEmpty` can rely on the version alone.
bool isSound(const Image::IImage& image, const Image::ICoordinatesConverter& converter, int version)
{
    return version >= 0 && image.GetColorType() == Image::TColorType::Gray
        && converter.GetTargetSize() == Image::GetImageSize(image);
}

} // namespace

CLowResGrayImage::CLowResGrayImage(
    const Image::IImage& image, const Image::ICoordinatesConverter& converter, int version) :
    image(&image),
    converter(&converter), version(version)
{
    Korv::Assert(isSound(image, converter, version));
}

bool CLowResGrayImage::IsCompatibleWithImageSize(Korv::CSize size) const
{
    // The order matters: `pageSize` dereferences the converter, which an empty object lacks.
    return isEmpty() || pageSize() == size;
}

CLowResGrayImage::CDataPtr CLowResGrayImage::CreateStretchedCopy(Korv::CSize size, int /*resolution*/) const
{
    if (isEmpty())
        return nullptr;
    // If an 800x1200 page has a 100x150 image, stretching to 400x600 chains 400x600 to 800x1200 to
    // 100x150, and the pixels stay as they are.
    return createCopy(*image, *chainFrom(*CreateSizeScalingCoordinatesConverter(size, pageSize())));
}

CLowResGrayImage::CDataPtr CLowResGrayImage::CreateRotatedCopy(const Korv::rational& degrees) const
{
    if (isEmpty())
        return nullptr;
    const std::optional<Korv::CSize> rotatedSize = GetRotatedSize(pageSize(), degrees);
    if (!rotatedSize)
        return nullptr;
    // The angle is negated because the converter leads from the rotated page back to the present
    // one, while the image itself turns by `degrees`.
    const auto chain =
        chainFrom(*CreateCoordinatesConvertersCreator()->CreateRotation(*rotatedSize, pageSize(), -degrees));
    return createCopy(*RotateImage(*image, degrees, Image::WhiteColor, chain), *chain);
}

CLowResGrayImage::CDataPtr CLowResGrayImage::CreateMirroredCopy(Image::TMirrorDirection direction) const
{
    if (isEmpty())
        return nullptr;
    const auto chain = chainFrom(*CreateCoordinatesConvertersCreator()->CreateMirror(pageSize(), direction));
    return createCopy(*MirrorImage(*image, direction, chain), *chain);
}

CLowResGrayImage::CDataPtr CLowResGrayImage::CreateInvertedCopy() const
{
    return isEmpty() ? nullptr : createCopy(*InvertImage(*image), *converter);
}

CLowResGrayImage::CDataPtr CLowResGrayImage::CreateCutCopy(const Image::IRegion& region) const
{
    if (isEmpty())
        return nullptr;
    // Rounding outward keeps the small pixels that the region covers only in part.
    const Korv::CPtr<Image::IRegion> lowResRegion = converter->ToTarget(region, Image::TRounding::Outward);
    if (lowResRegion->IsEmpty())
        return nullptr;
    const Korv::CRect bounds = region.GetBoundingRect();
    const auto chain =
        chainFrom(*CreateCoordinatesConvertersCreator()->CreateShift(bounds.Size(), pageSize(), -bounds.TopLeft()));
    return createCopy(*CutImage(*image, *lowResRegion, Image::WhiteColor, chain), *chain);
}

void CLowResGrayImage::Serialize(Korv::CArchive& archive)
{
    Korv::Assert(archive.IsLoading() || !isEmpty());
    archive.SerializeVersion(StoredForm);
    if (archive.IsStoring()) {
        SaveImageToArchive(archive, *image);
        archive.StoreObject(converter);
        archive.Serialize(version);
        return;
    }

    // Reads in the order of storing, into locals, so that a failed check leaves the members as
    // they were.
    const Korv::CPtr<Image::IImage> loadedImage = CreateImageSerializationTools()->LoadImage(archive);
    Korv::CPtr<Image::ICoordinatesConverter> loadedConverter;
    archive.SerializeObject(loadedConverter);
    int loadedVersion = EmptyVersion;
    archive.Serialize(loadedVersion);
    archive.Check(loadedConverter != nullptr && isSound(*loadedImage, *loadedConverter, loadedVersion));
    image = loadedImage;
    converter = loadedConverter;
    version = loadedVersion;
}

Korv::CPtr<Image::ICompoundCoordinatesConverter> CLowResGrayImage::chainFrom(
    const Image::ICoordinatesConverter& toPage) const
{
    const auto chain = CreateCompoundCoordinatesConverter();
    chain->Append(toPage);
    chain->Append(*converter);
    return chain;
}

CLowResGrayImage::CDataPtr CLowResGrayImage::createCopy(
    const Image::IImage& newImage, const Image::ICoordinatesConverter& newConverter) const
{
    // Hands on this object's version, since the constructor's default would mark a copy of older
    // data as current.
    return Korv::MakeObject<CLowResGrayImage>(newImage, newConverter, version);
}

} // namespace Pagora
