/*
 * Copies a born-digital picture at another scale, and scales its own region too when it has one
 * beyond its rectangle.
 */
#include "ObjectsExtraction/Src/BornDigital/XRasterImage.h"

#include "Toolset/Images/Regions.h"

namespace Pagora {

Korv::CPtr<CXRasterImage> CXRasterImage::Stretch(Korv::rational scale) const
{
    Korv::CPtr<CXRasterImage> copy = CreateStretchedCopy(*this, scale);
    if (OwnRegion() != nullptr)
        copy->SetShape(CollectScaledObjectRects(*OwnRegion(), scale));
    return copy;
}

} // namespace Pagora
