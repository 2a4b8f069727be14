// Named options that the host sets for the task at hand. A host that has them registers a class under one of the two
// names below; otherwise they are read from the settings section "Tq\TaskOptions".
#pragma once

#include "Platform/Korv/Object.h"
#include "Platform/Korv/Unicode.h"

namespace Tq {

inline constexpr std::string_view TaskOptionsHostName = "Tq.TaskOptionsHost";
// Deprecated, and consulted only when the other name is not registered.
inline constexpr std::string_view TaskProcessorHostName = "Tq.TaskProcessorHost";

class ITaskOptions : public virtual Korv::IObject {
public:
    // Empty when the option has no value.
    virtual Korv::CUnicodeString GetOption(std::string_view name) const = 0;
};

class ITaskOptionsHost : public virtual Korv::IObject {
public:
    virtual Korv::CPtr<ITaskOptions> GetTaskOptions() = 0;
};

} // namespace Tq
