#include "Toolset/Async/ProcessorWorkSharing.h"

#include "Toolset/Async/Async.h"

#include <algorithm>
#include <atomic>

namespace Pagora::Async {

void CProcessorWorkSharing::ForEachPart(int partCount, const std::function<void(int part)>& work)
{
    std::atomic<int> nextPart = 0;
    const auto takeParts = [&] {
        try {
            for (int part = nextPart++; part < partCount; part = nextPart++)
                work(part);
        } catch (...) {
            // The others stop after their current part.
            nextPart = partCount;
            throw;
        }
    };
    // A helper that starts when the parts are all taken returns at once, and one that has not started when this
    // thread waits for it is run here.
    Async::CFutures helpers;
    const int helperCount = std::min(processor.ThreadCount(), partCount) - 1;
    for (int helper = 0; helper < helperCount; ++helper)
        helpers.Add(Async::RunFunction(processor, takeParts));
    takeParts();
    helpers.Wait();
}

} // namespace Pagora::Async
