// The barcodes of the page, for one set of types at a time: the classic detector's, completed by the network's.
#include "ObjectsExtraction/Src/Model/CallFrame.h"
#include "ObjectsExtraction/Src/Pipeline/BarcodeMerging.h"
#include "ObjectsExtraction/Src/Pipeline/ObjectsExtractor.h"

namespace Pagora {

namespace {

// The module has no barcode detector wired in yet, so a host that asks for barcodes learns so at once instead of
// getting an empty result.
[[noreturn]] CBarcodeRecords DetectBarcodesClassically(const CBarcodeTypeSet& /*types*/)
{
    Korv::GenerateInternalError();
}

[[noreturn]] CBarcodeRecords DetectBarcodesWithNetwork(const CBarcodeTypeSet& /*types*/)
{
    Korv::GenerateInternalError();
}

} // namespace

void CObjectsExtractor::ExtractBarcodes(const CBarcodeTypeSet& types, bool withNetwork)
{
    const CStepFlag flag(*this, TExtractionStep::Barcodes);
    ensureResolution();
    CreateObjectsDetectionContext();
    if (data.FindBarcodes(types) != nullptr)
        return;
    CBarcodeRecords barcodes = DetectBarcodesClassically(types);
    if (withNetwork && !data.GetObjectsDetectionContext().RegionRects.empty()) {
        EnsureHeadsResults();
        AddNonDuplicateBarcodes(barcodes, DetectBarcodesWithNetwork(types));
    }

    const CResultHeapSwitcher resultHeap;
    const auto container = Korv::MakeObject<CBarcodes>();
    container->SetBufferSize(static_cast<int>(barcodes.size()));
    for (const auto& barcode : barcodes)
        container->Add(barcode);
    data.Barcodes.emplace_back(types, container);
}

} // namespace Pagora
