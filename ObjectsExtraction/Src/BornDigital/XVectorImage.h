// Born-digital drawings: a line, a filled rectangle or a whole path, in page pixels.
#pragma once

#include "Platform/Objects/RectangularObjectsContainer.h"
#include "Platform/Objects/XObjectInfo.h"

namespace Pagora {

// A host's colour by its channels. The default is the undefined colour, which looks white.
struct CXVectorColor {
    // The host's value, as in CXColor.
    uint32_t Id = CXColor::None;

    constexpr bool IsDefined() const { return Id != CXColor::None; }
    constexpr int Red() const { return static_cast<uint8_t>(Id); }
    constexpr int Green() const { return static_cast<uint8_t>(Id >> 8); }
    constexpr int Blue() const { return static_cast<uint8_t>(Id >> 16); }
    // From 0 for white to 255 for black, by the luma weights of ITU-R BT.601 in 15-bit fixed point.
    constexpr int Darkness() const { return 255 - ((9798 * Red() + 19235 * Green() + 3735 * Blue() + 16384) >> 15); }
};

// Whether the eye would take them for the same colour.
bool CompareXColors(CXVectorColor a, CXVectorColor b);

enum class TXVectorOperationType { DrawLine, FillRect, Complex };

// One thing that a drawing paints. It does not change once made.
class CXVectorOperation : public CRectangularObject {
public:
    virtual TXVectorOperationType GetType() const = 0;
    virtual CXVectorColor GetColor() const = 0;
    // A scaled copy on the current memory manager.
    virtual Korv::CPtr<CXVectorOperation> Stretch(Korv::rational scale) const = 0;

protected:
    using CRectangularObject::CRectangularObject;
};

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

    // Undefined when the operations differ in colour.
    CXVectorColor GetCommonFillColor() const;
    // A scaled copy, with copies of the operations, on the current memory manager.
    Korv::CPtr<CXVectorImage> Stretch(Korv::rational scale) const;

private:
    CXVectorImageInfos objectInfos;
    std::vector<Korv::CPtr<const CXVectorOperation>> operations;
};

using CXVectorImages = CRectangularObjectsContainer<CXVectorImage>;

} // namespace Pagora
