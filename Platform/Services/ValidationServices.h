#pragma once

#include "Platform/Korv/Object.h"

namespace Tessary {

inline constexpr std::string_view ValidationServicesName = "Tessary.ValidationServices";

// Tells which codes the engine supports. The codes are plain numbers, since they may come from stored data.
// -1, which stands for "unknown", is never supported.
class IValidationServices : public virtual Korv::IObject {
public:
    virtual bool IsInvertedSupported(int inverted) const = 0;
    virtual bool IsTextGraphicsTypeSupported(int textGraphicsType) const = 0;
    virtual bool IsInfoProcessingModeSupported(int infoProcessingMode) const = 0;
};

} // namespace Tessary
