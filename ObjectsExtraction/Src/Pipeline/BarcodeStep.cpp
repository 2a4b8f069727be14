// The barcodes of the page, for one set of types at a time: those of the module's own network, completed by those of
// the barcodes head when the host asks for the networks and the page has regions for them. They stay in page pixels.
#include "ObjectsExtraction/Barcodes/BarcodeQuery.h"
#include "ObjectsExtraction/Src/Model/CallFrame.h"
#include "ObjectsExtraction/Src/Pipeline/ObjectsExtractor.h"

namespace Pagora {

void CObjectsExtractor::ExtractBarcodes(const CBarcodeTypeSet& types, bool withNetwork)
{
    const CStepFlag flag(*this, TExtractionStep::Barcodes);
    ensureResolution();
    CreateObjectsDetectionContext();
    if (data.FindBarcodes(types) != nullptr)
        return;
    ensurePageRect();
    const CBarcodePageData page{.ImageSet = data.Page->GetImageSet(),
        .PageCodeA = data.PageCodeA,
        .PageRect = data.PageRect.ToRect(),
        .Context = data.DetectionContext.get(),
        .HeadsResults = &data.HeadsResults};
    const CBarcodeHypotheses found =
        DetectPageBarcodes(page, types, withNetwork, [&]() -> const CObjectDetectionHeadsResults& {
            EnsureHeadsResults();
            return data.HeadsResults;
        });

    const CResultHeapSwitcher resultHeap;
    const Korv::CPtr<const CBarcodes> container = CBarcodeDetector::CreateBarcodes(found, types);
    Korv::Assert(container != nullptr);
    data.Barcodes.emplace_back(types, container);
}

} // namespace Pagora
