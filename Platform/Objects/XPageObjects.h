// The page objects that only born-digital content gives.
#pragma once

#include "Platform/Objects/RectangularObjectsContainer.h"
#include "Platform/Objects/XObjectInfo.h"

namespace Pagora {

// One drawn line or one filled rectangle.
class CXVectorSimpleObject : public CRectangularObject {
public:
    CXVectorSimpleObject(
        const CSRect& rect, CSPoint point, const AuxInfo::CVectorImageOperation& operation, uint32_t color) :
        CRectangularObject(rect),
        point(point), operation(operation), color(color)
    {}

    // Where the pen stands after the operation.
    CSPoint Point() const { return point; }
    const AuxInfo::CVectorImageOperation& Operation() const { return operation; }
    // As in CXColor.
    uint32_t Color() const { return color; }

private:
    CSPoint point;
    AuxInfo::CVectorImageOperation operation;
    uint32_t color;
};

// Any other drawing.
class CXVectorComplexObject : public CRectangularObject {
public:
    CXVectorComplexObject(const CSRect& rect, Korv::CPtr<const CXVectorImageObjectInfo> info) :
        CRectangularObject(rect), info(std::move(info))
    {}

    const CXVectorImageObjectInfo& Info() const { return *info; }

private:
    Korv::CPtr<const CXVectorImageObjectInfo> info;
};

class CXAnnotation : public CRectangularObject {
public:
    CXAnnotation(const CSRect& rect, Korv::CPtr<const CXAnnotationObjectInfo> info) :
        CRectangularObject(rect), info(std::move(info))
    {}

    const CXAnnotationObjectInfo& Info() const { return *info; }

    // Both copy the info too onto the current memory manager, since the original may die with its call.
    Korv::CPtr<CXAnnotation> Duplicate() const { return Stretch(1); }
    Korv::CPtr<CXAnnotation> Stretch(Korv::rational scale) const
    {
        Korv::CPtr<CXAnnotation> copy = CreateStretchedCopy(*this, scale);
        copy->info = Korv::MakeObject<CXAnnotationObjectInfo>(*info);
        return copy;
    }

private:
    Korv::CPtr<const CXAnnotationObjectInfo> info;
};

using CXVectorSimpleObjects = CRectangularObjectsContainer<CXVectorSimpleObject>;
using CXVectorComplexObjects = CRectangularObjectsContainer<CXVectorComplexObject>;
using CXAnnotations = CRectangularObjectsContainer<CXAnnotation>;

} // namespace Pagora
