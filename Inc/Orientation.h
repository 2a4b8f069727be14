#pragma once

namespace Pagora {

// The way a word, a line or a separator runs. Its length is measured along that way and its thickness across it.
enum class TOrientation { Horizontal, Vertical };

inline constexpr TOrientation BothOrientations[] = {TOrientation::Horizontal, TOrientation::Vertical};

constexpr TOrientation Across(TOrientation orientation)
{
    return orientation == TOrientation::Horizontal ? TOrientation::Vertical : TOrientation::Horizontal;
}

// One value for each orientation.
template<class T>
struct CByOrientation {
    T Horizontal{};
    T Vertical{};

    constexpr T& operator[](TOrientation which) { return which == TOrientation::Horizontal ? Horizontal : Vertical; }
    constexpr const T& operator[](TOrientation which) const
    {
        return which == TOrientation::Horizontal ? Horizontal : Vertical;
    }
};

} // namespace Pagora
