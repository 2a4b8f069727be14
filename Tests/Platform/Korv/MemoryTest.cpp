#include "Platform/Korv/Object.h"

#include <gtest/gtest.h>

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
