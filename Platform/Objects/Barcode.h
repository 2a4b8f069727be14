#pragma once

#include "Platform/Objects/BarcodeTypes.h"
#include "Platform/Objects/ObjectParts.h"
#include "Platform/Objects/RectangularObjectsContainer.h"

namespace Pagora {

inline constexpr int BarcodeClassCount = 7;

// The classes of look that the detector tells apart, the likeliest first.
using CBarcodeClassRanking = std::array<int, BarcodeClassCount>;

// A place where a barcode is likely to be; it has not been decoded.
class CBarcode : public CWithRegion<CRectangularObject> {
public:
    using CWithRegion::CWithRegion;

    // Also sets the rectangle.
    void SetRegion(Korv::CPtr<const Image::IRegion> value)
    {
        SetRect(CSRect(value->GetBoundingRect()));
        CWithRegion::SetRegion(std::move(value));
    }

    // In degrees.
    double Angle() const { return angle; }
    void SetAngle(double value) { angle = value; }
    // The symbologies that it may be of.
    const CBarcodeTypeSet& Types() const { return types; }
    void SetTypes(const CBarcodeTypeSet& value) { types = value; }
    const CBarcodeClassRanking& ClassRanking() const { return classRanking; }
    void SetClassRanking(const CBarcodeClassRanking& value) { classRanking = value; }

private:
    double angle = 0;
    CBarcodeTypeSet types;
    CBarcodeClassRanking classRanking{0, 1, 2, 3, 4, 5, 6};
};

using CBarcodes = CRectangularObjectsContainer<CBarcode>;

} // namespace Pagora
