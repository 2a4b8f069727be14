/*
 * Supplies the memory managers and the thread-local state that chooses between them. CManaged
 * notes the manager in front of each object, so deletion finds it whichever manager is current by
 * then. The stack manager cuts up pages taken from a heap manager, and the block manager adds a
 * free list on top of a stack manager. The switchers and the task scope save the thread's values
 * and put them back, so they must end in reverse order on the same thread.
 */
#include "Platform/Korv/Memory.h"

#include "Platform/Korv/Errors.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <new>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/asan_interface.h>
#endif

namespace Korv {

namespace {

// The sanitizer can only watch blocks that are allocations of their own.
#ifdef __SANITIZE_ADDRESS__
constexpr bool IsSanitized = true;
#else
constexpr bool IsSanitized = false;
#endif

// Rounds up to a multiple of the alignment: where that is 16, 1 becomes 16, 16 stays and 17
// becomes 32.
constexpr size_t alignUp(size_t size)
{
    constexpr size_t Alignment = alignof(std::max_align_t);
    return (size + Alignment - 1) / Alignment * Alignment;
}

class CDefaultManager final : public IMemoryManager {
public:
    void* Alloc(size_t size) override { return ::operator new(size); }
    void Free(void* block) noexcept override { ::operator delete(block); }
};

// Null stands for the default manager.
[[gnu::tls_model("initial-exec")]] constinit thread_local IMemoryManager* currentManager = nullptr;
// The heap of the work in hand, which serves the block-allocated records while it is current.
[[gnu::tls_model("initial-exec")]] constinit thread_local IMemoryManager* ownHeap = nullptr;
[[gnu::tls_model("initial-exec")]] constinit thread_local bool isInTask = false;

// Must follow every change of ownHeap or isInTask, because block-allocated classes read only this
// flag before they skip OwnHeapForRecords.
void updateRecordRules()
{
    Details::hasRecordRules = ownHeap != nullptr || isInTask;
}

[[noreturn]] void reportEscapedBlock([[maybe_unused]] void* block)
{
    std::fputs("A heap is destroyed while one of its blocks is alive: an object has escaped its scope.\n", stderr);
#ifdef __SANITIZE_ADDRESS__
    __asan_describe_address(block);
#endif
    std::abort();
}

} // namespace

[[gnu::tls_model("initial-exec")]] constinit thread_local bool Details::hasRecordRules = false;

IMemoryManager& DefaultMemoryManager()
{
    // Never destroyed, because static objects of other libraries release theirs at exit.
    static IMemoryManager& manager = *new CDefaultManager;
    return manager;
}

IMemoryManager& CurrentMemoryManager()
{
    return currentManager != nullptr ? *currentManager : DefaultMemoryManager();
}

CMemoryManagerSwitcher::CMemoryManagerSwitcher(IMemoryManager* manager) :
    previous(std::exchange(currentManager, manager))
{}

CMemoryManagerSwitcher::~CMemoryManagerSwitcher()
{
    currentManager = previous;
}

COwnHeapSwitcher::COwnHeapSwitcher(IMemoryManager& heap) :
    CMemoryManagerSwitcher(heap), previousOwnHeap(std::exchange(ownHeap, &heap))
{
    updateRecordRules();
}

COwnHeapSwitcher::~COwnHeapSwitcher()
{
    ownHeap = previousOwnHeap;
    updateRecordRules();
}

// A heap that the thread made its own before the task is not the task's.
CWorkerTaskScope::CWorkerTaskScope() :
    wasInTask(std::exchange(isInTask, true)), outerOwnHeap(std::exchange(ownHeap, nullptr))
{
    updateRecordRules();
}

CWorkerTaskScope::~CWorkerTaskScope()
{
    isInTask = wasInTask;
    ownHeap = outerOwnHeap;
    updateRecordRules();
}

IMemoryManager* OwnHeapForRecords()
{
    // Another manager may have been switched in over the heap. Outside a task the record then
    // follows the ordinary rules; inside one the assertion below fails.
    if (ownHeap != nullptr && ownHeap == currentManager)
        return ownHeap;
    Assert(!isInTask);
    return nullptr;
}

void AssertPoolsMayChange()
{
    Assert(!isInTask);
}

void* CManaged::operator new(size_t size, IMemoryManager& manager)
{
    // The header is as large as the strictest fundamental alignment, so the object behind it stays
    // as aligned as the block.
    void* block = manager.Alloc(HeaderSize + size);
    *static_cast<IMemoryManager**>(block) = &manager;
    return static_cast<std::byte*>(block) + HeaderSize;
}

void CManaged::operator delete(void* object) noexcept
{
    if (object == nullptr)
        return;
    void* block = static_cast<std::byte*>(object) - HeaderSize;
    (*static_cast<IMemoryManager**>(block))->Free(block);
}

// The live blocks form a ring, through links that precede each of them.
struct CHeapManager::CHeap {
    // The alignment also rounds up the size of a link, so the block that starts right behind it is
    // aligned too.
    struct alignas(std::max_align_t) CLink {
        CLink* Prev;
        CLink* Next;
    };

    std::mutex Lock;
    // A sentinel that points to itself while the heap is empty, so linking and unlinking need no
    // checks for null.
    CLink Ring{&Ring, &Ring};
    size_t Count = 0;
};

CHeapManager::CHeapManager(TLiveBlocks liveBlocks) : liveBlocks(liveBlocks) {}

CHeapManager::~CHeapManager()
{
    Destroy();
}

void CHeapManager::Create()
{
    Assert(!IsCreated());
    heap = std::make_unique<CHeap>();
}

// No lock is taken, and the mutex goes with the heap, so no other thread may be using it by now.
void CHeapManager::Destroy() noexcept
{
    if (!IsCreated())
        return;
    // New blocks join at the end of the ring, so this reports the oldest living one; + 1 steps
    // over its link to the address that was handed out.
    if (IsSanitized && liveBlocks == TLiveBlocks::Forbidden && heap->Count > 0)
        reportEscapedBlock(heap->Ring.Next + 1);
    // The exchange reads the next link before the block that holds it is freed.
    for (CHeap::CLink* link = heap->Ring.Next; link != &heap->Ring;)
        ::operator delete(std::exchange(link, link->Next));
    heap.reset();
}

size_t CHeapManager::LiveBlockCount() const
{
    if (!IsCreated())
        return 0;
    const std::lock_guard guard(heap->Lock);
    return heap->Count;
}

void* CHeapManager::Alloc(size_t size)
{
    Assert(IsCreated());
    // Allocated before the lock is taken, so a failure leaves the ring and the count untouched.
    void* memory = ::operator new(sizeof(CHeap::CLink) + size);
    const std::lock_guard guard(heap->Lock);
    auto* link = new (memory) CHeap::CLink{heap->Ring.Prev, &heap->Ring};
    link->Prev->Next = link->Next->Prev = link;
    ++heap->Count;
    return link + 1;
}

void CHeapManager::Free(void* block) noexcept
{
    CHeap::CLink* link = static_cast<CHeap::CLink*>(block) - 1;
    {
        // The inner scope releases the lock before the memory is given back.
        const std::lock_guard guard(heap->Lock);
        link->Prev->Next = link->Next;
        link->Next->Prev = link->Prev;
        --heap->Count;
    }
    ::operator delete(link);
}

CStackManager::CStackManager(size_t pageSize) : pageSize(pageSize)
{
    pages.Create();
}

void* CStackManager::Alloc(size_t size)
{
    size = alignUp(size);
    // A request larger than a page gets a block of its own, and the page in use stays current.
    if (IsSanitized || size > pageSize)
        return pages.Alloc(size);
    // The rest of the old page is given up: with 96 bytes left of a 65536-byte page, a request for
    // 112 starts a new page and leaves 65424.
    if (size > unusedSize) {
        unused = static_cast<std::byte*>(pages.Alloc(pageSize));
        unusedSize = pageSize;
    }
    unusedSize -= size;
    return std::exchange(unused, unused + size);
}

void CStackManager::Free(void* block) noexcept
{
    // Elsewhere a block may be a piece of a page, which cannot be freed alone, so it waits for the
    // destructor.
    if (IsSanitized)
        pages.Free(block);
}

// Where the alignment is 16, blocks of 40 bytes take 48 each, so a page has 49152 bytes. The
// minimum of 1 keeps a block from being empty, and rounding makes it large enough for the free
// list's pointer.
CBlockManager::CBlockManager(size_t blockSize) :
    blockSize(blockSize), pages(alignUp(std::max<size_t>(blockSize, 1)) * BlocksPerPage)
{}

void* CBlockManager::Alloc(size_t size)
{
    // A smaller request still gets a full block, so any freed block can serve any later request.
    Assert(size <= blockSize);
    if (firstFree == nullptr)
        return pages.Alloc(std::max<size_t>(blockSize, 1));
    // A free block holds the address of the next free one in its first bytes, so the last block
    // freed is the first reused.
    return std::exchange(firstFree, *static_cast<void**>(firstFree));
}

void CBlockManager::Free(void* block) noexcept
{
    // The free list stays empty here, so that each block is really released and the sanitizer can
    // notice later use.
    if (IsSanitized)
        pages.Free(block);
    else
        *static_cast<void**>(block) = std::exchange(firstFree, block);
}

} // namespace Korv
