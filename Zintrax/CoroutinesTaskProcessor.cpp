#include "Zintrax/CoroutinesTaskProcessor.h"

#include "Platform/System/HardwareFaults.h"
#include "Zintrax/SehException.h"

#include <atomic>
#include <mutex>
#include <optional>
#include <string>

namespace Zintrax {

namespace {

using KorvTools::TIfStarted;

void runTaskUnderSehTranslation(const CCoroutineTask& task)
{
    const System::CFaultGuard guard(TranslateStructuredException);
    task();
}

class CTaskWrapper final : public KorvTools::ITaskTarget, public ICoroutineTaskHandle {
public:
    explicit CTaskWrapper(CCoroutineTask task) : task(std::move(task)) {}

    void Run(TIfStarted ifStarted) noexcept override
    {
        if (isStarted.exchange(true) && ifStarted == TIfStarted::Skip)
            return;
        const std::lock_guard guard(completionLock);
        if (task != nullptr)
            runAndKeepFailure();
    }

    void Wait() override
    {
        Join();
        if (failure)
            Korv::GenerateCheck(ERR_ZX_COROUTINE_EXCEPTION, *failure, "", "");
    }

    void Join() noexcept override { Run(TIfStarted::Wait); }
    void RunIfNotStarted() noexcept override { Run(TIfStarted::Skip); }

    int GetResult() override
    {
        Wait();
        return result;
    }

private:
    std::atomic<bool> isStarted = false;
    // Held for the whole run, which is how the others wait.
    std::mutex completionLock;
    // Empty once it has run.
    CCoroutineTask task;
    std::optional<std::string> failure;
    // A task gives no value, so every one that has run comes to this.
    int result = 0;

    void runAndKeepFailure()
    {
        // What the task makes must live equally long whether a worker or a waiter runs it, and it keeps off the pools
        // of the thread that waits in either case.
        const Korv::CMemoryManagerSwitcher defaultMemory;
        const Korv::CWorkerTaskScope taskScope;
        try {
            runTaskUnderSehTranslation(task);
        } catch (const std::exception& exception) {
            failure = exception.what();
        } catch (...) {
            failure = "Unknown exception.";
        }
        // The executor may hold this wrapper long after the waiter, and all that the task refers to, has gone.
        task = nullptr;
    }
};

} // namespace

Korv::CPtr<ICoroutineTaskHandle> CCoroutinesTaskProcessor::AddTask(CCoroutineTask task) const
{
    Korv::Assert(task != nullptr);
    const auto wrapper = Korv::MakeObject<CTaskWrapper>(std::move(task));
    if (executor != nullptr)
        executor->AddTask(wrapper);
    return wrapper;
}

} // namespace Zintrax
