// The module's region objects and their collections. All eight classes are registered under their interfaces' names.
#pragma once

#include "ObjectsExtraction/Inc/PageRegions.h"

namespace Pagora {

// A new region of the kind, with nothing set, and a new empty collection, on the current memory manager.
//
//     const auto regions = CreatePageRegions<ITextureRegion>();
//     AppendRegion(*regions, CreatePageRegion<ITextureRegion>());
template<class Kind>
Korv::CPtr<Kind> CreatePageRegion();
template<class Kind>
Korv::CPtr<IPageRegions<Kind>> CreatePageRegions();

// Whether the region has a shape and every property in range. It may be of the host's own class.
bool IsRegionValid(const ITextureRegion& region);
bool IsRegionValid(const IPorousTextRegion& region);
bool IsRegionValid(const IGarbageRegion& region);
bool IsRegionValid(const IMatrixPrinterRegion& region);

// A null entry is not valid.
template<class Kind>
bool AreRegionsValid(const IPageRegions<Kind>& regions)
{
    return std::ranges::all_of(
        regions.GetAll(), [](const Kind* region) { return region != nullptr && IsRegionValid(*region); });
}

} // namespace Pagora
