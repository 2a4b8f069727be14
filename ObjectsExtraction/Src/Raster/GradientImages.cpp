/*
 * Builds the pair of gradient images of a page and carries it through the changes made to that
 * page. Most copies go through one helper, which applies the same transform to both images and
 * passes the version and strengths on, so the two stay equal in size and resolution. Where nothing
 * would change, the object itself is returned instead of a copy. Loading gathers everything in a
 * separate content first and replaces the object's own only after it has been checked.
 */
#include "ObjectsExtraction/Src/Raster/GradientImages.h"

#include "ObjectsExtraction/Src/Model/CallFrame.h"
#include "ObjectsExtraction/Src/Raster/ExtendedGradientsCalculator.h"
#include "ObjectsExtraction/Src/Raster/GradientRleTransforms.h"
#include "Platform/Korv/Archive.h"
#include "Platform/Korv/Factory.h"

namespace Pagora {
namespace {

const Korv::CClassRegistrar<CGradientImages> registrar("Pagora.GradientImages");

// The stored form before this one had no strengths.
constexpr int StoredFormWithStrengths = 1;

bool isComplete(const CGradientRleImage* gradient)
{
    return gradient != nullptr && gradient->GetImage() != nullptr && gradient->GetData() != nullptr;
}

Korv::CPtr<CGradientRleImage> loadGradient(Korv::CArchive& archive)
{
    const auto gradient = Korv::MakeObject<CGradientRleImage>();
    gradient->Serialize(archive);
    return gradient;
}

} // namespace

// The invariant of an object that is not empty, required of constructed and loaded content alike.
// Equal strengths pass, and so do two of UnknownStrength.
bool CGradientImages::CContent::IsBuilt() const
{
    if (Version == EmptyVersion || LowStrength > TypicalStrength || !isComplete(Horizontal) || !isComplete(Vertical))
        return false;
    const Image::CImageInfo& info = Horizontal->GetImage()->GetInfo();
    return info == Vertical->GetImage()->GetInfo() && info.HorizontalResolution == info.VerticalResolution;
}

CGradientImages::CGradientImages(int version, Korv::CPtr<const CGradientRleImage> horizontal,
    Korv::CPtr<const CGradientRleImage> vertical, int lowStrength, int typicalStrength) :
    content{version, std::move(horizontal), std::move(vertical), lowStrength, typicalStrength}
{
    Korv::Assert(content.IsBuilt());
}

// Gives null for an empty object, which has no images to dereference. The constructor checks the
// result, so a transform must give both images the same size and resolution.
template<class Transform>
Korv::CPtr<CGradientImages> CGradientImages::transformed(Transform transform) const
{
    if (isEmpty())
        return nullptr;
    return Korv::MakeObject<CGradientImages>(content.Version, transform(*content.Horizontal),
        transform(*content.Vertical), content.LowStrength, content.TypicalStrength);
}

bool CGradientImages::IsCompatibleWithImageSize(Korv::CSize size) const
{
    return isEmpty() || Image::GetImageSize(horizontalImage()) == size;
}

CGradientImages::CDataPtr CGradientImages::CreateStretchedCopy(Korv::CSize size, int resolution) const
{
    // The emptiness test must come first: an empty object counts as compatible with any size, but
    // has no image whose resolution could be read. Looking at the horizontal image is enough, as
    // the vertical one has the same size and resolution.
    if (!isEmpty() && IsCompatibleWithImageSize(size) && Image::GetImageResolution(horizontalImage()) == resolution)
        return this;
    return transformed(
        [=](const CGradientRleImage& image) { return StretchGradientRleImage(image, size, resolution); });
}

CGradientImages::CDataPtr CGradientImages::CreateRotatedCopy(const Korv::rational& degrees) const
{
    if (isEmpty())
        return nullptr;
    // Whole turns become 0 and return the object itself, while 270 becomes -90 and so is
    // recognised below as a quarter turn.
    const Korv::rational angle = NormalizeRotationAngle(degrees);
    if (angle == 0)
        return this;
    const auto copy = transformed([=](const CGradientRleImage& image) { return RotateGradientRleImage(image, angle); });
    // Only the new copy is changed. Both images were turned alike, so exchanging them keeps the
    // invariant. At other angles, such as 30 or 180 degrees, each image keeps its place.
    if (angle.Abs() == 90)
        std::swap(copy->content.Horizontal, copy->content.Vertical);
    return copy;
}

CGradientImages::CDataPtr CGradientImages::CreateMirroredCopy(Image::TMirrorDirection direction) const
{
    return transformed([=](const CGradientRleImage& image) { return MirrorGradientRleImage(image, direction); });
}

CGradientImages::CDataPtr CGradientImages::CreateInvertedCopy() const
{
    // Strengths are magnitudes, which inversion does not change.
    return isEmpty() ? nullptr : this;
}

CGradientImages::CDataPtr CGradientImages::CreateCutCopy(const Image::IRegion& region) const
{
    return transformed([&](const CGradientRleImage& image) { return CutGradientRleImage(image, region); });
}

Korv::CPtr<const IGradientImages> CGradientImages::CreateRestrictedCopy(const Image::IRegion& region) const
{
    // An empty region leaves the images whole. An empty object goes on to the helper and gives
    // null.
    if (!isEmpty() && region.IsEmpty())
        return this;
    return transformed([&](const CGradientRleImage& image) { return RestrictGradientRleImage(image, region); });
}

void CGradientImages::Serialize(Korv::CArchive& archive)
{
    Korv::Assert(archive.IsLoading() || !isEmpty());
    CContent stored{
        .Version = content.Version, .LowStrength = content.LowStrength, .TypicalStrength = content.TypicalStrength};
    // The form tells whether the strengths are in the archive. Fields must be stored and loaded in
    // one order: form, version, strengths, horizontal image, vertical image.
    const int form = archive.SerializeVersion(StoredFormWithStrengths);
    archive.Serialize(stored.Version);
    if (form >= StoredFormWithStrengths) {
        archive.Serialize(stored.LowStrength);
        archive.Serialize(stored.TypicalStrength);
    }
    if (archive.IsStoring()) {
        content.Horizontal->Store(archive);
        content.Vertical->Store(archive);
        return;
    }
    stored.Horizontal = loadGradient(archive);
    stored.Vertical = loadGradient(archive);
    // Nothing has touched the object's content up to here, so a failed check leaves it as it was.
    archive.Check(stored.IsBuilt());
    content = stored;
}

Korv::CPtr<CGradientImages> BuildGradientRleImages(const Image::IImage& page)
{
    if (!CanCalculateExtendedGradients(page))
        return nullptr;
    // Must stay in scope until the return, so that the gradients and the object that holds them
    // are all made in the caller's memory.
    const CCallerMemorySwitcher callerMemory;
    const auto [horizontal, vertical] = CExtendedGradientsCalculator(page).Calculate();
    return Korv::MakeObject<CGradientImages>(CGradientImages::CurrentVersion, horizontal, vertical,
        CExtendedGradientsCalculator::LowStrength, CExtendedGradientsCalculator::TypicalStrength);
}

} // namespace Pagora
