#pragma once

#include "Platform/Objects/ObjectParts.h"
#include "Platform/Objects/RectangularObjectsContainer.h"
#include "Platform/Objects/XObjectInfo.h"

namespace Pagora {

// A born-digital picture, which the page may draw in several pieces.
class CXRasterImage : public CWithRegion<CRectangularObject> {
public:
    // In the order in which the pieces were joined.
    CXRasterImageInfos Infos;
    // How many of its pixels lie under born-digital words.
    int64_t TextArea = 0;

    using CWithRegion::CWithRegion;

    // Whether words cover more than a sixteenth of it, so that it is rather their background.
    bool IsTextCovered() const
    {
        return 16 * TextArea > (OwnRegion() != nullptr ? OwnRegion()->GetArea() : Rect().Area());
    }

    // A scaled copy on the current memory manager.
    Korv::CPtr<CXRasterImage> Stretch(Korv::rational scale) const;
};

// An area painted with a smooth change of colour.
class CXShadingImage : public CRectangularObject {
public:
    using CRectangularObject::CRectangularObject;

    // A scaled copy on the current memory manager.
    Korv::CPtr<CXShadingImage> Stretch(Korv::rational scale) const { return CreateStretchedCopy(*this, scale); }
};

// Born-digital objects come in arrays that grow as they are read.
template<>
struct CObjectsPageKindOf<CXRasterImage> {
    static constexpr TObjectsPageKind Kind = TObjectsPageKind::Growable;
};
template<>
struct CObjectsPageKindOf<CXShadingImage> {
    static constexpr TObjectsPageKind Kind = TObjectsPageKind::Growable;
};
using CXRasterImages = CRectangularObjectsContainer<CXRasterImage>;
using CXShadingImages = CRectangularObjectsContainer<CXShadingImage>;

} // namespace Pagora
