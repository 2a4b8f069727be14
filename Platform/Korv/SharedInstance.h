#pragma once

#include "Platform/Korv/Factory.h"
#include "Platform/System/CriticalSection.h"

#include <condition_variable>

namespace Korv {

// Registers a class of which at most one instance exists at a time. Every creation gives the living instance; one
// that arrives while the instance is being destroyed waits for the end of that and then makes a new one.
template<class T>
class CSharedInstanceClassRegistrar {
public:
    explicit CSharedInstanceClassRegistrar(std::string_view name) : registrar(name, create) {}

private:
    struct CState {
        System::CCriticalSection Lock;
        std::condition_variable_any Forgotten;
        IObject* Instance = nullptr;
    };

    struct CForgetter {
        ~CForgetter()
        {
            const std::lock_guard guard(state().Lock);
            state().Instance = nullptr;
            state().Forgotten.notify_all();
        }
    };

    // The forgetter is the first base, so it runs after the destructor of T.
    class CInstanceControl final : CForgetter, public T {};

    CClassRegistrar<CInstanceControl> registrar;

    static CState& state()
    {
        static CState shared;
        return shared;
    }

    static CPtr<IObject> create()
    {
        CState& shared = state();
        std::unique_lock guard(shared.Lock);
        shared.Forgotten.wait(guard, [&] { return shared.Instance == nullptr || shared.Instance->TryAddRef(); });
        if (shared.Instance != nullptr) {
            CPtr<IObject> living = shared.Instance;
            living->Release();
            return living;
        }
        const CMemoryManagerSwitcher defaultMemory;
        CPtr<IObject> created = MakeObject<CInstanceControl>();
        shared.Instance = created;
        return created;
    }
};

} // namespace Korv
