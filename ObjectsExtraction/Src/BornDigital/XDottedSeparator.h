#pragma once

#include "ObjectsExtraction/Src/Model/BlockAllocation.h"

namespace Pagora {

// A dashed line or a leader of born-digital content. Just one of the two arrays is filled.
class CXDottedSeparator : public COrientedObject {
public:
    CXVectorImageInfos VectorImageInfos;
    CXTextRunInfos TextRunInfos;

    using COrientedObject::COrientedObject;

    // A scaled copy on the current memory manager.
    Korv::CPtr<CXDottedSeparator> Stretch(Korv::rational scale) const { return CreateStretchedCopy(*this, scale); }
    // All its links, as the info of a page object.
    Korv::CPtr<CXObjectInfo> CreateXInfo() const { return CreateXObjectInfo(VectorImageInfos, TextRunInfos); }
};

// Born-digital objects come in arrays that grow as they are read.
template<>
struct CObjectsPageKindOf<CXDottedSeparator> {
    static constexpr TObjectsPageKind Kind = TObjectsPageKind::Growable;
};
using CXDottedSeparators = CRectangularObjectsContainer<CXDottedSeparator>;

} // namespace Pagora
