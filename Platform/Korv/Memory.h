// Memory managers decide how long objects may live. Each thread has a current manager, from which the classes derived
// from CManaged take their memory; a block always goes back to the manager that made it.
#pragma once

#include "Platform/Korv/Errors.h"

#include <cstddef>
#include <memory>
#include <utility>

namespace Korv {

class IMemoryManager {
public:
    virtual ~IMemoryManager() = default;

    // The block is aligned for any fundamental type.
    virtual void* Alloc(size_t size) = 0;
    virtual void Free(void* block) noexcept = 0;

protected:
    IMemoryManager() = default;
    IMemoryManager(const IMemoryManager&) = delete;
    IMemoryManager& operator=(const IMemoryManager&) = delete;
};

// The ordinary heap: thread-safe, and there for the life of the process.
IMemoryManager& DefaultMemoryManager();
IMemoryManager& CurrentMemoryManager();

// Makes a manager current on this thread for its own lifetime. Null selects the default one.
class CMemoryManagerSwitcher {
public:
    explicit CMemoryManagerSwitcher(IMemoryManager* manager = nullptr);
    explicit CMemoryManagerSwitcher(IMemoryManager& manager) : CMemoryManagerSwitcher(&manager) {}
    CMemoryManagerSwitcher(const CMemoryManagerSwitcher&) = delete;
    CMemoryManagerSwitcher& operator=(const CMemoryManagerSwitcher&) = delete;
    ~CMemoryManagerSwitcher();

private:
    IMemoryManager* previous;
};

// Makes a manager current on this thread for its own lifetime, as the heap of the work in hand: while it is the current
// manager, the records of the block-allocated classes come from it rather than from their pools. It is how a task makes
// records of its own, since the pools belong to the thread that installed them.
class COwnHeapSwitcher : public CMemoryManagerSwitcher {
public:
    explicit COwnHeapSwitcher(IMemoryManager& heap);
    ~COwnHeapSwitcher();

private:
    IMemoryManager* previousOwnHeap;
};

// Marks, for its lifetime, the run of a task: work that one thread hands to a worker, and runs itself when no worker
// has taken it. The class-wide pools are process-wide and unlocked, and belong to the thread that installed them, so a
// task keeps off them and makes its block-allocated records under a heap of its own (COwnHeapSwitcher). A record made
// otherwise, or a pool installed or bypassed, is an internal error on whichever thread runs the task, rather than a
// race with the thread that owns the pools.
class CWorkerTaskScope {
public:
    CWorkerTaskScope();
    CWorkerTaskScope(const CWorkerTaskScope&) = delete;
    CWorkerTaskScope& operator=(const CWorkerTaskScope&) = delete;
    ~CWorkerTaskScope();

private:
    bool wasInTask;
    IMemoryManager* outerOwnHeap;
};

namespace Details {
// Set while this thread has a heap of the work in hand or runs a task: only then may a record come from elsewhere than
// its class's slot. Every record asks, so the common answer costs one read of the thread's memory.
[[gnu::tls_model("initial-exec")]] extern constinit thread_local bool hasRecordRules;
} // namespace Details

// The heap of the work in hand while it is the current manager, else null. Null inside a task is an internal error.
IMemoryManager* OwnHeapForRecords();
// The class-wide pools change only outside tasks: inside one it is an internal error.
void AssertPoolsMayChange();

// Base of the classes whose instances are made on the current manager.
class CManaged {
public:
    static void* operator new(size_t size) { return operator new(size, CurrentMemoryManager()); }
    static void* operator new(size_t size, IMemoryManager& manager);
    static void operator delete(void* object) noexcept;
    static void operator delete(void* object, IMemoryManager&) noexcept { operator delete(object); }

    // Every instance is preceded by a note of its manager.
    static constexpr size_t HeaderSize = alignof(std::max_align_t);
};

// Whether blocks may still be in use when their heap is destroyed.
enum class TLiveBlocks {
    Allowed,
    // Such a block is an object that has escaped its scope: under AddressSanitizer it ends the process.
    Forbidden
};

// A private, thread-safe heap that exists between Create and Destroy. Destroying it frees every block still in it,
// without running destructors.
class CHeapManager : public IMemoryManager {
public:
    explicit CHeapManager(TLiveBlocks liveBlocks = TLiveBlocks::Allowed);
    ~CHeapManager() override;

    bool IsCreated() const { return heap != nullptr; }
    void Create();
    void Destroy() noexcept;
    size_t LiveBlockCount() const;

    void* Alloc(size_t size) override;
    void Free(void* block) noexcept override;

private:
    struct CHeap;
    TLiveBlocks liveBlocks;
    std::unique_ptr<CHeap> heap;
};

// Hands out consecutive pieces of large pages and takes nothing back until it is destroyed. For one thread.
class CStackManager : public IMemoryManager {
public:
    explicit CStackManager(size_t pageSize = 64 * 1024);

    void* Alloc(size_t size) override;
    void Free(void* block) noexcept override;

private:
    size_t pageSize;
    CHeapManager pages;
    std::byte* unused = nullptr;
    size_t unusedSize = 0;
};

// A pool of equal blocks, whose pages go when it is destroyed. For one thread at a time.
class CBlockManager : public IMemoryManager {
public:
    static constexpr size_t BlocksPerPage = 1024;

    explicit CBlockManager(size_t blockSize);

    size_t BlockSize() const { return blockSize; }
    void* Alloc(size_t size) override;
    void Free(void* block) noexcept override;

private:
    size_t blockSize;
    CStackManager pages;
    void* firstFree = nullptr;
};

template<class T>
class CBlockPool;

// Gives the class T, derived from Base through this one, a class-wide allocator slot: its instances come from the heap
// of the work in hand while that is current, else from the innermost living CBlockPool<T>, or from the current manager
// when there is none. A task never reads the slot, which the thread that owns it may change at any time. A record goes
// back to the manager that made it, so what a task makes returns to its own heap wherever it is released; the records
// of other threads, whose counts are plain, a task does not touch at all.
template<class T, class Base = CManaged>
class CBlockAllocated : public Base {
public:
    using Base::Base;

    static void* operator new(size_t size)
    {
        if (Details::hasRecordRules) [[unlikely]] {
            if (IMemoryManager* ownHeap = OwnHeapForRecords(); ownHeap != nullptr)
                return CManaged::operator new(size, *ownHeap);
        }
        return CManaged::operator new(size, pool != nullptr && size == sizeof(T) ? *pool : CurrentMemoryManager());
    }
    static void operator delete(void* object) noexcept { CManaged::operator delete(object); }

private:
    friend class CBlockPool<T>;
    static inline IMemoryManager* pool = nullptr;
};

// Fills the allocator slot of T while it lives. The slot is process-wide and unlocked, so pools are made outside tasks;
// pools of one class end in the reverse order of their creation, after the instances made from them.
template<class T>
class CBlockPool {
public:
    CBlockPool()
    {
        AssertPoolsMayChange();
        displaced = std::exchange(T::pool, &blocks);
    }
    ~CBlockPool() { T::pool = displaced; }

    // While it lives, instances of T come from where they came before the pool: a short-lived pool copies out so the
    // few of its records that are to outlive it. The pool must be the innermost one.
    class CBypass {
    public:
        // Checked before the slot changes, so that a refused bypass leaves the slot as it found it.
        explicit CBypass(const CBlockPool& pool)
        {
            AssertPoolsMayChange();
            bypassed = T::pool;
            Assert(bypassed == &pool.blocks);
            T::pool = pool.displaced;
        }
        CBypass(const CBypass&) = delete;
        CBypass& operator=(const CBypass&) = delete;
        ~CBypass() { T::pool = bypassed; }

    private:
        IMemoryManager* bypassed = nullptr;
    };

private:
    CBlockManager blocks{CManaged::HeaderSize + sizeof(T)};
    IMemoryManager* displaced = nullptr;
};

} // namespace Korv
