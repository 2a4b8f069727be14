// What happens when the module is loaded and unloaded.
#include "ObjectsExtraction/Src/Api/ObjectsExtraction.h"
#include "ObjectsExtraction/Src/Api/ValidationServices.h"
#include "Platform/Korv/Modules.h"
#include "Platform/Korv/SharedInstance.h"

#include <optional>

// The module's one exported symbol. Its address is the handle by which the base library knows the module.
extern "C" const int __KorvLibUsed = 1;

namespace Pagora {

namespace {

constexpr int RequiredBaseVersion = 12014;
constexpr Korv::TModuleHandle ThisModule = &__KorvLibUsed;

// The ways into the module. The classes that are created by name only to be filled or loaded (regions, their
// collections, gradient and low-resolution images, the preprocessor of CJK symbols) are registered in their own
// folders.
struct CRegisteredClasses {
    Korv::CSharedInstanceClassRegistrar<CObjectsExtraction> ObjectsExtraction{ObjectsExtractionName};
    Korv::CClassRegistrar<CValidationServices> ValidationServices{ObjectsExtractionValidationServicesName};
};

// Built before every other static object of the module, and so destroyed after them.
struct CStaticPart {
    CStaticPart() { Korv::BeginStaticPart(); }
    ~CStaticPart() { Korv::EndStaticPart(); }
};

// Built after the static objects of the other folders, since this one is linked last. No exception may pass through the
// system's loader: a module that cannot start stays unregistered, which is how Korv::CLoadedModule can tell.
class CModule {
public:
    CModule()
    {
        try {
            Korv::AddNotUnloadingResourceModule(ThisModule);
            Korv::Assert(Korv::GetKorvBaseVersion() == RequiredBaseVersion);
            if (!Korv::HasStaticPartError()) {
                classes.emplace();
                Korv::RegisterModule(ThisModule, nullptr, nullptr);
            }
        } catch (const Korv::CException& error) {
            error.Warning();
        }
        Korv::EndStaticPart();
    }

    ~CModule()
    {
        Korv::BeginStaticPart();
        Korv::UnregisterModule(ThisModule);
        Korv::RemoveResourceModule(ThisModule);
    }

private:
    std::optional<CRegisteredClasses> classes;
};

[[gnu::init_priority(101)]] CStaticPart staticPart;
CModule thisModule;

} // namespace

} // namespace Pagora
