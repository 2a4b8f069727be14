// Born-digital drawings: a line, a filled rectangle or a whole path, in page pixels.
#pragma once

#include "ObjectsExtraction/Src/BornDigital/XVectorOperations.h"
#include "Platform/Objects/RectangularObjectsContainer.h"
#include "Platform/Objects/XObjectInfo.h"

namespace Pagora {

// One operation with its link; a shaded band that was drawn in stripes has several of each.
class CXVectorImage : public CRectangularObject {
public:
    // Where the pen stands after the path element that made the image.
    Korv::CPoint Point;
    // Both are set only when the raster is not looked at.
    bool IsBackground = false;
    bool TouchesText = false;

    using CRectangularObject::CRectangularObject;

    // In drawing order.
    const CXVectorImageInfos& ObjectInfos() const { return objectInfos; }
    void AddObjectInfo(Korv::CPtr<const CXVectorImageObjectInfo> info);
    void SetObjectInfos(CXVectorImageInfos infos);

    const std::vector<Korv::CPtr<const CXVectorOperation>>& Operations() const { return operations; }
    void AddOperation(Korv::CPtr<const CXVectorOperation> operation) { operations.push_back(std::move(operation)); }

    // The colour that all operations paint with, or the undefined colour when they differ. An operation without a
    // colour before the first with one does not count.
    CXVectorColor GetCommonFillColor() const;
    // A scaled copy, with copies of the operations, on the current memory manager. It shares the links.
    Korv::CPtr<CXVectorImage> Stretch(Korv::rational scale) const;

private:
    CXVectorImageInfos objectInfos;
    std::vector<Korv::CPtr<const CXVectorOperation>> operations;

    void sortObjectInfos();
};

// The place in the drawing order of the host object that an image was last drawn by; 0 for an image without links.
int GetLastDrawingOrder(const CXVectorImage& image);

// What the operations of the image paint of it, when `qualifies` holds for every one; otherwise empty, as for an image
// without operations.
template<class Test>
CSRect GetOperationsRectIfAll(const CXVectorImage& image, Test&& qualifies)
{
    CSRect painted;
    for (const CXVectorOperation* operation : image.Operations()) {
        if (!qualifies(operation))
            return {};
        painted.SetUnion(painted, operation->Rect());
    }
    return painted & image.Rect();
}

// Born-digital objects come in arrays that grow as they are read.
template<>
struct CObjectsPageKindOf<CXVectorImage> {
    static constexpr TObjectsPageKind Kind = TObjectsPageKind::Growable;
};
using CXVectorImages = CRectangularObjectsContainer<CXVectorImage>;

} // namespace Pagora
