/*
 * Owns the result heap and a chain of the filled caches, both of which end with the CModuleMemory.
 */
#include "ObjectsExtraction/Src/Model/ModuleMemory.h"

#include "ObjectsExtraction/Src/Model/Pools.h"
#include "Platform/Objects/UniqueIdGenerator.h"

namespace Pagora {

namespace {

Korv::CHeapManager resultHeap;
CModuleCacheBase* firstFilledCache = nullptr;

} // namespace

Korv::IMemoryManager& ResultHeap()
{
    return resultHeap;
}

CModuleMemory::CModuleMemory() : objectPools(std::make_unique<CPageObjectPools>())
{
    resultHeap.Create();
    CUniqueIdGenerator::ResetAll();
}

CModuleMemory::~CModuleMemory()
{
    // Cached content is made with the result heap current, so it must go before the heap does.
    DestroyModuleCaches();
    resultHeap.Destroy();
}

void CModuleCacheBase::markFilled()
{
    nextFilled = std::exchange(firstFilledCache, this);
}

void DestroyModuleCaches() noexcept
{
    // Each cache is unlinked before it is emptied, and can be filled and linked again later.
    while (firstFilledCache != nullptr)
        std::exchange(firstFilledCache, firstFilledCache->nextFilled)->destroy();
}

} // namespace Pagora
