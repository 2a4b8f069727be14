// A task runs once, on whichever thread gets to it first: a worker, or the thread that waits for it. So waiting never
// depends on a free worker, and tasks may submit and await tasks of their own.
#pragma once

#include "Platform/Korv/Object.h"
#include "Platform/Korv/TaskExecutor.h"

#include <functional>

namespace Zintrax {

// Its parameter is the text of what the task threw, or of the hardware fault that it caused.
inline constexpr Korv::CError ERR_ZX_COROUTINE_EXCEPTION{"ERR_ZX_COROUTINE_EXCEPTION", "A task has failed. %0"};

// On any thread it runs with the default memory manager, and makes its block-allocated records under a heap of its own
// (Korv::CWorkerTaskScope). It is destroyed, with all it holds, before a wait returns.
using CCoroutineTask = std::function<void()>;

class ICoroutineTaskHandle : public virtual Korv::IObject {
public:
    // Returns when the task has run. If it has failed, this and every later wait raise ERR_ZX_COROUTINE_EXCEPTION.
    virtual void Wait() = 0;
    // The same without the error.
    virtual void Join() noexcept = 0;
    // Runs the task here unless a thread has taken it, and does not wait for that thread.
    virtual void RunIfNotStarted() noexcept = 0;
    // Waits as `Wait` does, then gives what the task has come to, which is 0 for every task that has run: a task has no
    // value of its own, and one that has failed raises the error instead.
    virtual int GetResult() = 0;
};

class CCoroutinesTaskProcessor {
public:
    // Without an executor, tasks are left to those who wait for them.
    explicit CCoroutinesTaskProcessor(KorvTools::ITaskExecutor* executor) : executor(executor) {}

    // The handle is made on the current memory manager, and a worker may be the one to free it.
    Korv::CPtr<ICoroutineTaskHandle> AddTask(CCoroutineTask task) const;

private:
    KorvTools::ITaskExecutor* executor;
};

} // namespace Zintrax
