// Reworks an image region by region, in the regions' order. A pixel that lies in several regions is reworked once,
// with the first of them.
#pragma once

#include "Platform/Image/Image.h"
#include "Toolset/Images/Regions.h"

namespace Pagora {

// `rework(image, part, region)` returns the image reworked inside the part of the region that no earlier region
// covers; it is not called for an empty part.
template<class Regions, class Rework>
Korv::CPtr<const Image::IImage> ReworkRegionsInOrder(
    const Image::IImage& image, const Regions& regions, Rework&& rework)
{
    Korv::CPtr<const Image::IImage> result = &image;
    const Korv::CPtr<Image::IRegion> done = CreateRegion();
    for (const auto* region : regions) {
        const Korv::CPtr<Image::IRegion> part = region->GetRegion()->Clone();
        part->Subtract(*done);
        if (part->IsEmpty())
            continue;
        result = rework(*result, *part, *region);
        done->Unite(*part);
    }
    return result;
}

} // namespace Pagora
