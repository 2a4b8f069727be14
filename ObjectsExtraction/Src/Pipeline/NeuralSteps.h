// The kinds that need the page's detection context and the outputs of the networks' heads, and the barcodes. The
// module does not yet make that context or run the heads, nor has it a barcode detector, so each of these is an
// internal error: a host that asks for them learns so at once instead of getting an empty result.
#pragma once

#include "ObjectsExtraction/Inc/ExtractedObjects.h"
#include "ObjectsExtraction/Src/Model/Lists.h"
#include "ObjectsExtraction/Src/Pipeline/BarcodeMerging.h"

namespace Pagora {

[[noreturn]] const CWordFragments* DetectTextWithNetwork(TOrientation orientation);
[[noreturn]] const CWordFragments* DetectTextLines(TOrientation orientation);
[[noreturn]] const CWordFragments* DetectHandwritingAndSignatures();
[[noreturn]] const CCheckmarks* DetectCheckmarksWithNetwork();
[[noreturn]] const CProbabilityImage* CalculateProbabilityImage(TProbabilityImageType kind);
// The barcodes that the classic detector, or the network, finds on the page, in page pixels.
[[noreturn]] CBarcodeRecords DetectBarcodesClassically(const CBarcodeTypeSet& types);
[[noreturn]] CBarcodeRecords DetectBarcodesWithNetwork(const CBarcodeTypeSet& types);
[[noreturn]] void ExtractAllWithNetworks(const CExtractAllOptions& options, int threadCount);
// Whether the detection context of the page lists regions for the networks to look at.
[[noreturn]] bool PageHasDetectionRegions();
// The separators that a network finds in the detection regions of the page.
[[noreturn]] void DetectBlackSeparatorsWithNetwork(CBlackSeparatorsList& horizontal, CBlackSeparatorsList& vertical);

} // namespace Pagora
