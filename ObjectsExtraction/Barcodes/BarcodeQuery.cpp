/*
 * Joins the finds of two detector passes, where the classic pass comes first and its hypotheses
 * are the ones that later finds are compared with.
 */
#include "ObjectsExtraction/Barcodes/BarcodeQuery.h"

#include "ObjectsExtraction/Src/Neural/ObjectsDetectionContext.h"

namespace Pagora {

CBarcodeHypotheses DetectPageBarcodes(const CBarcodePageData& page, const CBarcodeTypeSet& requestedTypes,
    bool useHeads, const CEnsureHeadsResults& ensureHeads)
{
    CBarcodeHypotheses found;
    CBarcodeDetector(page, TBarcodeDetectorMode::Classic).Detect(requestedTypes, found);
    if (!useHeads || Korv::NotNull(page.Context).RegionRects.empty())
        return found;
    // A copy, because the page data is const and the first pass must run without the heads'
    // results.
    CBarcodePageData withHeads = page;
    withHeads.HeadsResults = &ensureHeads();
    CBarcodeHypotheses byHead;
    CBarcodeDetector(withHeads, TBarcodeDetectorMode::Neural).Detect(requestedTypes, byHead);
    CBarcodeDetector::AddNonDuplicateHypotheses(byHead, found);
    return found;
}

} // namespace Pagora
