/*
 * Checks how long the module, its entry object, its sessions and its worker threads live, and on
 * whose memory objects are made. Some tests load and unload the module themselves and look for
 * what remains, such as registered names or running threads. The others use the fixture's loaded
 * module to see when sessions are shared and what happens when references go early. Order of
 * declaration matters throughout, since locals are destroyed in reverse and the module must go
 * after what was made from it.
 */
#include "ObjectsExtraction/Inc/PlainPageImage.h"
#include "Platform/Korv/MessageSink.h"
#include "Tests/Support/ModuleTest.h"
#include "Tests/Support/TestPage.h"

#include <filesystem>
#include <thread>

namespace Pagora::Testing {
namespace {

Korv::CPtr<IObjectsExtraction> createEntry()
{
    return Korv::CreateObject<IObjectsExtraction>(ObjectsExtractionName);
}

// The second round shows that the module can be loaded again after an unload and registers its
// names anew.
TEST(Module, NamesExistOnlyWhileItIsLoaded)
{
    const std::string names[] = {"ObjectsExtraction", "ObjectsExtractionValidationServices", "GradientImages",
        "LowResGrayImage", "TextureRegion", "TextureRegions", "PorousTextRegion", "PorousTextRegions", "GarbageRegion",
        "GarbageRegions", "MatrixPrinterRegion", "MatrixPrinterRegions",
        "CjkSymbolsForWordFragmentsClassifierImagePreprocessor"};
    for (int round = 0; round < 2; ++round) {
        {
            // The inner block unloads the module before the names are looked up again. The created
            // objects are temporaries, gone by the end of each check and so before the unload.
            const Korv::CLoadedModule module(ModuleName);
            for (const std::string& name : names)
                EXPECT_NE(Korv::CreateObject("Pagora." + name), nullptr);
        }
        for (const std::string& name : names)
            EXPECT_FALSE(Korv::IsRegisteredClassName("Pagora." + name)) << name;
    }
}

TEST(Module, FailsToLoadWhenMissingOrUnableToStart)
{
    EXPECT_THROW(Korv::CLoadedModule("Pagora.Missing"), Korv::CCheckException);

    struct CSquatter : Korv::IObject {};
    // Takes one of the names that the module registers, so that its start must fail.
    const Korv::CClassRegistrar<CSquatter> squatter(ObjectsExtractionValidationServicesName);
    // The failure is expected, so its messages are swallowed until the old sink is put back.
    const auto oldSink = Korv::SetMessageSink([](auto, auto) {});
    // The braces are needed: with parentheses this statement would declare a variable called
    // ModuleName instead of loading the module.
    EXPECT_THROW(Korv::CLoadedModule{ModuleName}, Korv::CCheckException);
    Korv::SetMessageSink(oldSink);
    // A failed start must also take back the names it had registered, the entry object's included.
    EXPECT_FALSE(Korv::IsRegisteredClassName(ObjectsExtractionName));
}

// Four threads each create the entry object 2000 times and drop it at once, so its count keeps
// falling to zero in one thread while another asks for it.
TEST(Module, EntryObjectMayBeCreatedWhileItsLastReferenceGoes)
{
    const Korv::CLoadedModule module(ModuleName);
    // Declared after the module, so the threads are joined before it is unloaded.
    std::vector<std::jthread> threads;
    for (int thread = 0; thread < 4; ++thread) {
        threads.emplace_back([] {
            for (int i = 0; i < 2000; ++i)
                ASSERT_NO_THROW(createEntry());
        });
    }
}

// The workers that extract-everything starts run the module's code, so they end before it is unloaded.
TEST(Module, NoWorkerOutlivesIt)
{
    // Linux lists each thread of the process as an entry of this directory, so counting entries
    // counts threads.
    const auto threadCount = [] {
        const std::filesystem::directory_iterator threads("/proc/self/task");
        return std::distance(begin(threads), end(threads));
    };
    // ThreadSanitizer starts a thread of its own when the process makes its first one, and keeps it to the end: that
    // one is made here, before the count, so that only the module's workers are counted after it.
    std::thread([] {}).join();
    const auto before = threadCount();
    {
        const Korv::CLoadedModule module(ModuleName);
        const auto extraction = createEntry();
        const auto session = extraction->CreateObjectsExtractionSession(
            extraction->CreateObjectsExtractionParams(TTextGraphicsType::Latin));
        CTestPage page(1200, 900);
        page.Text({100, 100}, "The quick brown fox jumps over the lazy dog", {.Points = 12});
        const auto images = Korv::MakeObject<CImageSet>(page.BWImage());
        const Korv::CPtr<IExtractedObjects> result =
            session->ExtractObjects(Korv::MakeObject<CPlainPageImage>(images), nullptr, nullptr, 0);
        // The page has no low-resolution gray image, on which alone black lines are looked for.
        result->ExtractAll(CExtractAllOptions{TExtractAllOption::SkipArtifactProbabilities}, 3);
        // The workers remain after the extraction has returned, so it is the unload at the end of
        // this block that must end them.
        EXPECT_GT(threadCount(), before);
    }
    EXPECT_EQ(threadCount(), before);
}

using Lifetime = CModuleTest;

// Sessions are shared by the values of their parameters: a clone, though another object, gets the
// same session, and changing one option gets a different one.
TEST_F(Lifetime, EntryObjectAndEqualSessionsAreShared)
{
    EXPECT_EQ(createEntry().Get(), extraction.Get());

    const auto other = params->Clone();
    EXPECT_EQ(extraction->CreateObjectsExtractionSession(other).Get(), session.Get());
    other->SetFastMode(true);
    EXPECT_NE(extraction->CreateObjectsExtractionSession(other).Get(), session.Get());
}

// Sharing works one way. A caller on a private heap may receive a session made on default memory,
// but a session that lies on a private heap must not reach a caller on default memory, because it
// would die with that heap.
TEST_F(Lifetime, SessionOnOneCallersHeapIsNotGivenToAnother)
{
    const auto fast = params->Clone();
    fast->SetFastMode(true);
    Korv::CHeapManager heap;
    heap.Create();
    const Korv::CMemoryManagerSwitcher privateMemory(heap);
    const auto onHeap = extraction->CreateObjectsExtractionSession(fast);
    // The session is the only block left on the caller's heap; anything else the call keeps must
    // lie elsewhere.
    EXPECT_EQ(heap.LiveBlockCount(), 1u);
    EXPECT_EQ(extraction->CreateObjectsExtractionSession(fast).Get(), onHeap.Get());
    EXPECT_EQ(extraction->CreateObjectsExtractionSession(params).Get(), session.Get());

    // Makes the default memory current again for the rest of the test, on top of the private one.
    const Korv::CMemoryManagerSwitcher defaultMemory;
    EXPECT_NE(extraction->CreateObjectsExtractionSession(fast).Get(), onHeap.Get());
}

// The creator calls the entry object from inside the entry object's own call, which must neither
// hang nor fail.
TEST_F(Lifetime, CreatorRunsOnTheCallersMemoryAndMayCallBack)
{
    struct CCreator : IObjectCreator {
        IObjectsExtraction* Entry = nullptr;
        // The clone is what the caller receives; the parameters it was made from are dropped on
        // return.
        Korv::CPtr<Korv::IObject> Create() override { return Entry->CreateLineFragmentsFilteringParams()->Clone(); }
    } creator;
    creator.Entry = extraction;
    Korv::CHeapManager heap;
    heap.Create();
    const Korv::CMemoryManagerSwitcher privateMemory(heap);

    const auto created = extraction->RunInModuleScope(creator);
    // One block means that the clone lies on the caller's heap and that nothing else was left
    // there.
    EXPECT_EQ(heap.LiveBlockCount(), 1u);
    EXPECT_FALSE(Korv::CheckCast<ILineFragmentsFilteringParams>(created)->GetOption0());
}

TEST_F(Lifetime, ReleasingTheEntryObjectTooEarlyOnlyWarns)
{
    int warnings = 0;
    // The sink refers to the local counter, so the old one must be restored before this test ends.
    const auto oldSink = Korv::SetMessageSink([&](auto, auto) { ++warnings; });
    // The entry object is let go while a session made by it is still held. Both releases may only
    // warn, two warnings in all.
    extraction = nullptr;
    session = nullptr;
    Korv::SetMessageSink(oldSink);
    EXPECT_EQ(warnings, 2);
    // The module must still be usable afterwards: a new entry object accepts the old parameters.
    EXPECT_NE(createEntry()->CreateObjectsExtractionSession(params), nullptr);
}

} // namespace
} // namespace Pagora::Testing
