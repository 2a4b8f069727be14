#pragma once

#include "Platform/Korv/Memory.h"
#include "Platform/Korv/TaskExecutor.h"

#include <memory>

namespace Pagora::Async {

// A pool of worker threads, which start when the first task comes. Tasks may submit and await other tasks.
class CAsyncProcessor {
public:
    static constexpr int MaxThreadCount = 5;

    // The thread count is brought into 1..MaxThreadCount. Without leave for parallel work there are no workers.
    explicit CAsyncProcessor(int threadCount, bool isParallelAllowed = true);
    // Lets the workers finish what they were given.
    ~CAsyncProcessor();

    // The process-wide processor for these arguments.
    static CAsyncProcessor& Shared(int threadCount, bool isParallelAllowed);
    // Ends the workers of the shared processors once their tasks are done, as is needed before the code of those tasks
    // is unloaded. Later tasks get new workers. Not to be called from a task.
    static void JoinSharedWorkers();

    // 1 when there are no workers.
    int ThreadCount() const;
    // Null when there are no workers: each task is then run by the thread that waits for it.
    KorvTools::ITaskExecutor* Executor() const;
    // For whatever a task shares with its submitter: it is thread-safe, and outlives both them and the processor.
    Korv::IMemoryManager& MemoryManager() const { return Korv::DefaultMemoryManager(); }

private:
    class CWorkerPool;
    std::unique_ptr<CWorkerPool> pool;
};

} // namespace Pagora::Async
