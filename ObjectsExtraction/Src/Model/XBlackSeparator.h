// Rules found in born-digital content, and how the rules found in the raster are linked to them.
#pragma once

#include "ObjectsExtraction/Src/Model/Lists.h"

namespace Pagora {

// Made of pictures, of drawings or of underscores: just one of the three arrays is filled.
class CXBlackSeparator : public COrientedObject {
public:
    CXRasterImageInfos RasterImageInfos;
    CXVectorImageInfos VectorImageInfos;
    CXTextRunInfos TextRunInfos;

    using COrientedObject::COrientedObject;

    // A scaled copy on the current memory manager.
    Korv::CPtr<CXBlackSeparator> Stretch(Korv::rational scale) const { return CreateStretchedCopy(*this, scale); }
    // All its links, as the info of a page object.
    Korv::CPtr<CXObjectInfo> CreateXInfo() const
    {
        return CreateXObjectInfo(RasterImageInfos, VectorImageInfos, TextRunInfos);
    }
};

// Born-digital objects come in arrays that grow as they are read.
template<>
struct CObjectsPageKindOf<CXBlackSeparator> {
    static constexpr TObjectsPageKind Kind = TObjectsPageKind::Growable;
};
using CXBlackSeparators = CRectangularObjectsContainer<CXBlackSeparator>;

// Whether the separator lies in the born-digital one, allowing for what rendering adds around it and at its ends.
bool IsSeparatorWithinXSeparator(int resolution, const CXBlackSeparator& xSeparator, const CBlackSeparator& separator);

// The one born-digital separator that the separator was rendered from; null when there is none, or a choice.
const CXBlackSeparator* FindMatchingXSeparator(
    int resolution, const CXBlackSeparators& xSeparators, const CBlackSeparator& separator);

// Gives each separator that has a match the links of that match, in place of its own.
void AttachXObjectInfos(int resolution, const CXBlackSeparators& xSeparators, CBlackSeparatorsList& separators);

} // namespace Pagora
