#include "ObjectsExtraction/Src/Pipeline/PageAreas.h"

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
    return PaintRegions(image, region, Image::WhiteColor);
}

} // namespace Pagora
