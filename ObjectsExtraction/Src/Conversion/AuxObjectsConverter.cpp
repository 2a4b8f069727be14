#include "ObjectsExtraction/Src/Conversion/AuxObjectsConverter.h"

#include "ObjectsExtraction/Src/Raster/ExtendedRleImages.h"
#include "Toolset/Images/Converters.h"
#include "Toolset/Images/ImageFunctions.h"

namespace Pagora {

namespace {

using CShaped = CWithRegion<COrientedObject>;

Korv::CPtr<Image::IImage> createBlankImage(Korv::CSize size, const Image::IImage* source)
{
    return CreateBWImage(size.Width, size.Height, Image::GetImageResolution(Korv::NotNull(source)));
}

} // namespace

CAuxObjectsConverter::CAuxObjectsConverter(
    TOrientationConversion conversion, const CSRect& sourcePage, const Image::IRegion& clip, bool shiftToOrigin) :
    change(conversion, sourcePage),
    // A copy, since the caller's region may change or die with its heap.
    clip(clip.Clone()), clipBounds(clip.GetBoundingRect()), convertedClip(change.ConvertRegion(clip)),
    convertedBounds(convertedClip->GetBoundingRect()),
    shift(shiftToOrigin ? -convertedBounds.ToRect().TopLeft() : Korv::CPoint()),
    page(shiftToOrigin ? CSRect(convertedBounds.Size()) : change.ConvertedPage())
{}

Korv::CPtr<Image::IImage> CAuxObjectsConverter::CreateBlankBWImage(const Image::IImage* source) const
{
    return createBlankImage(page.Size(), source);
}

// A transposed image has the page's columns for its rows, here as in every result, and its readers take it so: one
// of the page's own shape would put them outside it wherever the page is not square.
Korv::CPtr<Image::IImage> CAuxObjectsConverter::CreateBlankTransposedBWImage(const Image::IImage* source) const
{
    return createBlankImage(page.Size().Transposed(), source);
}

Korv::CPtr<CExtendedRleImage> CAuxObjectsConverter::CreateBlankExtendedRleImage(const CExtendedRleImage* source) const
{
    if (IsWithoutImage(Korv::NotNull(source)))
        return Korv::MakeObject<CExtendedRleImage>();
    return Korv::MakeObject<CExtendedRleImage>(
        CreateBlankBWImage(source->GetImage()), CreateEmptyExtendedRleImageData(page));
}

Korv::CPtr<CProbabilityImage> CAuxObjectsConverter::CreateBlankProbabilityImage(int resolution) const
{
    return Korv::MakeObject<CProbabilityImage>(
        CreateFilledImage(page.Width(), page.Height(), resolution, Image::WhiteColor),
        CreateCoordinatesConverter(page.Size()));
}

bool CAuxObjectsConverter::meetsClip(const CSRect& rect) const
{
    return rect.Intersects(clipBounds) && clip->Intersects(rect.ToRect());
}

bool CAuxObjectsConverter::meetsClip(const CShaped& object) const
{
    return object.IsRectangular() ? meetsClip(object.Rect()) : clip->Intersects(*object.OwnRegion());
}

// A word that reaches into the part with no more than an ascender or a descender belongs to another line.
bool CAuxObjectsConverter::meetsClip(const CWordFragment& word) const
{
    const CSRect kernel = word.GetKernelRect();
    return meetsClip(static_cast<const CShaped&>(word)) && (kernel.IsEmpty() || meetsClip(kernel));
}

void CAuxObjectsConverter::convertShape(const CShaped& source, CShaped& copy) const
{
    if (source.OwnRegion() == nullptr)
        return;
    const Korv::CPtr<Image::IRegion> region = change.ConvertRegion(*source.OwnRegion());
    region->Intersect(*convertedClip);
    region->Offset(shift.X, shift.Y);
    copy.SetRegion(region);
}

void CAuxObjectsConverter::convertShape(const CWordFragment& source, CWordFragment& copy) const
{
    convertShape(static_cast<const CShaped&>(source), copy);
    if (!HasKernelLines(source))
        return;
    const int offset = copy.IsVertical() ? shift.X : shift.Y;
    const int baseLine = change.ConvertCrossCoordinate(source.Orientation(), source.BaseLine()) + offset;
    const int upperLine = change.ConvertCrossCoordinate(source.Orientation(), source.UpperLine()) + offset;
    copy.SetBaseLine(std::max(baseLine, upperLine));
    copy.SetUpperLine(std::min(baseLine, upperLine));
}

} // namespace Pagora
