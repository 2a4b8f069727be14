// What is printed on a form to be filled in, or to tell where the form lies.
#pragma once

#include "Platform/Objects/ObjectParts.h"
#include "Platform/Objects/RasterComponent.h"
#include "Platform/Objects/XObjectInfo.h"

namespace Pagora {

enum class TCheckmarkType { Square, Round };

// A box or a circle, ticked or not.
class CCheckmark : public CWithRegion<CRectangularObject>,
                   public CWithQuality,
                   public CWithRasterInfo,
                   public CWithXInfo {
public:
    using CWithRegion::CWithRegion;

    TCheckmarkType Type() const { return type; }
    void SetType(TCheckmarkType value) { type = value; }

private:
    TCheckmarkType type = TCheckmarkType::Square;
};

enum class TAnchorType { Corner, Cross, Filled, TimingMark, None };

// Which corner of a frame a corner anchor looks like.
enum class TAnchorOrientation { TopLeft, TopRight, BottomLeft, BottomRight, None };

class CAnchor : public CWithRegion<CRectangularObject>, public CWithQuality, public CWithRasterInfo {
public:
    using CWithRegion::CWithRegion;

    TAnchorType Type() const { return type; }
    void SetType(TAnchorType value) { type = value; }
    TAnchorOrientation Orientation() const { return orientation; }
    void SetOrientation(TAnchorOrientation value) { orientation = value; }

private:
    TAnchorType type = TAnchorType::None;
    TAnchorOrientation orientation = TAnchorOrientation::None;
};

using CCheckmarks = CRectangularObjectsContainer<CCheckmark>;
using CAnchors = CRectangularObjectsContainer<CAnchor>;

} // namespace Pagora
