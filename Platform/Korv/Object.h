// Reference-counted objects and the pointer that holds them.
#pragma once

#include "Platform/Korv/Errors.h"
#include "Platform/Korv/Memory.h"

#include <atomic>
#include <concepts>
#include <utility>

namespace Korv {

class CArchive;

// The virtual base of all interfaces. References may be taken and dropped on any thread.
class IObject : public CManaged {
public:
    virtual ~IObject();

    // Stores or loads the object. By default an internal error.
    virtual void Serialize(CArchive& archive);

    int RefCount() const { return refCount.load(); }
    void AddRef() const noexcept { refCount.fetch_add(1, std::memory_order_relaxed); }
    // Takes a reference unless the last one has already gone.
    bool TryAddRef() const noexcept;
    void Release() const noexcept;

protected:
    IObject() = default;
    // A copy is a new object, to which nothing refers yet.
    IObject(const IObject&) noexcept {}
    IObject& operator=(const IObject&) noexcept { return *this; }

private:
    mutable std::atomic<int> refCount = 0;
};

// The base of small, numerous objects that one thread uses at a time.
class CFastObject : public CManaged {
public:
    virtual ~CFastObject() = default;

    int RefCount() const { return refCount; }
    void AddRef() const noexcept { ++refCount; }
    void Release() const noexcept
    {
        if (--refCount == 0)
            destroy();
    }

protected:
    CFastObject() = default;
    CFastObject(const CFastObject&) noexcept {}
    CFastObject& operator=(const CFastObject&) noexcept { return *this; }

private:
    mutable int refCount = 0;

    void destroy() const noexcept;
};

// One reference to an IObject or a CFastObject, or null. It converts from and to a plain pointer, which borrows.
template<class T>
class CPtr {
public:
    CPtr() = default;
    CPtr(std::nullptr_t) noexcept {}
    CPtr(T* object) noexcept : object(object)
    {
        if (object != nullptr)
            object->AddRef();
    }
    CPtr(const CPtr& other) noexcept : CPtr(other.object) {}
    CPtr(CPtr&& other) noexcept : object(std::exchange(other.object, nullptr)) {}
    template<class U>
    requires std::convertible_to<U*, T*> CPtr(const CPtr<U>& other)
    noexcept : CPtr(other.Get()) {}
    ~CPtr()
    {
        if (object != nullptr)
            object->Release();
    }

    CPtr& operator=(CPtr other) noexcept
    {
        std::swap(object, other.object);
        return *this;
    }

    T* Get() const noexcept { return object; }
    operator T*() const noexcept { return object; }
    T& operator*() const { return NotNull(object); }
    T* operator->() const { return &NotNull(object); }

private:
    T* object = nullptr;
};

// A new object on the current memory manager.
template<class T, class... Args>
CPtr<T> MakeObject(Args&&... args)
{
    return new T(std::forward<Args>(args)...);
}

// The object as a T; null or another type is an internal error.
template<class T, class U>
T* CheckCast(U* object, std::source_location where = std::source_location::current())
{
    return &NotNull(dynamic_cast<T*>(object), where);
}

template<class T, class U>
CPtr<T> CheckCast(const CPtr<U>& object, std::source_location where = std::source_location::current())
{
    return CheckCast<T>(object.Get(), where);
}

} // namespace Korv

template<class T>
struct std::hash<Korv::CPtr<T>> {
    size_t operator()(const Korv::CPtr<T>& pointer) const noexcept { return reinterpret_cast<size_t>(pointer.Get()); }
};
