/*
 * Keeps one map from class names to creation functions and types, guarded by a mutex that each
 * public operation takes for itself. Lookup by name uses the order of the map, while lookup by
 * type scans it.
 */
#include "Platform/Korv/Factory.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace Korv {

namespace {

struct CRegisteredClass {
    TCreateObjectFunction Create;
    const std::type_info* Type;
};

struct CRegistry {
    std::mutex Lock;
    // The transparent comparator lets a string_view be looked up without building a string.
    std::map<std::string, CRegisteredClass, std::less<>> Classes;

    // Takes no lock, so the caller must hold it. The descriptors are compared by value, since one
    // type may have several across shared libraries.
    auto FindType(const std::type_info& type)
    {
        return std::find_if(
            Classes.begin(), Classes.end(), [&](const auto& entry) { return *entry.second.Type == type; });
    }
};

CRegistry& registry()
{
    // Made on first use, so a static registrar in another source file may run before the statics
    // of this one.
    static CRegistry instance;
    return instance;
}

TCreateObjectFunction findFunction(std::string_view name)
{
    const std::lock_guard guard(registry().Lock);
    const auto found = registry().Classes.find(name);
    return found != registry().Classes.end() ? found->second.Create : nullptr;
}

} // namespace

void RegisterCreateObjectFunction(TCreateObjectFunction create, const std::type_info& type, std::string_view name)
{
    const std::lock_guard guard(registry().Lock);
    Assert(create != nullptr && !name.empty());
    Assert(!registry().Classes.contains(name) && registry().FindType(type) == registry().Classes.end());
    registry().Classes.emplace(name, CRegisteredClass{create, &type});
}

void UnregisterCreateObjectFunction(const std::type_info& type) noexcept
{
    const std::lock_guard guard(registry().Lock);
    // A type that was never registered is passed over, since a noexcept function has no way to
    // report it.
    if (const auto found = registry().FindType(type); found != registry().Classes.end())
        registry().Classes.erase(found);
}

bool IsRegisteredClassName(std::string_view name)
{
    return findFunction(name) != nullptr;
}

std::string GetRegisteredName(const IObject& object)
{
    const std::lock_guard guard(registry().Lock);
    const auto found = registry().FindType(typeid(object));
    Assert(found != registry().Classes.end());
    return found->first;
}

CPtr<IObject> CreateObject(std::string_view name)
{
    // Outside the lock, since a constructor may create other objects by name.
    return NotNull(findFunction(name))();
}

} // namespace Korv
