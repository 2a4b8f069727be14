// What the report says of each kind of object.
#pragma once

#include "Host/Findings.h"
#include "ObjectsExtraction/Inc/PageRegions.h"
#include "Platform/Objects/Containers.h"

namespace Host {

using CProperties = std::vector<CProperty>;

// Together with the template below, gives callers one way to the rectangle, whether the class
// offers Rect() or GetRect().
inline Pagora::CSRect RectOf(const Pagora::CRectangularObject& object)
{
    return object.Rect();
}

// Kind is deduced from the IPageRegion base, so a class derived from a single such base matches
// without naming it.
template<class Kind>
Pagora::CSRect RectOf(const Pagora::IPageRegion<Kind>& region)
{
    return region.GetRect();
}

CProperties PropertiesOf(const Pagora::CRasterComponent& component);
CProperties PropertiesOf(const Pagora::CWordFragment& word);
CProperties PropertiesOf(const Pagora::CLineFragment& line);
CProperties PropertiesOf(const Pagora::CSkewedWordFragment& word);
CProperties PropertiesOf(const Pagora::CInvertedZone& zone);
CProperties PropertiesOf(const Pagora::CCheckmark& checkmark);
CProperties PropertiesOf(const Pagora::CAnchor& anchor);
CProperties PropertiesOf(const Pagora::CBarcode& barcode);
CProperties PropertiesOf(const Pagora::CFace& face);

// Separators of all four kinds.
template<class Separator>
requires std::derived_from<Separator, Pagora::COrientedObject> && std::derived_from<Separator, Pagora::CWithQuality>
    CProperties PropertiesOf(const Separator& separator)
{
    // The constraint keeps out classes that lack either base. Where a plain overload above matches
    // equally well, it wins, because a non-template is preferred.
    return {{"vertical", separator.IsVertical()}, {"quality", separator.Quality().Value()}};
}

template<class Kind>
CProperties PropertiesOf(const Pagora::IPageRegion<Kind>& region)
{
    // Only the value 1 counts as inverted; any other is reported as false.
    return {{"inverted", region.GetInverted() == 1}};
}

} // namespace Host
