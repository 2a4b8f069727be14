// Stretches of the page that are not black text on white paper.
#pragma once

#include "Platform/Objects/ObjectParts.h"
#include "Platform/Objects/RasterComponent.h"

namespace Pagora {

// A dark ground with light text on it.
class CInvertedZone : public CWithRegion<CRectangularObject>, public CWithQuality {
public:
    using CWithRegion::CWithRegion;
};

class CTextureArea : public CWithRegion<CRectangularObject>, public CWithPolarity {
public:
    using CWithRegion::CWithRegion;

    // The kind of the texture region that the area was made from: 0 to 3, or -1 when unknown.
    int Kind() const { return kind; }
    void SetKind(int value) { kind = value; }

private:
    int kind = -1;
};

class CFace : public CRectangularObject {
public:
    using CRectangularObject::CRectangularObject;
};

using CInvertedZones = CRectangularObjectsContainer<CInvertedZone>;
using CTextureAreas = CRectangularObjectsContainer<CTextureArea>;
using CFaces = CRectangularObjectsContainer<CFace>;

} // namespace Pagora
