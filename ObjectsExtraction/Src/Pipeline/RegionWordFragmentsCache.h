// The vertical words of the regions that a host asked for, for a host that does not need those of the whole page.
// A region that overlaps regions asked for before is built only where they do not reach, and takes their words over.
#pragma once

#include "ObjectsExtraction/Src/Pipeline/ExtractionData.h"

namespace Pagora {

class CRegionWordFragmentsCache {
public:
    CRegionWordFragmentsCache(CExtractionData& data, IExtractedObjects& owner) : data(data), owner(owner) {}

    const CWordFragments* Get(const Image::IRegion& region);

private:
    struct CEntry {
        Korv::CPtr<Image::IRegion> Region;
        Korv::CPtr<CWordFragments> Words;
    };

    CExtractionData& data;
    IExtractedObjects& owner;
    std::vector<CEntry> entries;
    // The containers of entries that a larger region replaced. The host may still read them without a reference of its
    // own, since what a result hands out lives as long as the result.
    std::vector<Korv::CPtr<CWordFragments>> replaced;

    // Appends the words of the region to the container, which lies on the result heap.
    void build(const Image::IRegion& region, CWordFragments& words);
};

} // namespace Pagora
