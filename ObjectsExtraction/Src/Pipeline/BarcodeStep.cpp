// The barcodes of the page, for one set of types at a time: those of the module's own network, completed by those of
// the barcodes head when the host asks for the networks and the page has regions for them. They stay in page pixels.
#include "ObjectsExtraction/Barcodes/BarcodeQuery.h"
#include "ObjectsExtraction/Src/Model/CallFrame.h"
#include "ObjectsExtraction/Src/Pipeline/NeuralSteps.h"
#include "ObjectsExtraction/Src/Pipeline/ObjectsExtractor.h"

namespace Pagora {

void CObjectsExtractor::ExtractBarcodes(const CBarcodeTypeSet& types, bool withNetwork)
{
    const CStepFlag flag(*this, TExtractionStep::Barcodes);
    ensureResolution();
    CBarcodePageData page{.ImageSet = &Korv::NotNull(data.Page->GetImageSet()), .PageCodeA = data.PageCodeA};
    if (withNetwork) {
        // The head is read through the context, which maps the working frame to the page.
        page.Context = &EnsureObjectsDetectionContext();
        page.PageRect = data.PageRect.ToRect();
    }
    if (data.FindBarcodes(types) != nullptr)
        return;
    const CBarcodeHypotheses found = DetectPageBarcodes(
        page, types, withNetwork, []() -> const CObjectDetectionHeadsResults& { return EnsureHeadsResults(); });

    const CResultHeapSwitcher resultHeap;
    const Korv::CPtr<const CBarcodes> barcodes = CBarcodeDetector::CreateBarcodes(found, types);
    Korv::Assert(barcodes != nullptr);
    data.Barcodes.emplace_back(types, barcodes);
}

} // namespace Pagora
