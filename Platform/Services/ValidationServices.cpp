/*
 * Checks plain numbers against fixed bounds and keeps no state. Codes 0 to 14 pass as text
 * graphics types and 0 to 2 as processing modes; negative codes fail every check.
 */
#include "Platform/Services/ValidationServices.h"

#include "Platform/Korv/Factory.h"

namespace Tessary {

namespace {

class CValidationServices final : public IValidationServices {
public:
    bool IsInvertedSupported(int inverted) const override { return inverted == 0 || inverted == 1; }
    bool IsTextGraphicsTypeSupported(int code) const override { return code >= 0 && code < ScriptCount; }
    bool IsInfoProcessingModeSupported(int code) const override { return code >= 0 && code < ModeCount; }

private:
    static constexpr int ScriptCount = 15;
    static constexpr int ModeCount = 3;
};

const Korv::CClassRegistrar<CValidationServices> registrar(ValidationServicesName);

} // namespace

} // namespace Tessary
