#include "ObjectsExtraction/Src/Model/Lists.h"
#include "ObjectsExtraction/Src/Model/ModuleMemory.h"
#include "Platform/Objects/UniqueIdGenerator.h"

#include <gtest/gtest.h>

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
