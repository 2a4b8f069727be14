#include "ObjectsExtraction/Src/Model/Lists.h"
#include "ObjectsExtraction/Src/Model/ModuleMemory.h"
#include "Platform/Objects/UniqueIdGenerator.h"
#include "Toolset/Async/Async.h"

#include <gmock/gmock.h>

#include <latch>

namespace Pagora {
namespace {

bool perCallHeapExists()
{
    return dynamic_cast<Korv::CHeapManager&>(PerCallHeap()).IsCreated();
}

TEST(CallFrame, NestedFramesShareTheHeapAndTheCaller)
{
    Korv::CHeapManager hostHeap;
    const Korv::CMemoryManagerSwitcher hostMemory(hostHeap);
    {
        const CApiCallFrame outer;
        const auto word = Korv::MakeObject<CWordFragment>(CSRect(1, 2, 3, 4));
        try {
            const CApiCallFrame inner;
            EXPECT_EQ(&CallerMemoryManager(), &hostHeap);
            Korv::GenerateInternalError();
        } catch (const Korv::CInternalError&) {
        }
        EXPECT_TRUE(perCallHeapExists());
        EXPECT_EQ(&Korv::CurrentMemoryManager(), &PerCallHeap());
        EXPECT_EQ(&CallerMemoryManager(), &hostHeap);
    }
    EXPECT_FALSE(perCallHeapExists());
    EXPECT_EQ(&Korv::CurrentMemoryManager(), &hostHeap);
    EXPECT_THROW(CallerMemoryManager(), Korv::CInternalError);
}

// While the calling thread has the entry object's pools and those of its call installed, a worker makes its page
// objects and list nodes under its temporary heap, and hands back what it found; without that heap it fails.
TEST(CallFrame, AWorkerMakesItsPageObjectsUnderItsTemporaryHeap)
{
    const CModuleMemory memory;
    const CApiCallFrame frame;
    Async::CAsyncProcessor processor(2);
    // The wait begins once a worker has the task, so that it does not run the task itself.
    const auto runOnWorker = [&](const std::function<void()>& work) {
        std::latch taken(1);
        Async::CFuture future = Async::RunFunction(processor, [&] {
            taken.count_down();
            work();
        });
        taken.wait();
        future.Wait();
    };

    int foundWidth = 0;
    runOnWorker([&] {
        const CTemporaryHeapSwitcher temporaryHeap;
        CWordFragmentsList words;
        words.AddLast(CWordFragmentListNode::Create(CSRect(10, 20, 40, 30)));
        foundWidth = words.First()->Rect().Width();
    });
    EXPECT_EQ(foundWidth, 30);
    EXPECT_THAT([&] { runOnWorker([] { (void)MakePooled<CWordFragment>(CSRect(10, 20, 40, 30)); }); },
        testing::Throws<Korv::CCheckException>(
            testing::Property(&Korv::CCheckException::Id, testing::Eq("ERR_ZX_COROUTINE_EXCEPTION"))));
}

TEST(ModuleMemory, CachesAndCountersStartAfreshWithIt)
{
    struct CCached {
        Korv::CPtr<CWordFragment> Word = Korv::MakeObject<CWordFragment>();
        int Uses = 0;
    };
    CModuleCache<CCached> cache;
    CUniqueIdGenerator ids;
    CUniqueIdGenerator pages(1);
    for (int life = 0; life < 2; ++life) {
        const CModuleMemory memory;
        EXPECT_THROW(CModuleMemory(), Korv::CInternalError);
        EXPECT_EQ(ids.Next(), 0);
        EXPECT_EQ(pages.Next(), 1);
        for (int call = 0; call < 2; ++call) {
            const CApiCallFrame frame;
            EXPECT_EQ(cache.Get().Uses++, call);
        }
        EXPECT_EQ(dynamic_cast<Korv::CHeapManager&>(ResultHeap()).LiveBlockCount(), 1u);
    }
}

} // namespace
} // namespace Pagora
