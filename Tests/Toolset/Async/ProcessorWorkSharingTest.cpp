#include "Toolset/Async/ProcessorWorkSharing.h"

#include "Toolset/Async/Async.h"

#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace Pagora::Async {
namespace {

TEST(ProcessorWorkSharing, EveryPartRunsOnceWithOrWithoutWorkers)
{
    for (const bool isParallelAllowed : {false, true}) {
        SCOPED_TRACE(isParallelAllowed);
        CAsyncProcessor processor(4, isParallelAllowed);
        CProcessorWorkSharing sharing(processor);
        for (const int partCount : {0, 1, 3, 50}) {
            std::vector<std::atomic<int>> calls(partCount);
            std::mutex lock;
            std::set<std::thread::id> threads;
            sharing.ForEachPart(partCount, [&](int part) {
                ++calls[part];
                const std::lock_guard guard(lock);
                threads.insert(std::this_thread::get_id());
            });
            for (const std::atomic<int>& count : calls)
                EXPECT_EQ(count, 1);
            if (!isParallelAllowed && partCount > 0) {
                EXPECT_THAT(threads, testing::ElementsAre(std::this_thread::get_id()));
            }
        }
    }
}

// A busy processor must not keep the parts from ending: the caller takes them all itself.
TEST(ProcessorWorkSharing, EndsWhileEveryWorkerWaitsForIt)
{
    CAsyncProcessor processor(2);
    CProcessorWorkSharing sharing(processor);
    std::atomic<bool> isDone = false;
    CFutures blockers;
    for (int worker = 0; worker < 2; ++worker)
        blockers.Add(RunFunction(processor, [&] { isDone.wait(false); }));
    std::atomic<int> partsRun = 0;
    sharing.ForEachPart(10, [&](int) { ++partsRun; });
    EXPECT_EQ(partsRun, 10);
    isDone = true;
    isDone.notify_all();
    blockers.Wait();
}

// Any part may fall to a worker, so a part that makes a record without a heap of its own fails even where the caller
// takes it, as here, where the workers are busy.
TEST(ProcessorWorkSharing, APartTakesNoRecordFromTheCallersPools)
{
    struct CRecord : Korv::CBlockAllocated<CRecord, Korv::CFastObject> {};
    const Korv::CBlockPool<CRecord> callersPool;
    CAsyncProcessor processor(2);
    CProcessorWorkSharing sharing(processor);
    std::atomic<bool> isDone = false;
    CFutures blockers;
    for (int worker = 0; worker < 2; ++worker)
        blockers.Add(RunFunction(processor, [&] { isDone.wait(false); }));
    EXPECT_THROW(sharing.ForEachPart(3, [](int) { (void)Korv::MakeObject<CRecord>(); }), Korv::CInternalError);
    isDone = true;
    isDone.notify_all();
    blockers.Wait();
}

// Whether threads are lent or not, and however many parts there are, a part keeps the rules of a task, so a part that
// takes a record from the caller's pools fails at one thread as it would at several. The caller's own records are
// made as before once the parts have ended.
TEST(ProcessorWorkSharing, EveryWayOfRunningThePartsKeepsThemOffTheCallersPools)
{
    struct CRecord : Korv::CBlockAllocated<CRecord, Korv::CFastObject> {};
    const Korv::CBlockPool<CRecord> callersPool;
    CAsyncProcessor processor(2);
    COptionalWorkSharing lent(&processor);
    const struct {
        Morlen::IWorkSharing* Sharing;
        int PartCount;
    } ways[] = {{nullptr, 1}, {nullptr, 3}, {lent.Get(), 1}, {lent.Get(), 3}};
    for (const auto& way : ways) {
        SCOPED_TRACE(testing::Message() << (way.Sharing != nullptr ? "lent" : "alone") << ", " << way.PartCount);
        EXPECT_THROW(ForEachPart(way.Sharing, way.PartCount, [](int) { (void)Korv::MakeObject<CRecord>(); }),
            Korv::CInternalError);
        EXPECT_NO_THROW((void)Korv::MakeObject<CRecord>());
    }
}

// A part that fails on a lent thread reaches the caller as it was thrown, and only once every part has ended.
TEST(ProcessorWorkSharing, ALentPartsFailureIsRaisedUnchangedAfterThePartsHaveEnded)
{
    CAsyncProcessor processor(3);
    CProcessorWorkSharing sharing(processor);
    const std::thread::id caller = std::this_thread::get_id();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::atomic<bool> hasFailed = false;
    std::atomic<int> running = 0;
    struct CRunningMark {
        std::atomic<int>& Running;
        ~CRunningMark() { --Running; }
    };
    std::optional<std::string> failure;
    try {
        sharing.ForEachPart(40, [&](int) {
            ++running;
            const CRunningMark mark{running};
            // The caller keeps its first part until a lent thread has failed.
            while (std::this_thread::get_id() == caller && !hasFailed && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            if (std::this_thread::get_id() != caller) {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                hasFailed = true;
                throw Korv::CException("lent part");
            }
        });
    } catch (const Korv::CException& exception) {
        failure = exception.MessageText();
    }
    EXPECT_EQ(failure, "lent part");
    EXPECT_EQ(running, 0);
}

// Of the parts that fail, the earliest gives the exception, as when one thread runs them all in order.
TEST(ProcessorWorkSharing, TheEarliestFailedPartGivesTheException)
{
    CAsyncProcessor processor(3);
    CProcessorWorkSharing sharing(processor);
    for (int attempt = 0; attempt < 20; ++attempt) {
        std::optional<std::string> failure;
        try {
            sharing.ForEachPart(40, [](int part) {
                std::this_thread::sleep_for(std::chrono::microseconds(50));
                if (part >= 10)
                    throw Korv::CException(std::to_string(part));
            });
        } catch (const Korv::CException& exception) {
            failure = exception.MessageText();
        }
        EXPECT_EQ(failure, "10");
    }
}

} // namespace
} // namespace Pagora::Async
