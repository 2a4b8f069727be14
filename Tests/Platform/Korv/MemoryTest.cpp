#include "Platform/Korv/Object.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <thread>

namespace Korv {
namespace {

struct CThing : virtual IObject {};
struct CPooled : CBlockAllocated<CPooled, CFastObject> {};

TEST(Memory, AnObjectGoesBackToTheManagerThatMadeIt)
{
    CHeapManager first, second;
    first.Create();
    second.Create();
    const CMemoryManagerSwitcher onFirst(first);
    CPtr<CThing> thing = MakeObject<CThing>();
    EXPECT_EQ(first.LiveBlockCount(), 1u);

    const CMemoryManagerSwitcher onSecond(second);
    thing = nullptr;
    EXPECT_EQ(first.LiveBlockCount(), 0u);
    EXPECT_EQ(second.LiveBlockCount(), 0u);
    EXPECT_THROW(thing->RefCount(), CInternalError);
}

TEST(Memory, AnObjectReleasedOnAnotherThreadGoesBackToItsHeap)
{
    CHeapManager heap;
    heap.Create();
    CPtr<CThing> thing;
    CPtr<CPooled> pooled;
    {
        const CMemoryManagerSwitcher onHeap(heap);
        thing = MakeObject<CThing>();
        pooled = MakeObject<CPooled>();
    }
    EXPECT_EQ(heap.LiveBlockCount(), 2u);
    std::thread([&] {
        CStackManager elsewhere;
        const CMemoryManagerSwitcher onStack(elsewhere);
        thing = nullptr;
        pooled = nullptr;
    }).join();
    EXPECT_EQ(heap.LiveBlockCount(), 0u);
}

// Under the leak checker a block that is not freed fails this test.
TEST(Memory, ADestroyedHeapFreesWhatIsLeftInIt)
{
    CHeapManager heap;
    heap.Create();
    for (const size_t size : {1, 100, 1 << 20})
        heap.Alloc(size);
    EXPECT_EQ(heap.LiveBlockCount(), 3u);
    heap.Destroy();
    EXPECT_FALSE(heap.IsCreated());
    heap.Create();
    EXPECT_EQ(heap.LiveBlockCount(), 0u);

    CStackManager stack(64);
    for (const size_t size : {8, 40, 40, 200})
        EXPECT_NE(stack.Alloc(size), nullptr);
}

TEST(Memory, TheCurrentManagerBelongsToOneThreadAndOneScope)
{
    CStackManager stack;
    {
        const CMemoryManagerSwitcher onStack(stack);
        std::thread([] { EXPECT_EQ(&CurrentMemoryManager(), &DefaultMemoryManager()); }).join();
        {
            const CMemoryManagerSwitcher onDefault;
            EXPECT_EQ(&CurrentMemoryManager(), &DefaultMemoryManager());
        }
        EXPECT_EQ(&CurrentMemoryManager(), &stack);
    }
    EXPECT_EQ(&CurrentMemoryManager(), &DefaultMemoryManager());
}

TEST(Memory, APoolServesItsClassWhileItLives)
{
    CHeapManager heap;
    heap.Create();
    const CMemoryManagerSwitcher onHeap(heap);
    {
        const CBlockPool<CPooled> pool;
        std::set<CPtr<CPooled>> objects;
        for (size_t i = 0; i <= CBlockManager::BlocksPerPage; ++i)
            objects.insert(MakeObject<CPooled>());
        EXPECT_EQ(objects.size(), CBlockManager::BlocksPerPage + 1);
        EXPECT_EQ(heap.LiveBlockCount(), 0u);
    }
    const CPtr<CPooled> unpooled = MakeObject<CPooled>();
    EXPECT_EQ(heap.LiveBlockCount(), 1u);
}

// What a short-lived pool copies out through a bypass comes from the pool that it displaced, and outlives it: under
// AddressSanitizer a survivor left in the short-lived pool is reported when it is read. Only the innermost pool may
// be bypassed, and a refused bypass leaves the class on that pool rather than on the current manager.
TEST(Memory, APoolsBypassServesThePoolItDisplaced)
{
    struct CValue : CBlockAllocated<CValue, CFastObject> {
        int Value = 0;
    };
    CHeapManager heap;
    heap.Create();
    const CMemoryManagerSwitcher onHeap(heap);
    const CBlockPool<CValue> outer;
    CPtr<CValue> survivor;
    {
        const CBlockPool<CValue> inner;
        const CPtr<CValue> shortLived = MakeObject<CValue>();
        EXPECT_THROW(CBlockPool<CValue>::CBypass{outer}, CInternalError);
        const CPtr<CValue> stillInner = MakeObject<CValue>();
        EXPECT_EQ(heap.LiveBlockCount(), 0u);
        {
            const CBlockPool<CValue>::CBypass toOuter(inner);
            survivor = MakeObject<CValue>();
            survivor->Value = shortLived->Value + 1;
        }
    }
    EXPECT_EQ(survivor->Value, 1);
    EXPECT_EQ(heap.LiveBlockCount(), 0u);
}

// A task may run on any thread, so it keeps off the pools, which belong to the thread that installed them: it makes its
// records under a heap of its own, and fails wherever it has none, on a worker or on the thread that waits for it. A
// heap of the work in hand serves the records only while it is the current manager.
TEST(Memory, ATaskMakesItsRecordsUnderAHeapOfItsOwn)
{
    CHeapManager callersHeap, ownHeap;
    callersHeap.Create();
    ownHeap.Create();
    const CMemoryManagerSwitcher onCallersHeap(callersHeap);
    const CBlockPool<CPooled> pool;
    const auto runAsTask = [&] {
        const CWorkerTaskScope task;
        EXPECT_THROW(MakeObject<CPooled>(), CInternalError);
        EXPECT_THROW(CBlockPool<CPooled>(), CInternalError);
        EXPECT_THROW(CBlockPool<CPooled>::CBypass{pool}, CInternalError);
        const COwnHeapSwitcher onOwnHeap(ownHeap);
        const CPtr<CPooled> record = MakeObject<CPooled>();
        EXPECT_EQ(ownHeap.LiveBlockCount(), 1u);
        const CMemoryManagerSwitcher onDefault;
        EXPECT_THROW(MakeObject<CPooled>(), CInternalError);
    };
    std::thread(runAsTask).join();
    runAsTask();
    EXPECT_EQ(ownHeap.LiveBlockCount(), 0u);

    // Outside tasks the pool serves the class again, but for what is made while a heap of the work is current; a heap
    // made so before a task began is not the task's.
    CPtr<CPooled> pooled = MakeObject<CPooled>();
    {
        const COwnHeapSwitcher onOwnHeap(ownHeap);
        const CPtr<CPooled> record = MakeObject<CPooled>();
        {
            const CWorkerTaskScope task;
            EXPECT_THROW(MakeObject<CPooled>(), CInternalError);
        }
        const CMemoryManagerSwitcher onCallersHeapAgain(callersHeap);
        pooled = MakeObject<CPooled>();
        EXPECT_EQ(ownHeap.LiveBlockCount(), 1u);
    }
    EXPECT_EQ(callersHeap.LiveBlockCount(), 0u);
}

// Blocks come and go across pages, so that freed blocks of several pages are handed out again while others stay;
// every live block must keep what was written into it, and no block may be handed out twice.
TEST(Memory, APoolKeepsItsLiveBlocksWhileOthersComeAndGo)
{
    CBlockManager blocks(40);
    std::vector<std::pair<int*, int>> live;
    int next = 0;
    const auto take = [&](size_t count) {
        for (size_t i = 0; i < count; ++i) {
            auto* block = static_cast<int*>(blocks.Alloc(40));
            std::fill_n(block, 10, next);
            live.emplace_back(block, next++);
        }
    };
    const auto give = [&](auto keep) {
        std::erase_if(live, [&](const std::pair<int*, int>& entry) {
            if (keep(entry.second))
                return false;
            blocks.Free(entry.first);
            return true;
        });
    };
    constexpr int Page = CBlockManager::BlocksPerPage;
    take(3 * Page + 10);
    // The whole second page, then every other block of the rest.
    give([&](int value) { return value < Page || value >= 2 * Page; });
    give([](int value) { return value % 2 == 0; });
    take(2 * Page);
    give([](int value) { return value % 3 != 0; });
    take(Page / 2);

    std::set<int*> addresses;
    for (const auto& [block, value] : live) {
        EXPECT_TRUE(addresses.insert(block).second);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % alignof(std::max_align_t), 0u);
        EXPECT_TRUE(std::all_of(block, block + 10, [&](int word) { return word == value; }));
    }
    give([](int) { return false; });
}

#ifdef __SANITIZE_ADDRESS__
TEST(MemoryDeathTest, AnObjectThatEscapesItsHeapIsReported)
{
    const auto escape = [] {
        CHeapManager heap(TLiveBlocks::Forbidden);
        heap.Create();
        heap.Alloc(8);
    };
    EXPECT_DEATH(escape(), "escaped its scope");
}
#endif

} // namespace
} // namespace Korv
