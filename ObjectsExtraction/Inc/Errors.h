#pragma once

#include "Platform/Korv/Errors.h"

namespace Pagora {

// A method has refused an argument, before doing any work. The parameters are the interface, the method and the
// number that the method's description gives for the fault; that number is not always the argument's position.
inline constexpr Korv::CError ERR_PG__OBJECTS_EXTRACTION__BAD_PARAM_CALL{
    "ERR_PG__OBJECTS_EXTRACTION__BAD_PARAM_CALL", "%0::%1 was called with bad parameter %2."};

} // namespace Pagora
