#include "Toolset/Async/ProcessorWorkSharing.h"

#include "Toolset/Async/Async.h"

#include <gmock/gmock.h>

#include <atomic>
#include <mutex>
#include <set>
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

TEST(ProcessorWorkSharing, AFailureIsRaisedAfterThePartsHaveEnded)
{
    CAsyncProcessor processor(3);
    CProcessorWorkSharing sharing(processor);
    std::atomic<int> running = 0;
    std::atomic<int> left = 0;
    EXPECT_ANY_THROW(sharing.ForEachPart(40, [&](int part) {
        ++running;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        if (part == 5)
            throw Korv::CException("part 5");
        ++left;
        --running;
    }));
    // Only the failed part is still counted as running.
    EXPECT_EQ(running, 1);
    EXPECT_LT(left, 39);
}

} // namespace
} // namespace Pagora::Async
