// The frame in which every method of the module's interfaces runs. It decides where objects live:
//
//     const CApiCallFrame frame;                  // work in progress: the heap of the call, gone on return
//     CWordFragmentsList words = buildWords();
//     const CResultHeapSwitcher resultHeap;       // what the host gets: the entry object's heap
//     return CWordFragments::CreateFromList(words);
//
// The state is process-wide and unlocked, since one host thread at a time is inside the module. Workers open no frame.
#pragma once

#include "Platform/Korv/Memory.h"

namespace Pagora {

class CListNodePools;

// Exists while a scope is open.
Korv::IMemoryManager& PerCallHeap();
// The manager that was current when the host entered the module. Outside a scope it is an internal error.
Korv::IMemoryManager& CallerMemoryManager();
// Exists while the entry object lives.
Korv::IMemoryManager& ResultHeap();

// Keeps the heap of the call in being, records the caller's manager, and gives list nodes pools of their own. Scopes
// nest and share the heap; a node must be deleted before the scope in which it was made closes.
class CApiCallMemoryScope {
public:
    CApiCallMemoryScope();
    CApiCallMemoryScope(const CApiCallMemoryScope&) = delete;
    CApiCallMemoryScope& operator=(const CApiCallMemoryScope&) = delete;
    ~CApiCallMemoryScope();

private:
    Korv::IMemoryManager* outerCaller;
    std::unique_ptr<CListNodePools> nodePools;
};

// A scope with its heap made current: the first thing that an interface method opens.
class CApiCallFrame {
private:
    CApiCallMemoryScope scope;
    Korv::CMemoryManagerSwitcher switcher{PerCallHeap()};
};

// For results, and everything that they keep.
class CResultHeapSwitcher : Korv::CMemoryManagerSwitcher {
public:
    CResultHeapSwitcher() : CMemoryManagerSwitcher(ResultHeap()) {}
};

// For what the host may keep beyond the entry object, such as parameters and images.
class CCallerMemorySwitcher : Korv::CMemoryManagerSwitcher {
public:
    CCallerMemorySwitcher() : CMemoryManagerSwitcher(CallerMemoryManager()) {}
};

// A private heap for one piece of a worker's work, on which the work makes its page objects and list nodes too: a
// worker never takes them from the pools of the thread that waits for it. Nothing that is made on it may outlive it.
class CTemporaryHeapSwitcher {
private:
    class CTempHeapManager : public Korv::CHeapManager {
    public:
        CTempHeapManager() : CHeapManager(Korv::TLiveBlocks::Forbidden) { Create(); }
    };

    CTempHeapManager heap;
    Korv::COwnHeapSwitcher switcher{heap};
};

} // namespace Pagora
