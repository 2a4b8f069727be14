/*
 * Checks how jobs and functions run on a processor with and without workers: which steps run, when
 * the job is destroyed, how failures reach the waiter and whose heap is used. Most tests start
 * work with `RunJob` or `RunFunction`, wait on the future and then compare a record of what
 * happened, such as a string of step letters or a count for each task. Where timing matters,
 * latches hold the threads at a known point.
 */
#include "Toolset/Async/Async.h"

#include <gmock/gmock.h>

#include <atomic>
#include <latch>

namespace Pagora::Async {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::Property;
using testing::Throws;
using testing::ThrowsMessage;

// Notes its steps as letters, and throws in the one that it is told to.
class CRecordingJob : public CJob {
public:
    explicit CRecordingJob(std::string& steps, char failingStep = 0) : steps(steps), failingStep(failingStep) {}
    // The mark shows when the job is destroyed. It is written through the reference, so the string
    // must outlive the job.
    ~CRecordingJob() override { steps += '~'; }

    void Prepare() override { note('P'); }
    void Run() override { note('R'); }
    void Finish() override { note('F'); }

private:
    std::string& steps;
    char failingStep;

    void note(char step)
    {
        // The letter is noted before the throw, so a step that fails still shows up in the string.
        steps += step;
        if (step == failingStep)
            throw Korv::CException(std::string("step ") + step);
    }
};

TEST(Async, WithoutWorkersTheWaiterRunsTheJobOnce)
{
    CAsyncProcessor processor(4, false);
    EXPECT_EQ(processor.ThreadCount(), 1);
    std::string steps;
    CFuture future = RunJob(processor, new CRecordingJob(steps));
    // `RunJob` has already called `Prepare` by the time it returns; the other steps are left to
    // the wait.
    EXPECT_EQ(steps, "P");
    CFuture moved = std::move(future);
    moved.Wait();
    // A second wait neither repeats a step nor fails.
    moved.Wait();
    EXPECT_EQ(steps, "PRF~");

    // A future that has been moved from, like an empty one, has nothing to wait for, and using it
    // is an error.
    EXPECT_THROW(future.Wait(), Korv::CInternalError);
    EXPECT_THROW(CFutures().Add({}), Korv::CInternalError);
}

TEST(Async, FailureIsReportedAtEveryWait)
{
    CAsyncProcessor processor(2);
    std::string steps;
    // A failure in `Prepare` comes out of `RunJob` itself, so there is no future to wait on.
    EXPECT_THROW((void)RunJob(processor, new CRecordingJob(steps, 'P')), Korv::CException);

    CFuture future = RunJob(processor, new CRecordingJob(steps, 'R'));
    // Captures the variable by reference, so it also waits on the futures assigned to it later.
    const auto wait = [&] { future.Wait(); };
    // A failure in `Run` arrives wrapped in a check exception that carries the message as its
    // first parameter. Later waits raise a copy.
    EXPECT_THAT(wait,
        Throws<Korv::CCheckException>(
            AllOf(Property(&Korv::CCheckException::Id, testing::Eq("ERR_ZX_COROUTINE_EXCEPTION")),
                Property(&Korv::CCheckException::Params, testing::ElementsAre("step R", "", "")))));
    EXPECT_THAT(wait, ThrowsMessage<CExceptionCopy>(HasSubstr("step R")));

    future = RunJob(processor, new CRecordingJob(steps, 'F'));
    // A failure in `Finish` reaches the first wait under its own type, without the wrapping.
    EXPECT_THAT(wait, ThrowsMessage<Korv::CException>(testing::StrEq("step F")));
    EXPECT_THAT(wait, ThrowsMessage<CExceptionCopy>(testing::StrEq("step F")));
    // The three jobs in turn: each is destroyed after its failing step, and `Finish` is skipped
    // when `Run` fails.
    EXPECT_EQ(steps, "P~PR~PRF~");

    future = RunFunction(processor, [] { throw 1; });
    EXPECT_THROW(future.Wait(), Korv::CCheckException);
}

TEST(Async, AbandonedJobIsGoneWithoutFinishing)
{
    CAsyncProcessor processor(2);
    for (int round = 0; round < 200; ++round) {
        std::string steps;
        // Every other round fails in `Run`. Neither kind may throw from `Abandon` or reach
        // `Finish`, and the job must be gone when it returns, because `steps` ends with the round.
        CFuture future = RunJob(processor, new CRecordingJob(steps, round % 2 == 0 ? 'R' : 0));
        future.Abandon();
        ASSERT_EQ(steps, "PR~");
    }
}

TEST(Async, AllWorkersRunAtOnce)
{
    CAsyncProcessor& processor = CAsyncProcessor::Shared(100, true);
    // The 100 threads asked for are cut down to the maximum.
    ASSERT_EQ(processor.ThreadCount(), CAsyncProcessor::MaxThreadCount);
    for (int round = 0; round < 2; ++round) {
        // Counts the workers and this thread, so nobody gets past it until every task is running
        // at the same time. With one worker too few the test would hang.
        std::latch allRunning(processor.ThreadCount() + 1);
        std::atomic<int> endedCount = 0;
        for (int i = 0; i < processor.ThreadCount(); ++i) {
            (void)RunFunction(processor, [&] {
                allRunning.arrive_and_wait();
                ++endedCount;
            });
        }
        allRunning.arrive_and_wait();
        // Tasks may still be between the latch and the increment, and they refer to locals of this
        // round, so they must end first. The second round shows that the shared processor works
        // again after a join.
        CAsyncProcessor::JoinSharedWorkers();
        EXPECT_EQ(endedCount, processor.ThreadCount());
    }
}

TEST(Async, TasksMayAwaitTheirOwnTasksOnOneWorker)
{
    std::vector<int> runCounts(50);
    {
        // The future is dropped, so it is the end of this scope that must see the task through
        // before the counts are read.
        CAsyncProcessor processor(1);
        (void)RunFunction(processor, [&] {
            CFutures parts;
            for (int& count : runCounts)
                parts.Add(RunFunction(processor, [&count] { ++count; }));
            // The only worker is occupied by this very task, so a wait that merely slept could
            // leave the parts with nobody to run them.
            parts.Wait();
        });
    }
    EXPECT_THAT(runCounts, testing::Each(1));
}

TEST(Async, FirstFailureIsRaisedAfterAllHaveEnded)
{
    for (const bool isParallel : {false, true}) {
        CAsyncProcessor processor(3, isParallel);
        std::vector<int> runCounts(40);
        CFutures futures;
        for (size_t i = 0; i < runCounts.size(); ++i) {
            futures.Add(RunFunction(processor, [&, i] {
                ++runCounts[i];
                if (i % 10 == 1)
                    throw std::runtime_error("part " + std::to_string(i) + ".");
            }));
        }
        // Parts 1, 11, 21 and 31 fail. The full stop in the message tells "part 1." from "part
        // 11.".
        EXPECT_THAT([&] { futures.Wait(); }, ThrowsMessage<Korv::CCheckException>(HasSubstr("part 1.")));
        EXPECT_THAT(runCounts, testing::Each(1));
    }
}

// A record that a task makes on a worker comes from the worker's own heap, whatever pool the waiting thread has
// installed; a task without a heap of its own fails its wait rather than take the record from that pool.
TEST(Async, ARecordMadeOnAWorkerComesFromItsOwnHeap)
{
    struct CRecord : Korv::CBlockAllocated<CRecord, Korv::CFastObject> {};
    CAsyncProcessor processor(2);
    const Korv::CBlockPool<CRecord> callersPool;
    // The wait begins once a worker has the task, so that it does not run the task itself.
    const auto runOnWorker = [&](const std::function<void()>& work) {
        std::latch taken(1);
        CFuture future = RunFunction(processor, [&] {
            taken.count_down();
            work();
        });
        taken.wait();
        future.Wait();
    };

    size_t blocksOfOwnHeap = 0;
    runOnWorker([&] {
        Korv::CHeapManager ownHeap;
        ownHeap.Create();
        const Korv::COwnHeapSwitcher onOwnHeap(ownHeap);
        const Korv::CPtr<CRecord> record = Korv::MakeObject<CRecord>();
        // The count is taken while the record is alive. The locals are then destroyed in reverse
        // order, so the record goes before the heap it came from.
        blocksOfOwnHeap = ownHeap.LiveBlockCount();
    });
    EXPECT_EQ(blocksOfOwnHeap, 1u);
    EXPECT_THAT([&] { runOnWorker([] { (void)Korv::MakeObject<CRecord>(); }); },
        Throws<Korv::CCheckException>(
            AllOf(Property(&Korv::CCheckException::Id, testing::Eq("ERR_ZX_COROUTINE_EXCEPTION")),
                Property(&Korv::CCheckException::Params, testing::Contains(HasSubstr("Internal error"))))));
}

TEST(Async, NothingOfATaskLivesOnTheCallersHeap)
{
    CAsyncProcessor processor(1, false);
    Korv::CHeapManager heap;
    heap.Create();
    const Korv::CMemoryManagerSwitcher switcher(heap);
    std::string steps;
    Korv::CPtr<CJob> madeByTask;
    CFuture future = RunFunction(processor, [&] { madeByTask = new CRecordingJob(steps); });
    // The task has not run yet, as there is no worker, so this covers what `RunFunction` itself
    // allocates.
    EXPECT_EQ(heap.LiveBlockCount(), 0u);
    future.Wait();
    // The job made by the task is still held here, so a count of zero means that it lies on
    // another heap.
    EXPECT_EQ(heap.LiveBlockCount(), 0u);

    madeByTask->RunInline();
    // There is no '~', because `madeByTask` still holds the job.
    EXPECT_EQ(steps, "PRF");
}

} // namespace
} // namespace Pagora::Async
