#pragma once

namespace Pagora {

// In pixels; none is negative.
struct CMargins {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    friend bool operator==(const CMargins&, const CMargins&) = default;
};

} // namespace Pagora
