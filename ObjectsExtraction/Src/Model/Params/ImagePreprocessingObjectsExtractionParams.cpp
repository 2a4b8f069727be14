/*
 * Gives collections of known regions the copying and comparison of plain values, and checks and
 * stores the image preprocessing parameters built from them. Regions are handled through their
 * interfaces, so those of the host's own classes work too.
 */
#include "ObjectsExtraction/Src/Model/Params/ImagePreprocessingObjectsExtractionParams.h"

#include "ObjectsExtraction/Src/Model/PageRegions.h"

namespace Pagora {

template<class Kind>
CKnownRegions<Kind>::CKnownRegions() : regions(CreatePageRegions<Kind>())
{}

template<class Kind>
CKnownRegions<Kind>::CKnownRegions(const CKnownRegions& other) : CKnownRegions()
{
    // Null entries are copied as nulls, so the copy keeps the count and the positions.
    for (const Kind* region : other.regions->GetAll())
        AppendRegion(*regions, region != nullptr ? region->Duplicate() : nullptr);
}

template<class Kind>
bool CKnownRegions<Kind>::operator==(const CKnownRegions& other) const
{
    // Two nulls are equal, and a null never equals a region. Order matters: the same regions in
    // another sequence compare as different.
    return std::ranges::equal(regions->GetAll(), other.regions->GetAll(),
        [](const Kind* a, const Kind* b) { return a != nullptr && b != nullptr ? a->IsEqual(*b) : a == b; });
}

template class CKnownRegions<ITextureRegion>;
template class CKnownRegions<IGarbageRegion>;
template class CKnownRegions<IMatrixPrinterRegion>;
template class CKnownRegions<IPorousTextRegion>;

bool CImagePreprocessingObjectsExtractionValues::IsValid() const
{
    // One null or invalid region in any collection makes the whole set invalid, even when the
    // option for that kind is off.
    return AreRegionsValid(*TextureRegions.Get()) && AreRegionsValid(*GarbageRegions.Get())
        && AreRegionsValid(*PorousTextRegions.Get()) && AreRegionsValid(*MatrixPrinterRegions.Get());
}

void CImagePreprocessingObjectsExtractionValues::Serialize(Korv::CArchive& archive, int)
{
    // Not the order in which the preprocessing result stores its collections.
    TextureRegions.Get()->Serialize(archive);
    GarbageRegions.Get()->Serialize(archive);
    MatrixPrinterRegions.Get()->Serialize(archive);
    PorousTextRegions.Get()->Serialize(archive);
    archive.Serialize(ReservedRatio);
    SerializeAsSmallValue(archive, ReservedValue);
    SerializeOptions(archive, Options);
}

} // namespace Pagora
