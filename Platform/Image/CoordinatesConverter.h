// Converters map coordinates between an image (the source) and one derived from it (the target).
//
// Every converter is an affine map and clips nothing. Chains run from the page to the derived image.
#pragma once

#include "Platform/Korv/Object.h"
#include "Platform/Korv/Rational.h"
#include "Platform/Korv/Rect.h"

namespace Image {

class IRegion;

inline constexpr Korv::CError ERR_COORDINATE_NOT_A_NUMBER{
    "ERR_COORDINATE_NOT_A_NUMBER", "A coordinates converter has a map whose result is not a number."};

enum class TRounding {
    // A rectangle's edges go to the nearest pixel corner, halves away from zero. A region keeps the pixels whose
    // centres map back into it.
    Nearest = 0,
    // Every pixel that the mapped shape overlaps at all is kept.
    Outward = 1,
};

enum class TMirrorDirection { LeftRight = 0, TopBottom = 1 };

// (x, y) goes to (XX x + XY y + DX, YX x + YY y + DY), with whole numbers at the pixel corners.
struct CAffineMap {
    double XX = 1, XY = 0, DX = 0;
    double YX = 0, YY = 1, DY = 0;

    CAffineMap Inverse() const;
    // This map followed by another.
    CAffineMap Then(const CAffineMap& next) const;
};

// `Serialize` stores and loads a converter.
class ICoordinatesConverter : public virtual Korv::IObject {
public:
    virtual Korv::CPtr<ICoordinatesConverter> Clone() const = 0;
    virtual Korv::CSize GetSourceSize() const = 0;
    virtual Korv::CSize GetTargetSize() const = 0;
    // From the source to the target.
    virtual const CAffineMap& GetMap() const = 0;

    // A point is a pixel: the result is the pixel that holds its mapped centre.
    [[nodiscard]] Korv::CPoint ToTarget(Korv::CPoint point) const;
    [[nodiscard]] Korv::CPoint ToSource(Korv::CPoint point) const;
    // The bounding box of the mapped corners. It is ordered, and empty when the rectangle is.
    [[nodiscard]] Korv::CRect ToTarget(const Korv::CRect& rect, TRounding rounding = TRounding::Nearest) const;
    [[nodiscard]] Korv::CRect ToSource(const Korv::CRect& rect, TRounding rounding = TRounding::Nearest) const;
    // A new region.
    [[nodiscard]] Korv::CPtr<IRegion> ToTarget(const IRegion& region, TRounding rounding = TRounding::Nearest) const;
    [[nodiscard]] Korv::CPtr<IRegion> ToSource(const IRegion& region, TRounding rounding = TRounding::Nearest) const;
};

// Applies its steps in the order appended and rounds only once, at the end. Its source is the first step's and its
// target the last step's; without steps it is the identity. Registered as "Image.CompoundCoordinatesConverter".
class ICompoundCoordinatesConverter : public ICoordinatesConverter {
public:
    // Takes the step as it is now and keeps no reference to it.
    virtual void Append(const ICoordinatesConverter& step) = 0;
    virtual int GetStepCount() const = 0;
};

// Registered as "Image.CoordinatesConvertersCreator".
class ICoordinatesConvertersCreator : public virtual Korv::IObject {
public:
    using CConverterPtr = Korv::CPtr<ICoordinatesConverter>;

    virtual CConverterPtr CreateIdentity(Korv::CSize size) const = 0;
    // Takes the source exactly onto the target.
    virtual CConverterPtr CreateScaling(Korv::CSize source, Korv::CSize target) const = 0;
    // The target's corner lies at `origin` in the source: target = source - origin.
    virtual CConverterPtr CreateShift(Korv::CSize source, Korv::CSize target, Korv::CPoint origin) const = 0;
    virtual CConverterPtr CreateMirror(Korv::CSize size, TMirrorDirection direction) const = 0;
    virtual CConverterPtr CreateTransposition(Korv::CSize source) const = 0;
    // Centre onto centre, clockwise positive. A multiple of 90 degrees has its own target size and ignores the given
    // one.
    virtual CConverterPtr CreateRotation(
        Korv::CSize source, Korv::CSize target, const Korv::rational& degrees) const = 0;
    virtual Korv::CPtr<ICompoundCoordinatesConverter> CreateCompound(const ICoordinatesConverter& firstStep) const = 0;
};

} // namespace Image
