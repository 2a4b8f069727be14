// The faces step of extract-everything, with its search on a worker. The search reads nothing but its image, so it
// runs while this thread prepares the networks and goes through the classic steps; the faces are stored, and a failure
// of the search is raised as it was thrown, where the classic steps come to the faces. The results and the errors are
// those of the step run in its place.
#pragma once

#include "ObjectsExtraction/Src/Pipeline/ObjectsExtractor.h"
#include "Toolset/Async/Async.h"

#include <exception>

namespace Pagora {

class CObjectsExtractor::CFaceSearchOnWorker {
public:
    // Starts the search unless it is not wanted, the faces are there, the processor has no worker to spare, or making
    // the image of the search could fail otherwise than in the steps' own order; the step then keeps its place.
    CFaceSearchOnWorker(CObjectsExtractor& extractor, Async::CAsyncProcessor& processor, bool isWanted);
    CFaceSearchOnWorker(const CFaceSearchOnWorker&) = delete;
    CFaceSearchOnWorker& operator=(const CFaceSearchOnWorker&) = delete;
    // A search that was not finished is waited for and dropped.
    ~CFaceSearchOnWorker() { future.Abandon(); }

    bool IsStarted() const { return future.IsValid(); }
    // Waits for the search and stores the faces. It must have been started.
    void Finish();

private:
    CObjectsExtractor& extractor;
    CFaceSearch search;
    std::exception_ptr failure;
    Async::CFuture future;
};

} // namespace Pagora
