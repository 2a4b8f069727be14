/*
 * Checks that classes can be created by name while their registrar lives, that a shared instance
 * exists at most once at a time, and that errors carry a useful text. Registrars are local
 * objects, so a name is gone when its scope ends.
 */
#include "Platform/Korv/MessageSink.h"
#include "Platform/Korv/Modules.h"
#include "Platform/Korv/SharedInstance.h"

#include <gmock/gmock.h>

#include <thread>

namespace Korv {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

struct CPlain : virtual IObject {};

struct CSingle : virtual IObject {
    static inline std::atomic<int> Living = 0;

    CSingle() { EXPECT_EQ(++Living, 1); }
    ~CSingle() override
    {
        // Widens the gap in which another thread could construct a second instance before this one
        // is counted out.
        std::this_thread::yield();
        --Living;
    }
};

TEST(Factory, CreatesByNameWhileTheClassIsRegistered)
{
    {
        const CClassRegistrar<CPlain> registrar("Test.Plain");
        const CPtr<CPlain> plain = CreateObject<CPlain>("Test.Plain");
        EXPECT_EQ(plain->RefCount(), 1);
        // The first object is still alive, so a second one cannot have its address by chance.
        EXPECT_NE(plain, CreateObject<CPlain>("Test.Plain"));
        EXPECT_THROW(CreateObject<CSingle>("Test.Plain"), CInternalError);
        EXPECT_THROW(CClassRegistrar<CSingle>("Test.Plain"), CInternalError);
    }
    EXPECT_FALSE(IsRegisteredClassName("Test.Plain"));
    EXPECT_THROW(CreateObject("Test.Plain"), CInternalError);
}

TEST(Factory, TwoSharedInstancesNeverOverlap)
{
    const CSharedInstanceClassRegistrar<CSingle> registrar("Test.Single");
    const auto churn = [] {
        for (int i = 0; i < 2000; ++i) {
            // Each pass drops its references, so the instance can die while the other thread asks
            // for it. Within a pass, held keeps it alive and the second call must return the same
            // object.
            const CPtr<IObject> held = CreateObject("Test.Single");
            EXPECT_EQ(held, CreateObject("Test.Single"));
        }
    };
    std::thread other(churn);
    churn();
    other.join();
    EXPECT_EQ(CSingle::Living, 0);
}

TEST(Errors, NameTheirCause)
{
    static_assert(!std::is_base_of_v<CCheckException, CInternalError>);
    EXPECT_THAT([] { Assert(false); }, ThrowsMessage<CInternalError>(HasSubstr("FactoryTest.cpp")));
    EXPECT_THAT([] { ReadFile(GetSharedFilePath("Nowhere", "absent.dnn")); },
        ThrowsMessage<CCheckException>(HasSubstr("/lib/Nowhere/absent.dnn")));

    std::string heard;
    const CMessageSink previous = SetMessageSink([&](TMessageKind, std::string_view text) { heard = text; });
    // %1 becomes b, and %0 becomes the text %1, which is not expanded again. %2 has no parameter
    // and vanishes; the lone % stays.
    CCheckException(CError("ERR_TEST", "%1 of %0%2, 5%"), {"%1", "b"}).Warning();
    SetMessageSink(previous);
    EXPECT_EQ(heard, "b of %1, 5%");
}

TEST(Errors, AreRememberedInsideAStaticPart)
{
    BeginStaticPart();
    EXPECT_FALSE(HasStaticPartError());
    // The error is remembered although it is caught here, and EndStaticPart does not clear it.
    EXPECT_THROW(Assert(false), CInternalError);
    EndStaticPart();
    EXPECT_TRUE(HasStaticPartError());
}

} // namespace
} // namespace Korv
