#pragma once

#include "Platform/Objects/Quality.h"

namespace Pagora {

// How surely at least one of two independent statements holds.
constexpr CQuality UniteQualities(CQuality a, CQuality b)
{
    return CQuality(a + b - MultiplyQualities(a, b));
}

} // namespace Pagora
