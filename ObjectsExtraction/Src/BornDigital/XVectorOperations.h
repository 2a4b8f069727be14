// What a born-digital drawing paints, in page pixels: a line, a filled rectangle, or a whole path that is neither.
#pragma once

#include "ObjectsExtraction/Src/BornDigital/XVectorColor.h"
#include "Platform/Objects/RectangularObject.h"

namespace Pagora {

enum class TXVectorOperationType { DrawLine, FillRect, Complex };

// One thing that a drawing paints. It does not change once made; the rectangle covers what it paints.
class CXVectorOperation : public CRectangularObject {
public:
    virtual TXVectorOperationType GetType() const = 0;
    virtual CXVectorColor GetColor() const = 0;
    // An equal copy on the current memory manager.
    virtual Korv::CPtr<CXVectorOperation> Clone() const = 0;
    // A scaled copy on the current memory manager.
    virtual Korv::CPtr<CXVectorOperation> Stretch(Korv::rational scale) const = 0;

protected:
    using CRectangularObject::CRectangularObject;
};

// A straight stroke between two points. The rectangle of a horizontal or vertical one takes in its width; that of a
// slanted one is the box of its ends.
class CXVectorDrawLineOperation : public CXVectorOperation {
public:
    CXVectorDrawLineOperation(CSPoint start, CSPoint end, int halfWidth, CXVectorColor color, bool isSolid,
        const AuxInfo::CVectorImageOperation& element);

    CSPoint Start() const { return start; }
    CSPoint End() const { return end; }
    int HalfWidth() const { return halfWidth; }
    // The dash pattern has no gaps.
    bool IsSolid() const { return isSolid; }
    // The path element that the line was drawn by.
    const AuxInfo::CVectorImageOperation& Element() const { return element; }
    bool IsHorizontal() const { return start.Y == end.Y; }
    bool IsVertical() const { return start.X == end.X; }

    TXVectorOperationType GetType() const override { return TXVectorOperationType::DrawLine; }
    CXVectorColor GetColor() const override { return color; }
    Korv::CPtr<CXVectorOperation> Clone() const override;
    Korv::CPtr<CXVectorOperation> Stretch(Korv::rational scale) const override;

private:
    CSPoint start;
    CSPoint end;
    CXVectorColor color;
    int halfWidth;
    bool isSolid;
    AuxInfo::CVectorImageOperation element;
};

// A rectangle filled with one colour. Its rectangle is the box of its corners.
class CXVectorFillRectOperation : public CXVectorOperation {
public:
    CXVectorFillRectOperation(CSPoint corner1, CSPoint corner2, CXVectorColor color, bool isSolid,
        const AuxInfo::CVectorImageOperation& element);

    CSPoint Corner1() const { return corner1; }
    CSPoint Corner2() const { return corner2; }
    bool IsSolid() const { return isSolid; }
    const AuxInfo::CVectorImageOperation& Element() const { return element; }

    TXVectorOperationType GetType() const override { return TXVectorOperationType::FillRect; }
    CXVectorColor GetColor() const override { return color; }
    Korv::CPtr<CXVectorOperation> Clone() const override;
    Korv::CPtr<CXVectorOperation> Stretch(Korv::rational scale) const override;

private:
    CSPoint corner1;
    CSPoint corner2;
    CXVectorColor color;
    bool isSolid;
    AuxInfo::CVectorImageOperation element;
};

// A whole path that is more than lines and rectangles. The path stays in the content's coordinates.
class CXVectorComplexOperation : public CXVectorOperation {
public:
    using CPath = std::vector<AuxInfo::CVectorImageOperation>;

    // The rectangle may come with its sides in either order.
    CXVectorComplexOperation(const CSRect& rect, CXVectorColor color, CPath path);

    const CPath& Path() const { return path; }

    TXVectorOperationType GetType() const override { return TXVectorOperationType::Complex; }
    CXVectorColor GetColor() const override { return color; }
    Korv::CPtr<CXVectorOperation> Clone() const override;
    Korv::CPtr<CXVectorOperation> Stretch(Korv::rational scale) const override;

private:
    CXVectorColor color;
    CPath path;
};

} // namespace Pagora
