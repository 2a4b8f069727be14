// Parts that several kinds of page object are put together from.
#pragma once

#include "Platform/Image/Region.h"
#include "Platform/Objects/Quality.h"
#include "Platform/Objects/RectangularObject.h"

namespace Pagora {

class CWithQuality {
public:
    // Undefined until the object has been rated.
    CQuality Quality() const { return quality; }
    void SetQuality(CQuality value) { quality = value; }

private:
    CQuality quality;
};

// A rectangular object of the class Base that may fill only a part of its rectangle.
template<class Base>
class CWithRegion : public Base {
public:
    using Base::Base;

    // Null stands for the whole rectangle.
    const Image::IRegion* OwnRegion() const { return region; }
    // The own region, or else a new one of the rectangle.
    Korv::CPtr<const Image::IRegion> GetRegion() const
    {
        if (region != nullptr)
            return region;
        return Image::CreateRegionObject(this->Rect().ToRect());
    }
    bool IsRectangular() const { return region == nullptr || region->IsRect(); }

    // Keeps the region itself, which must not change afterwards, and leaves the rectangle alone.
    void SetRegion(Korv::CPtr<const Image::IRegion> value) { region = std::move(value); }
    // Takes the rectangle from the region's bounds, and keeps the region unless it is just that rectangle.
    void SetShape(Korv::CPtr<const Image::IRegion> shape)
    {
        this->SetRect(CSRect(shape->GetBoundingRect()));
        region = shape->IsRect() ? nullptr : std::move(shape);
    }

    // Unites the rectangles, and the shapes too when either object has a region.
    void UniteShape(const CWithRegion& other)
    {
        if (region != nullptr || other.region != nullptr) {
            const Korv::CPtr<Image::IRegion> united = GetRegion()->Clone();
            united->Unite(*other.GetRegion());
            region = united;
        }
        this->UniteRect(other.Rect());
    }

    // Lets the object outlive the heap on which its region was made.
    void MovePartsToCurrentManager()
    {
        if (region != nullptr)
            region = region->Clone();
    }

private:
    Korv::CPtr<const Image::IRegion> region;
};

} // namespace Pagora
