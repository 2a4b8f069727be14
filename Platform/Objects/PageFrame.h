// The exact ways in which one page frame can lie to another.
#pragma once

#include "Platform/Korv/Rational.h"

namespace Pagora {

enum class TOrientationConversion {
    RotateClockwise,
    Rotate180,
    RotateCounterclockwise,
    MirrorLeftRight,
    MirrorTopBottom,
    Transpose,
    // The mirror about the other diagonal.
    AntiTranspose
};

constexpr bool IsAxesSwappingConversion(TOrientationConversion conversion)
{
    using enum TOrientationConversion;
    return conversion == RotateClockwise || conversion == RotateCounterclockwise || conversion == Transpose
        || conversion == AntiTranspose;
}

enum class TPageRotation { None, Clockwise, Counterclockwise, UpsideDown };

// In degrees, clockwise positive.
constexpr Korv::rational RotationToAngle(TPageRotation rotation)
{
    switch (rotation) {
    case TPageRotation::None:
        return 0;
    case TPageRotation::Clockwise:
        return 90;
    case TPageRotation::Counterclockwise:
        return -90;
    case TPageRotation::UpsideDown:
        return 180;
    }
    Korv::GenerateInternalError();
}

} // namespace Pagora
