#pragma once

#include "ObjectsExtraction/Inc/Errors.h"
#include "ObjectsExtraction/Src/Model/CallFrame.h"

namespace Pagora {

// The frame of an interface method that checks its arguments.
class CApiCall : CApiCallFrame {
public:
    CApiCall(std::string_view interfaceName, std::string_view methodName) :
        interfaceName(interfaceName), methodName(methodName)
    {}

    // Reports a bad parameter unless the condition holds. Hosts rely on the numbers, which are not always positions.
    void Require(bool isSound, int parameterNumber) const
    {
        if (!isSound) {
            Korv::GenerateCheck(
                ERR_PG__OBJECTS_EXTRACTION__BAD_PARAM_CALL, interfaceName, methodName, std::to_string(parameterNumber));
        }
    }

private:
    std::string_view interfaceName;
    std::string_view methodName;
};

} // namespace Pagora
