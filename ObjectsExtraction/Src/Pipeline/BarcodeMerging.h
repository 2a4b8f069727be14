// Puts the barcodes of two detectors together without taking one barcode twice.
#pragma once

#include "Platform/Objects/Barcode.h"

namespace Pagora {

using CBarcodeRecords = std::vector<Korv::CPtr<CBarcode>>;

// Twice the common area of the two shapes over the sum of their areas: 1 for one shape, 0 for two apart.
double GetBarcodesOverlap(const CBarcode& a, const CBarcode& b);

// Appends the barcodes of `others` that overlap none of those that `barcodes` held before by more than 0.9. They are
// not compared with one another.
void AddNonDuplicateBarcodes(CBarcodeRecords& barcodes, const CBarcodeRecords& others);

} // namespace Pagora
