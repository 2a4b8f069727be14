#include "ObjectsExtraction/Src/Pipeline/BarcodeMerging.h"

#include <algorithm>
#include <span>

namespace Pagora {

namespace {
// Single precision, as the detectors compare it: an overlap of exactly 0.9 is a duplicate.
constexpr double DuplicateOverlap = 0.9F;

} // namespace

double GetBarcodesOverlap(const CBarcode& a, const CBarcode& b)
{
    const Korv::CPtr<const Image::IRegion> first = a.GetRegion();
    const Korv::CPtr<const Image::IRegion> second = b.GetRegion();
    const int64_t sum = first->GetArea() + second->GetArea();
    if (sum == 0)
        return 0;
    return 2.0 * static_cast<double>(first->GetAreaInside(*second)) / static_cast<double>(sum);
}

void AddNonDuplicateBarcodes(CBarcodeRecords& barcodes, const CBarcodeRecords& others)
{
    const size_t classicCount = barcodes.size();
    for (const auto& other : others) {
        const auto classic = std::span(barcodes).first(classicCount);
        const bool isDuplicate = std::ranges::any_of(
            classic, [&](const auto& barcode) { return GetBarcodesOverlap(*barcode, *other) > DuplicateOverlap; });
        if (!isDuplicate)
            barcodes.push_back(other);
    }
}

} // namespace Pagora
