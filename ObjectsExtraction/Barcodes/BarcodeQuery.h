// The search behind a barcode query of a page: the module's own network first, then, when the caller asks for it, the
// barcodes head, whose finds are added where they duplicate none of the first.
#pragma once

#include "ObjectsExtraction/Barcodes/BarcodeDetector.h"

#include <functional>

namespace Pagora {

// Makes sure that the detection heads have run for the page, and returns them.
using CEnsureHeadsResults = std::function<const CObjectDetectionHeadsResults&()>;

// The page data must have its detection context when the heads are asked for. They are used only when the context
// lists a page region; `ensureHeads` is called then, before the head is read.
CBarcodeHypotheses DetectPageBarcodes(const CBarcodePageData& page, const CBarcodeTypeSet& requestedTypes,
    bool useHeads, const CEnsureHeadsResults& ensureHeads);

} // namespace Pagora
