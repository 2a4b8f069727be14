#include "Platform/Classification/AsyncProcessor.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace Pagora::Async {

class CAsyncProcessor::CWorkerPool final : public KorvTools::ITaskExecutor {
public:
    explicit CWorkerPool(size_t threadCount) : threadCount(threadCount) {}

    size_t ThreadCount() const { return threadCount; }

    void AddTask(Korv::CPtr<KorvTools::ITaskTarget> task) override
    {
        Korv::Assert(task != nullptr);
        const std::lock_guard guard(lock);
        while (workers.size() < threadCount)
            workers.emplace_back(&CWorkerPool::work, this, generation);
        queue.push_back(std::move(task));
        hasNews.notify_one();
    }

    void Join()
    {
        // A task that is still running may add another, and so bring new workers.
        for (auto leaving = dismissWorkers(); !leaving.empty(); leaving = dismissWorkers()) {
            for (std::thread& worker : leaving)
                worker.join();
        }
    }

private:
    const size_t threadCount;
    std::mutex lock;
    std::condition_variable hasNews;
    std::deque<Korv::CPtr<KorvTools::ITaskTarget>> queue;
    std::vector<std::thread> workers;
    // Workers of an earlier generation leave when the queue is empty.
    int generation = 0;

    std::vector<std::thread> dismissWorkers()
    {
        const std::lock_guard guard(lock);
        ++generation;
        hasNews.notify_all();
        return std::exchange(workers, {});
    }

    Korv::CPtr<KorvTools::ITaskTarget> takeTask(int ownGeneration)
    {
        std::unique_lock guard(lock);
        hasNews.wait(guard, [&] { return !queue.empty() || generation != ownGeneration; });
        if (queue.empty())
            return nullptr;
        auto task = std::move(queue.front());
        queue.pop_front();
        return task;
    }

    void work(int ownGeneration)
    {
        while (const auto task = takeTask(ownGeneration))
            task->Run(KorvTools::TIfStarted::Skip);
    }
};

namespace {

// Indexed by the number of workers. They are made with this library, so they outlive the libraries that use them.
CAsyncProcessor sharedProcessors[CAsyncProcessor::MaxThreadCount + 1] = {CAsyncProcessor(1, false), CAsyncProcessor(1),
    CAsyncProcessor(2), CAsyncProcessor(3), CAsyncProcessor(4), CAsyncProcessor(5)};

int getWorkerCount(int threadCount, bool isParallelAllowed)
{
    return isParallelAllowed ? std::clamp(threadCount, 1, CAsyncProcessor::MaxThreadCount) : 0;
}

} // namespace

CAsyncProcessor::CAsyncProcessor(int threadCount, bool isParallelAllowed)
{
    if (const int workerCount = getWorkerCount(threadCount, isParallelAllowed); workerCount > 0)
        pool = std::make_unique<CWorkerPool>(workerCount);
}

CAsyncProcessor::~CAsyncProcessor()
{
    // A running task may still need the executor, so the pool must be in place until its workers have ended.
    if (pool != nullptr)
        pool->Join();
}

CAsyncProcessor& CAsyncProcessor::Shared(int threadCount, bool isParallelAllowed)
{
    return sharedProcessors[getWorkerCount(threadCount, isParallelAllowed)];
}

void CAsyncProcessor::JoinSharedWorkers()
{
    for (const CAsyncProcessor& processor : sharedProcessors) {
        if (processor.pool != nullptr)
            processor.pool->Join();
    }
}

int CAsyncProcessor::ThreadCount() const
{
    return pool != nullptr ? static_cast<int>(pool->ThreadCount()) : 1;
}

KorvTools::ITaskExecutor* CAsyncProcessor::Executor() const
{
    return pool.get();
}

} // namespace Pagora::Async
