#include "Platform/Korv/LoadedModule.h"

#include "Platform/Korv/Modules.h"

#include <dlfcn.h>

namespace Korv {

CLoadedModule::CLoadedModule(std::string_view name)
{
    const std::string path = GetSharedFilePath({}, std::string("lib").append(name).append(".so"));
    library = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (library == nullptr)
        GenerateCheck(ERR_CANNOT_LOAD_MODULE, name, dlerror());

    // A module cannot make dlopen fail. One that has started registers itself under the address of its marker.
    if (!IsModuleRegistered(dlsym(library, "__KorvLibUsed"))) {
        dlclose(library);
        GenerateCheck(ERR_CANNOT_LOAD_MODULE, name, "it has failed to start");
    }
}

CLoadedModule::~CLoadedModule()
{
    dlclose(library);
}

} // namespace Korv
