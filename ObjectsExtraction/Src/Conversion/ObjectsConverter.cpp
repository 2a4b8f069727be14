/*
 * Builds the converted counterpart of each kind of page object. The place comes from the frame
 * change, the plain fields from CopyToFrame or from direct copying, and then regions, text lines
 * and raster info are added where the kind has them. Raster components need an order of calls:
 * ConvertRasterComponents fills the map first, and ConvertWordFragments then uses it, so that
 * words refer to the same converted components. Other objects with raster info do not use that map
 * and get component copies of their own.
 */
#include "ObjectsExtraction/Src/Conversion/ObjectsConverter.h"

namespace Pagora {

// The owner argument is left to its default, which is evaluated here, so an unknown conversion is
// reported as an error of this constructor.
CObjectsConverter::CObjectsConverter(TOrientationConversion conversion, const CSRect& sourcePage) :
    change(conversion, sourcePage)
{}

Korv::CPtr<CRasterComponents> CObjectsConverter::ConvertRasterComponents(
    const CRasterComponents* source, CConvertedComponentsMap& components) const
{
    // What Set returns for the new component goes into the container, so one pass fills both the
    // container and the map.
    return ConvertEach(
        source, [&](const CRasterComponent& component) { return components.Set(&component, convert(component)); });
}

Korv::CPtr<CWordFragments> CObjectsConverter::ConvertWordFragments(
    const CWordFragments* source, const CConvertedComponentsMap* components) const
{
    return ConvertEach(source, [&](const CWordFragment& word) { return convert(word, components); });
}

Korv::CPtr<CBarcodes> CObjectsConverter::ConvertBarcodes(const CBarcodes* source, int reductionLevel) const
{
    // The region is in page pixels, so the page must be scaled up to match before a side is
    // reversed. With a reduction level of 1 a page 500 wide counts as 1000, and a left-right
    // mirror takes columns 100 to 300 to 700 to 900. The level must not be negative, as it is a
    // shift count.
    const CFrameChange pageChange(change.Conversion(), ScaleRectByRational(change.SourcePage(), 1 << reductionLevel));
    return ConvertEach(source, [&](const CBarcode& barcode) {
        // The whole barcode is copied and then only the region and the angle are replaced. The
        // source must have a region, since it is dereferenced without a test.
        auto copy = Korv::MakeObject<CBarcode>(barcode);
        copy->SetRegion(pageChange.ConvertRegion(*barcode.GetRegion()));
        copy->SetAngle(pageChange.ConvertBarcodeAngle(barcode.Angle()));
        return copy;
    });
}

Korv::CPtr<CRasterComponent> CObjectsConverter::convert(const CRasterComponent& source) const
{
    auto copy = Korv::MakeObject<CRasterComponent>(source);
    copy->SetRect(rectOf(source));
    // The full copy already has the properties of the source. They change only when the axes are
    // exchanged; a reversal alone leaves them as they are.
    if (change.SwapsAxes())
        copy->Properties() = source.Properties().Transposed();
    return copy;
}

Korv::CPtr<CWordFragment> CObjectsConverter::convert(
    const CWordFragment& source, const CConvertedComponentsMap* components) const
{
    auto copy = CopyToFrame(source, rectOf(source), change);
    copy->SetRegion(convertOwnRegion(source.OwnRegion()));
    copy->SetSignature(source.IsSignature());
    // Both lines must be there. NoTextLine is a mark and not a coordinate, and a reversal would
    // turn it into a number that looks like a real line.
    if (HasKernelLines(source)) {
        const int baseLine = change.ConvertCrossCoordinate(source.Orientation(), source.BaseLine());
        const int upperLine = change.ConvertCrossCoordinate(source.Orientation(), source.UpperLine());
        copy->SetBaseLine(source.IsVertical() ? upperLine : baseLine);
        copy->SetUpperLine(source.IsVertical() ? baseLine : upperLine);
    }
    // CopyToFrame has already copied the born-digital info, so it has to be taken away again here.
    // With a map, that info stays, and raster info is made only for a word that had some.
    if (components == nullptr)
        copy->SetXInfo(nullptr);
    else if (source.RasterInfo() != nullptr)
        copy->SetRasterInfo(CreateRasterInfoForObject(change.Conversion(), *source.RasterInfo(), *components));
    return copy;
}

Korv::CPtr<CBlackSeparator> CObjectsConverter::convert(const CBlackSeparator& source) const
{
    auto copy = CopyToFrame(source, rectOf(source), change);
    copy->SetRegion(convertOwnRegion(source.OwnRegion()));
    // The components of a separator are copied for it alone, so no map from the caller is needed.
    copy->SetRasterInfo(convertRasterObjectInfo(source.RasterInfo()));
    return copy;
}

Korv::CPtr<CDottedSeparator> CObjectsConverter::convert(const CDottedSeparator& source) const
{
    auto copy = CopyToFrame(source, rectOf(source), change);
    // The dots are a container of their own and go through the public Convert. It does not accept
    // null, hence the test.
    if (source.Dots() != nullptr)
        copy->SetDots(Convert(source.Dots()));
    return copy;
}

Korv::CPtr<CInvertedZone> CObjectsConverter::convert(const CInvertedZone& source) const
{
    // CopyToFrame has no overload for this kind, so the fields are carried over one by one; a
    // field added to the class must be added here too.
    auto copy = Korv::MakeObject<CInvertedZone>(rectOf(source));
    copy->SetRegion(convertOwnRegion(source.OwnRegion()));
    copy->SetQuality(source.Quality());
    return copy;
}

Korv::CPtr<CTextureArea> CObjectsConverter::convert(const CTextureArea& source) const
{
    auto copy = Korv::MakeObject<CTextureArea>(rectOf(source));
    copy->SetRegion(convertOwnRegion(source.OwnRegion()));
    copy->SetKind(source.Kind());
    copy->SetInverted(source.IsInverted());
    return copy;
}

// A checkmark does not keep its born-digital info, nor an anchor which corner it looks like.
template<class T>
Korv::CPtr<T> CObjectsConverter::convertMark(const T& source) const
{
    auto copy = Korv::MakeObject<T>(rectOf(source));
    copy->SetRegion(convertOwnRegion(source.OwnRegion()));
    copy->SetQuality(source.Quality());
    copy->SetType(source.Type());
    copy->SetRasterInfo(convertRasterObjectInfo(source.RasterInfo()));
    return copy;
}

Korv::CPtr<CCheckmark> CObjectsConverter::convert(const CCheckmark& source) const
{
    return convertMark(source);
}

Korv::CPtr<CAnchor> CObjectsConverter::convert(const CAnchor& source) const
{
    return convertMark(source);
}

Korv::CPtr<CFace> CObjectsConverter::convert(const CFace& source) const
{
    // A face is made from its converted rectangle alone.
    return Korv::MakeObject<CFace>(rectOf(source));
}

Korv::CPtr<Image::IRegion> CObjectsConverter::convertOwnRegion(const Image::IRegion* source) const
{
    // An object without a region of its own stays without one.
    return source != nullptr ? change.ConvertRegion(*source) : nullptr;
}

Korv::CPtr<CRasterObjectInfo> CObjectsConverter::convertRasterObjectInfo(const CRasterObjectInfo* source) const
{
    if (source == nullptr)
        return nullptr;
    // The map lasts for this call only, so a component listed by two objects is copied once for
    // each of them.
    CConvertedComponentsMap components;
    for (const CRasterComponent* component : source->Components())
        components.Set(component, convert(*component));
    // The map must be complete by now, as the new info is made from the counterparts in it.
    return CreateRasterInfoForObject(change.Conversion(), *source, components);
}

} // namespace Pagora
