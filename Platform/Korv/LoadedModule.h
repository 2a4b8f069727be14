#pragma once

#include "Platform/Korv/Errors.h"

namespace Korv {

inline constexpr CError ERR_CANNOT_LOAD_MODULE{"ERR_CANNOT_LOAD_MODULE", "The module '%0' cannot be loaded: %1."};

// Keeps a module loaded, and with it the names that it registers. Every object of the module must be released before
// the last CLoadedModule of it is destroyed.
class CLoadedModule {
public:
    // Loads lib<name>.so from the folder of the platform's libraries. A module that is missing, or that fails to
    // start, raises ERR_CANNOT_LOAD_MODULE.
    explicit CLoadedModule(std::string_view name);
    CLoadedModule(const CLoadedModule&) = delete;
    CLoadedModule& operator=(const CLoadedModule&) = delete;
    ~CLoadedModule();

private:
    void* library;
};

} // namespace Korv
