// The barcodes of the page, for one set of types at a time: the classic detector's, completed by the network's.
#include "ObjectsExtraction/Src/Model/CallFrame.h"
#include "ObjectsExtraction/Src/Pipeline/BarcodeMerging.h"
#include "ObjectsExtraction/Src/Pipeline/NeuralSteps.h"
#include "ObjectsExtraction/Src/Pipeline/ObjectsExtractor.h"

namespace Pagora {

void CObjectsExtractor::ExtractBarcodes(const CBarcodeTypeSet& types, bool withNetwork)
{
    const CStepFlag flag(*this, TExtractionStep::Barcodes);
    ensureResolution();
    if (data.FindBarcodes(types) != nullptr)
        return;
    CBarcodeRecords barcodes = DetectBarcodesClassically(types);
    if (withNetwork && PageHasDetectionRegions())
        AddNonDuplicateBarcodes(barcodes, DetectBarcodesWithNetwork(types));

    const CResultHeapSwitcher resultHeap;
    const auto container = Korv::MakeObject<CBarcodes>();
    container->SetBufferSize(static_cast<int>(barcodes.size()));
    for (const auto& barcode : barcodes)
        container->Add(barcode);
    data.Barcodes.emplace_back(types, container);
}

} // namespace Pagora
