// The colour of a born-digital drawing, and when two colours look alike.
#pragma once

#include "Platform/Objects/XPageContent.h"

#include <cstdlib>

namespace Pagora {

// A host's colour by its channels. The default is the undefined colour, which looks white.
struct CXVectorColor {
    // The host's value, as in CXColor.
    uint32_t Id = CXColor::None;

    // The colour of the channels, each from 0 to 255.
    static constexpr CXVectorColor FromChannels(int red, int green, int blue)
    {
        return {static_cast<uint32_t>(red) | static_cast<uint32_t>(green) << 8 | static_cast<uint32_t>(blue) << 16};
    }

    constexpr bool IsDefined() const { return Id != CXColor::None; }
    constexpr int Red() const { return static_cast<uint8_t>(Id); }
    constexpr int Green() const { return static_cast<uint8_t>(Id >> 8); }
    constexpr int Blue() const { return static_cast<uint8_t>(Id >> 16); }
    // From 0 for white to 255 for black, by the luma weights of ITU-R BT.601 in 15-bit fixed point.
    constexpr int Darkness() const { return 255 - ((9798 * Red() + 19235 * Green() + 3735 * Blue() + 16384) >> 15); }
    constexpr bool IsLight() const { return Darkness() < 127; }
};

// Channels closer than this are indistinguishable on paper.
constexpr int MaxSameColorChannelDifference = 7;

// Whether the eye would take them for the same colour. A missing or transparent colour is like no other one.
constexpr bool CompareXColors(CXVectorColor a, CXVectorColor b)
{
    if (a.Id == b.Id)
        return true;
    if (a.Id == CXColor::None || a.Id == CXColor::Transparent || b.Id == CXColor::None || b.Id == CXColor::Transparent)
        return false;
    const auto isClose = [](int x, int y) { return std::abs(x - y) <= MaxSameColorChannelDifference; };
    return isClose(a.Red(), b.Red()) && isClose(a.Green(), b.Green()) && isClose(a.Blue(), b.Blue());
}

} // namespace Pagora
