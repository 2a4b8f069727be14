#include "ObjectsExtraction/Src/Pipeline/PageAreas.h"

#include "Toolset/Images/ImageFunctions.h"
#include "Toolset/Images/ImageTransforms.h"
#include "Toolset/Images/Regions.h"

namespace Pagora {

Korv::CPtr<Image::IRegion> RegionOfInvertedZones(const CInvertedZones& zones, int margin)
{
    Korv::CPtr<Image::IRegion> region = CreateRegion();
    for (const CInvertedZone* zone : zones) {
        if (zone->IsRectangular())
            region->Unite(zone->Rect().ToRect());
        else
            region->Unite(*zone->OwnRegion());
    }
    if (margin > 0)
        region->Grow(margin, margin);
    return region;
}

Korv::CPtr<const Image::IImage> PaintWhiteUnlessEmpty(const Image::IImage& image, const Image::IRegion& region)
{
    if (region.IsEmpty())
        return &image;
    // Such as everything outside the inverted zones of a page that has none: a fresh white image is made at once,
    // where painting would go over every line of the page.
    if (region.Contains(Image::GetImageRect(image)))
        return CreateImageFromSource(image);
    return PaintRegions(image, region, Image::WhiteColor);
}

} // namespace Pagora
