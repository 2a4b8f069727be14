// Memory managers decide how long objects may live. Each thread has a current manager, from which the classes derived
// from CManaged take their memory; a block always goes back to the manager that made it.
#pragma once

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

// What a pool of blocks does with a page whose blocks have all come back.
enum class TEmptyPages {
    // It stays for the next blocks: the pool of a short task, whose pages all go with it.
    Kept,
    // It goes back to the heap, but for one that is kept for the next blocks: a pool that outlives many tasks, whose
    // objects may come in tens of thousands and then go, should not keep their room for the rest of its life.
    Released
};

// A pool of equal blocks, in pages of BlocksPerPage, that go when it is destroyed. For one thread at a time.
class CBlockManager : public IMemoryManager {
public:
    static constexpr size_t BlocksPerPage = 1024;

    explicit CBlockManager(size_t blockSize, TEmptyPages emptyPages = TEmptyPages::Kept);
    CBlockManager(const CBlockManager&) = delete;
    CBlockManager& operator=(const CBlockManager&) = delete;
    ~CBlockManager() override;

    size_t BlockSize() const { return blockSize; }
    void* Alloc(size_t size) override;
    void Free(void* block) noexcept override;

private:
    struct CPage;

    size_t blockSize;
    TEmptyPages emptyPages;
    // The room between blocks.
    size_t blockStride;

    // Kept pages, and the blocks that have come back to them. Under AddressSanitizer every block is an allocation of
    // its own, whatever happens to empty pages.
    CStackManager keptPages;
    void* firstFree = nullptr;

    // Released pages: each is a power of two of bytes, to which it is aligned, so that a block finds its page from
    // its address. Pages with free blocks, the first of which serves; and full ones. Both lists are linked through
    // the pages' headers.
    size_t pageBytes;
    CPage* openPages = nullptr;
    CPage* fullPages = nullptr;
    // An empty page kept back, so that a count of blocks that swings about a page's worth does not take and give back
    // a page each time.
    CPage* sparePage = nullptr;

    CPage& pageOf(void* block) const;
    CPage& takePage();
    void releasePage(CPage& page) noexcept;
};

template<class T>
class CBlockPool;

// Gives the class T, derived from Base through this one, a class-wide allocator slot: its instances come from the
// innermost living CBlockPool<T>, or from the current manager when there is none.
template<class T, class Base = CManaged>
class CBlockAllocated : public Base {
public:
    using Base::Base;

    static void* operator new(size_t size)
    {
        return CManaged::operator new(size, pool != nullptr && size == sizeof(T) ? *pool : CurrentMemoryManager());
    }
    static void operator delete(void* object) noexcept { CManaged::operator delete(object); }

private:
    friend class CBlockPool<T>;
    static inline IMemoryManager* pool = nullptr;
};

// Fills the allocator slot of T while it lives. The slot is process-wide and unlocked; pools of one class end in the
// reverse order of their creation, after the instances made from them.
template<class T>
class CBlockPool {
public:
    explicit CBlockPool(TEmptyPages emptyPages = TEmptyPages::Kept) :
        blocks(CManaged::HeaderSize + sizeof(T), emptyPages), displaced(std::exchange(T::pool, &blocks))
    {}
    ~CBlockPool() { T::pool = displaced; }

private:
    CBlockManager blocks;
    IMemoryManager* displaced;
};

} // namespace Korv
