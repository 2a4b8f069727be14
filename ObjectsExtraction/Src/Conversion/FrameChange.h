#pragma once

#include "Inc/SRect.h"
#include "Platform/Image/Region.h"
#include "Platform/Objects/PageFrame.h"

#include <source_location>

namespace Pagora {

// Takes coordinates from a page to the same page turned or mirrored. Each of the seven conversions reverses either
// axis or not, and then exchanges the axes or not. An unknown conversion is an internal error of the component that set
// the change up (its owner), whichever use of the change finds it.
class CFrameChange {
public:
    // Only the right and the bottom of the page count.
    CFrameChange(TOrientationConversion conversion, const CSRect& page,
        std::source_location owner = std::source_location::current()) :
        conversion(conversion),
        page(page), owner(owner)
    {}

    TOrientationConversion Conversion() const { return conversion; }
    const CSRect& SourcePage() const { return page; }
    CSRect ConvertedPage() const { return ConvertRectOrientation(page); }

    bool SwapsAxes() const { return IsAxesSwappingConversion(conversion); }
    bool ReversesX() const;
    bool ReversesY() const;

    // The change that takes the transposed page to the transpose of the converted one.
    CFrameChange ForTransposedPage() const;

    // For the uses that tell the conversions apart themselves.
    [[noreturn]] void RaiseUnknownConversion() const { Korv::GenerateInternalError(owner); }

    // The value of a source coordinate in the new frame, on whichever axis it then lies.
    int ConvertXCoordinate(int x) const { return ReversesX() ? page.Right - x : x; }
    int ConvertYCoordinate(int y) const { return ReversesY() ? page.Bottom - y : y; }
    // The same for a coordinate across an object of this orientation in the source.
    int ConvertCrossCoordinate(TOrientation orientation, int position) const;

    // Its own inverse, so it also tells which objects of the source get a given orientation.
    TOrientation ConvertOrientation(TOrientation orientation) const
    {
        return SwapsAxes() ? Across(orientation) : orientation;
    }
    CSRect ConvertRectOrientation(const CSRect& rect) const;
    Korv::CPtr<Image::IRegion> ConvertRegion(const Image::IRegion& region) const;
    // Degrees, clockwise positive; the result lies within a turn of 0, on either side.
    double ConvertBarcodeAngle(double angle) const;

private:
    TOrientationConversion conversion;
    CSRect page;
    std::source_location owner;
};

} // namespace Pagora
