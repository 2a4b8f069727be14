/*
 * Runs work on a processor's executor and brings its outcome back to the waiting thread. RunJob
 * and RunFunction submit a task and return a future that holds the task's handle and an optional
 * continuation. The first wait settles the future, and later waits only repeat the outcome.
 * CFutures gathers several such futures and makes sure that none of their work is still running
 * when it goes.
 */
#include "Toolset/Async/Async.h"

#include <exception>

namespace Pagora::Async {

namespace {

// The workers belong to the platform and would outlive the module, while their queues may still hold its tasks.
const struct CWorkersJoiner {
    ~CWorkersJoiner() { CAsyncProcessor::JoinSharedWorkers(); }
} joinWorkersAtUnload;

CFuture submit(CAsyncProcessor& processor, Zintrax::CCoroutineTask task, std::function<void()> continuation)
{
    const Zintrax::CCoroutinesTaskProcessor taskProcessor(processor.Executor());
    return {taskProcessor.AddTask(std::move(task)), std::move(continuation)};
}

} // namespace

void CJob::RunInline()
{
    struct CRunningMark {
        bool& IsRunning;
        ~CRunningMark() { IsRunning = false; }
    };
    isRunningInline = true;
    // Clears the flag on an exception as well, which also skips the remaining steps.
    const CRunningMark mark{isRunningInline};
    Prepare();
    Run();
    Finish();
}

CFuture::CFuture(Korv::CPtr<Zintrax::ICoroutineTaskHandle> task, std::function<void()> continuation) :
    state{.Task = std::move(task), .Continuation = std::move(continuation)}
{}

CFuture& CFuture::operator=(CFuture&& other) noexcept
{
    // The old state is dropped without waiting for its task. Assigning a future to itself keeps
    // its state, since the exchange takes it out before it is stored.
    state = std::exchange(other.state, {});
    return *this;
}

void CFuture::Wait()
{
    Korv::Assert(IsValid());
    if (state.IsDone)
        repeatOutcome();
    else
        complete();
}

void CFuture::Abandon() noexcept
{
    if (state.Task != nullptr)
        state.Task->Join();
    state = {};
}

void CFuture::complete()
{
    // Marked as done before the wait, so the future stays valid and settled even if an exception
    // leaves here. The handle and the continuation are released on return either way.
    const CFutureState pending = std::exchange(state, {.IsDone = true});
    try {
        pending.Task->Wait();
        if (pending.Continuation != nullptr)
            pending.Continuation();
    } catch (const Korv::CException& exception) {
        state.FailureText = exception.MessageText();
        throw;
    } catch (...) {
        state.HasForeignFailure = true;
        throw;
    }
}

void CFuture::repeatOutcome() const
{
    // A task turns every failure into a check error, so a foreign one was the continuation's, and no copy of it is
    // kept.
    Korv::Assert(!state.HasForeignFailure);
    if (state.FailureText)
        throw CExceptionCopy(*state.FailureText);
}

CFutures::~CFutures()
{
    for (CFuture& future : futures)
        future.Abandon();
}

void CFutures::Add(CFuture future)
{
    Korv::Assert(future.IsValid());
    futures.push_back(std::move(future));
}

void CFutures::Wait()
{
    std::exception_ptr firstFailure;
    for (CFuture& future : futures) {
        try {
            future.Wait();
        } catch (...) {
            // First in the order of adding, not in time: if the second and fourth fail, the
            // second's exception is raised, whichever ended earlier.
            if (firstFailure == nullptr)
                firstFailure = std::current_exception();
        }
    }
    if (firstFailure != nullptr)
        std::rethrow_exception(firstFailure);
}

CFuture RunJob(CAsyncProcessor& processor, Korv::CPtr<CJob> job)
{
    const Korv::CMemoryManagerSwitcher sharedMemory(processor.MemoryManager());
    job->Prepare();
    // Both lambdas hold the job, so it lives until the task and the continuation are released. If
    // Prepare throws, nothing is submitted.
    return submit(
        processor, [job] { job->Run(); }, [job] { job->Finish(); });
}

CFuture RunFunction(CAsyncProcessor& processor, std::function<void()> function)
{
    const Korv::CMemoryManagerSwitcher sharedMemory(processor.MemoryManager());
    return submit(processor, std::move(function), nullptr);
}

} // namespace Pagora::Async
