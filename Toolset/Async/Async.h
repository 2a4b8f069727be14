// Jobs and futures: the way the module runs work on the workers of an asynchronous processor.
#pragma once

#include "Platform/Classification/AsyncProcessor.h"
#include "Platform/Korv/Object.h"
#include "Zintrax/CoroutinesTaskProcessor.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Pagora::Async {

// Work in three steps, of which only the middle one leaves the caller's thread.
class CJob : public virtual Korv::IObject {
public:
    // At submission, on the submitting thread.
    virtual void Prepare() {}
    // On a worker, or on the waiting thread when no worker has taken it. It must keep off the per-call heap, and it
    // makes its page objects and list nodes under a heap of its own, since the class-wide block pools are not a task's.
    virtual void Run() = 0;
    // On the waiting thread, after Run has succeeded.
    virtual void Finish() = 0;

    // All three steps, here and now. Their exceptions pass unchanged.
    void RunInline();
    bool IsRunningInline() const { return isRunningInline; }

private:
    bool isRunningInline = false;
};

// What a future that has already reported its failure throws at later waits.
class CExceptionCopy : public Korv::CException {
public:
    using CException::CException;
};

// Submitted work, for one thread to wait for. Destroying a future does not wait, and its continuation is never run.
class CFuture {
public:
    CFuture() = default;
    CFuture(Korv::CPtr<Zintrax::ICoroutineTaskHandle> task, std::function<void()> continuation);
    // The source is left empty.
    CFuture(CFuture&& other) noexcept : state(std::exchange(other.state, {})) {}
    CFuture& operator=(CFuture&& other) noexcept;

    // False for an empty future.
    bool IsValid() const { return state.IsDone || state.Task != nullptr; }

    // Waits for the work, or does it if no worker has begun, and then runs the continuation. A failure of the work is
    // raised as ERR_ZX_COROUTINE_EXCEPTION; one of the continuation passes unchanged. The future must be valid.
    void Wait();
    // For a caller that is itself failing: waits until the work has let go of all it uses, drops its failure and the
    // continuation, and leaves the future empty.
    void Abandon() noexcept;

private:
    struct CFutureState {
        bool IsDone = false;
        Korv::CPtr<Zintrax::ICoroutineTaskHandle> Task;
        std::function<void()> Continuation;
        // The wait ended with an exception that is not the base library's.
        bool HasForeignFailure = false;
        std::optional<std::string> FailureText;
    };

    CFutureState state;

    void complete();
    void repeatOutcome() const;
};

// Futures whose work writes into something shared, which must therefore stay until the last of them has ended.
class CFutures {
public:
    // Abandons those that were not waited for.
    ~CFutures();

    // The future must be valid.
    void Add(CFuture future);
    // Waits for every future in order, and only then raises the first failure.
    void Wait();

private:
    std::vector<CFuture> futures;
};

// Prepares the job, with the processor's memory manager current, and submits its Run; Finish is the continuation.
// A job that may outlive the caller's heap must have been made on that manager too.
[[nodiscard]] CFuture RunJob(CAsyncProcessor& processor, Korv::CPtr<CJob> job);
[[nodiscard]] CFuture RunFunction(CAsyncProcessor& processor, std::function<void()> function);

} // namespace Pagora::Async
