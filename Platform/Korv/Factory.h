// The process-wide object factory: libraries register classes under names, and anyone creates them by name.
#pragma once

#include "Platform/Korv/Object.h"

#include <string>
#include <string_view>
#include <typeinfo>

namespace Korv {

using TCreateObjectFunction = CPtr<IObject> (*)();

// A name or a type that is already registered is an internal error.
void RegisterCreateObjectFunction(TCreateObjectFunction create, const std::type_info& type, std::string_view name);
void UnregisterCreateObjectFunction(const std::type_info& type) noexcept;

bool IsRegisteredClassName(std::string_view name);
// The name of the object's class; an unregistered class is an internal error.
std::string GetRegisteredName(const IObject& object);

// An instance of the named class. An unknown name, or a class that is not a T, is an internal error.
CPtr<IObject> CreateObject(std::string_view name);

template<class T>
CPtr<T> CreateObject(std::string_view name, std::source_location where = std::source_location::current())
{
    return CheckCast<T>(CreateObject(name), where);
}

// Keeps T registered while it lives. Each creation gives a new object on the current memory manager.
template<class T>
class CClassRegistrar {
public:
    explicit CClassRegistrar(std::string_view name, TCreateObjectFunction create = createNew)
    {
        RegisterCreateObjectFunction(create, typeid(T), name);
    }
    CClassRegistrar(const CClassRegistrar&) = delete;
    CClassRegistrar& operator=(const CClassRegistrar&) = delete;
    ~CClassRegistrar() { UnregisterCreateObjectFunction(typeid(T)); }

private:
    static CPtr<IObject> createNew() { return MakeObject<T>(); }
};

} // namespace Korv
