// The memory that outlives calls but not the entry object.
#pragma once

#include "ObjectsExtraction/Src/Model/CallFrame.h"

namespace Pagora {

class CPageObjectPools;

// While it lives, the result heap exists and page objects come from pools. Its end takes with it all that is still in
// them. There is one at a time; a second is an internal error.
class CModuleMemory {
public:
    CModuleMemory();
    CModuleMemory(const CModuleMemory&) = delete;
    CModuleMemory& operator=(const CModuleMemory&) = delete;
    ~CModuleMemory();

private:
    std::unique_ptr<CPageObjectPools> objectPools;
};

// Empties every CModuleCache. It happens whenever a session or the entry object ends.
void DestroyModuleCaches() noexcept;

class CModuleCacheBase {
protected:
    constexpr CModuleCacheBase() = default;
    CModuleCacheBase(const CModuleCacheBase&) = delete;
    ~CModuleCacheBase() = default;

    void markFilled();

private:
    friend void DestroyModuleCaches() noexcept;
    CModuleCacheBase* nextFilled = nullptr;

    virtual void destroy() noexcept = 0;
};

// A static variable that holds what is worth keeping from call to call. The T is made on first use, with the result
// heap current, and must refer to nothing on the heap of a call.
template<class T>
class CModuleCache final : CModuleCacheBase {
public:
    T& Get()
    {
        if (content == nullptr) {
            const CResultHeapSwitcher resultHeap;
            content = std::make_unique<T>();
            markFilled();
        }
        return *content;
    }

private:
    std::unique_ptr<T> content;

    void destroy() noexcept override { content.reset(); }
};

} // namespace Pagora
