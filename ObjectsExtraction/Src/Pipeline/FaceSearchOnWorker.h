// The faces step of extract-everything, with its search on a worker. The search reads nothing but its image, so it
// runs while this thread prepares the networks and goes through the classic steps; the faces are stored, and a failure
// of the search is raised as it was thrown, where the classic steps come to the faces. The results and the errors are
// those of the step run in its place.
#pragma once

#include "ObjectsExtraction/Src/Pipeline/ObjectsExtractor.h"
#include "Toolset/Async/Async.h"

#include <atomic>
#include <exception>

namespace Pagora {

class CObjectsExtractor::CFaceSearchOnWorker {
public:
    // Starts the search where it is wanted and a worker may take it, unless the faces are there or the image of the
    // search needs a step of its own, whose place it would take. Making the image of the search reads the page alone;
    // where that fails, the step is left to its place, where it fails again.
    CFaceSearchOnWorker(CObjectsExtractor& extractor, Async::CAsyncProcessor& processor, bool isWanted);
    CFaceSearchOnWorker(const CFaceSearchOnWorker&) = delete;
    CFaceSearchOnWorker& operator=(const CFaceSearchOnWorker&) = delete;
    // A search that was not finished is dropped: it does not start any more, and one that runs is waited for.
    ~CFaceSearchOnWorker();

    // The faces step at its place: the faces of the search are stored, or the step is run here when the search was
    // not started.
    void Finish();

private:
    CObjectsExtractor& extractor;
    CFaceSearch search;
    std::exception_ptr failure;
    std::atomic<bool> isDropped = false;
    Async::CFuture future;
};

} // namespace Pagora
