#pragma once

#include "Inc/SRect.h"

namespace Pagora {

// How long and thin a black separator must be, in pixels.
struct CBlackSeparatorLimits {
    int MinLength = 0;
    int MaxThickness = 0;
    // Of length to thickness.
    Korv::rational MinRatio;

    bool Admit(const CSRect& rect, TOrientation orientation) const
    {
        const int length = rect.Length(orientation);
        const int thickness = rect.Thickness(orientation);
        return length >= MinLength && thickness <= MaxThickness
            && length * MinRatio.Denominator() >= MinRatio.Numerator() * thickness;
    }
};

} // namespace Pagora
