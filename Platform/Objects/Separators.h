// What divides a page: solid rules, rows of dots, edges between shades, and white gaps.
#pragma once

#include "Platform/Objects/ObjectParts.h"
#include "Platform/Objects/RasterComponent.h"
#include "Platform/Objects/XObjectInfo.h"

namespace Pagora {

class CXBlackSeparator;
class CXDottedSeparator;

class CBlackSeparator : public CWithRegion<COrientedObject>,
                        public CWithQuality,
                        public CWithPolarity,
                        public CWithRasterInfo,
                        public CWithXInfo {
public:
    // A scratch link, for matching with born-digital separators.
    mutable const CXBlackSeparator* XSeparator = nullptr;

    using CWithRegion::CWithRegion;

    // Black pixels over length, which a slant does not inflate. The rectangle's thickness without raster info, and -1
    // for an empty rectangle.
    Korv::rational EstimateThickness() const;
};

class CDottedSeparator : public COrientedObject, public CWithQuality, public CWithPolarity, public CWithXInfo {
public:
    // A scratch link, for matching with born-digital separators.
    mutable const CXDottedSeparator* XSeparator = nullptr;

    using COrientedObject::COrientedObject;

    // Null for a born-digital separator.
    const CRasterComponents* Dots() const { return dots; }
    CRasterComponents* Dots() { return dots; }
    void SetDots(Korv::CPtr<CRasterComponents> value) { dots = std::move(value); }

    // The mean and the greatest thickness of the dots; without dots, that of the rectangle.
    Korv::rational EstimateThickness() const;
    int CalculateMaxDotWidth() const;
    // The median; -1 without dots.
    int CalculateDotLength() const;
    // The median distance from the start of a dot to the start of the next; -1 below two dots.
    int CalculateDotPeriod() const;

    // Lets the separator outlive the heap on which its container of dots was made.
    void MovePartsToCurrentManager();

private:
    Korv::CPtr<CRasterComponents> dots;

    bool hasDots() const { return dots != nullptr && !dots->IsEmpty(); }
};

// An internal error for a separator without them.
inline const CRasterComponents& GetDottedSeparatorDots(const CDottedSeparator& separator)
{
    return Korv::NotNull(separator.Dots());
}

class CGradientSeparator : public COrientedObject, public CWithQuality, public CWithXInfo {
public:
    // Whoever uses it resets it first.
    mutable const void* Scratch = nullptr;

    using COrientedObject::COrientedObject;

    // The step in brightness across the separator; -1 until it has been measured.
    int Strength() const { return strength; }
    void SetStrength(int value) { strength = value; }

private:
    int strength = -1;
};

class CWhiteSeparator : public COrientedObject, public CWithQuality {
public:
    using COrientedObject::COrientedObject;

    // Found between words, before the lines of the page were known.
    bool IsProvisional() const { return isProvisional; }
    void SetProvisional(bool value) { isProvisional = value; }

private:
    bool isProvisional = false;
};

using CBlackSeparators = CRectangularObjectsContainer<CBlackSeparator>;
using CDottedSeparators = CRectangularObjectsContainer<CDottedSeparator>;
using CGradientSeparators = CRectangularObjectsContainer<CGradientSeparator>;
using CWhiteSeparators = CRectangularObjectsContainer<CWhiteSeparator>;

using CBlackSeparatorsMap = CBlackSeparators::CMap;
using CDottedSeparatorsMap = CDottedSeparators::CMap;
using CGradientSeparatorsMap = CGradientSeparators::CMap;
using CWhiteSeparatorsMap = CWhiteSeparators::CMap;

} // namespace Pagora
