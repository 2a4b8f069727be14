#pragma once

#include "Platform/Korv/EnumNames.h"

namespace Pagora {

// A switch that either leaves a value alone or forces it.
enum class TTriState { Default, True, False };

inline Korv::CNamedValues NamesOf(TTriState)
{
    using enum TTriState;
    static constexpr Korv::CNamedValue Names[] = {{Default, "Default"}, {True, "True"}, {False, "False"}};
    return Names;
}

} // namespace Pagora
