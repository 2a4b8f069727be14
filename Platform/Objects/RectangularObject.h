// The bases of everything that has a place on the page.
#pragma once

#include "Inc/SRect.h"
#include "Platform/Korv/Object.h"

namespace Pagora {

// Whatever derives from this can be entered in a spatial index.
class CRectangularArea {
public:
    constexpr CRectangularArea() = default;
    constexpr explicit CRectangularArea(const CSRect& rect) : rect(rect) {}

    constexpr const CSRect& Rect() const { return rect; }
    constexpr void SetRect(const CSRect& value) { rect = value; }
    constexpr void UniteRect(const CSRect& other) { rect |= other; }

private:
    CSRect rect;
};

class CRectangularObject : public Korv::CFastObject, public CRectangularArea {
public:
    CRectangularObject() = default;
    explicit CRectangularObject(const CSRect& rect) : CRectangularArea(rect) {}
};

// An object that runs one way: a word, a line or a separator.
class COrientedObject : public CRectangularObject {
public:
    explicit COrientedObject(const CSRect& rect = {}, TOrientation orientation = TOrientation::Horizontal) :
        CRectangularObject(rect), orientation(orientation)
    {}

    TOrientation Orientation() const { return orientation; }
    void SetOrientation(TOrientation value) { orientation = value; }
    bool IsVertical() const { return orientation == TOrientation::Vertical; }

    CInterval Along() const { return Rect().Along(orientation); }
    CInterval Across() const { return Rect().Across(orientation); }
    int Length() const { return Along().Length(); }
    int Thickness() const { return Across().Length(); }

private:
    TOrientation orientation;
};

// A copy of the object on the current memory manager, with its rectangle scaled and rounded outward.
template<std::derived_from<CRectangularObject> T>
Korv::CPtr<T> CreateStretchedCopy(const T& object, Korv::rational scale)
{
    Korv::CPtr<T> copy = Korv::MakeObject<T>(object);
    if (!object.Rect().IsEmpty())
        copy->SetRect(ScaleRectByRational(object.Rect(), scale));
    return copy;
}

} // namespace Pagora
