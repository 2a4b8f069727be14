#include "Toolset/Async/ProcessorWorkSharing.h"

#include "Toolset/Async/Async.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>

namespace Pagora::Async {

void CProcessorWorkSharing::ForEachPart(int partCount, const std::function<void(int part)>& work)
{
    std::atomic<int> nextPart = 0;
    // The failure of the earliest part that failed. The parts are taken in order, so every part before it runs to its
    // end, and the caller gets the same exception as when one thread runs them all.
    std::mutex failureLock;
    int failedPart = partCount;
    std::exception_ptr failure;
    const auto takeParts = [&] {
        for (int part = nextPart++; part < partCount; part = nextPart++) {
            try {
                work(part);
            } catch (...) {
                // The others stop after their current part.
                nextPart = partCount;
                const std::lock_guard guard(failureLock);
                if (part < failedPart) {
                    failedPart = part;
                    failure = std::current_exception();
                }
                return;
            }
        }
    };
    // A helper that starts when the parts are all taken returns at once, and one that has not started when this
    // thread waits for it is run here.
    Async::CFutures helpers;
    const int helperCount = std::min(processor.ThreadCount(), partCount) - 1;
    for (int helper = 0; helper < helperCount; ++helper)
        helpers.Add(Async::RunFunction(processor, takeParts));
    {
        // Any part may fall to a worker, so the parts that this thread takes keep the rules of a task as well: a part
        // that reached for the pools fails here as it would there.
        const Korv::CWorkerTaskScope asATask;
        takeParts();
    }
    helpers.Wait();
    if (failure != nullptr)
        std::rethrow_exception(failure);
}

COptionalWorkSharing::COptionalWorkSharing(CAsyncProcessor* processor)
{
    if (processor != nullptr && processor->ThreadCount() > 1)
        sharing.emplace(*processor);
}

void ForEachPart(Morlen::IWorkSharing* sharing, int partCount, const std::function<void(int part)>& work)
{
    if (sharing != nullptr && partCount > 1) {
        sharing->ForEachPart(partCount, work);
        return;
    }
    // The parts keep the rules of a task here as well, so that a part which reaches for the pools fails alike at one
    // thread and at several, and not only once threads are lent.
    const Korv::CWorkerTaskScope asATask;
    for (int part = 0; part < partCount; ++part)
        work(part);
}

Image::CRowBandsRunner RowBandsOf(Morlen::IWorkSharing* sharing)
{
    if (sharing == nullptr)
        return {};
    return
        [sharing](int bandCount, const std::function<void(int band)>& work) { sharing->ForEachPart(bandCount, work); };
}

} // namespace Pagora::Async
