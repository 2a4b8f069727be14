/*
 * Runs one heap for all open scopes: the first to open creates it and the last to close destroys
 * it. Each scope remembers the caller's manager that it found and puts it back at its end.
 */
#include "ObjectsExtraction/Src/Model/CallFrame.h"

#include "ObjectsExtraction/Src/Model/Pools.h"

namespace Pagora {

namespace {

Korv::CHeapManager perCallHeap(Korv::TLiveBlocks::Forbidden);
int openScopeCount = 0;
Korv::IMemoryManager* caller = nullptr;

} // namespace

Korv::IMemoryManager& PerCallHeap()
{
    return perCallHeap;
}

Korv::IMemoryManager& CallerMemoryManager()
{
    return Korv::NotNull(caller);
}

CApiCallMemoryScope::CApiCallMemoryScope() : outerCaller(caller), nodePools(std::make_unique<CListNodePools>())
{
    if (openScopeCount == 0)
        perCallHeap.Create();
    ++openScopeCount;
    // A call that the module makes to itself has the same caller.
    if (&Korv::CurrentMemoryManager() != &perCallHeap)
        caller = &Korv::CurrentMemoryManager();
}

CApiCallMemoryScope::~CApiCallMemoryScope()
{
    // The node pools are released while the heap of the call still exists.
    nodePools.reset();
    caller = outerCaller;
    if (--openScopeCount == 0)
        perCallHeap.Destroy();
}

} // namespace Pagora
