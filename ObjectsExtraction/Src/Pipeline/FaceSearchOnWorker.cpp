/*
 * Splits the faces step in two: the calling thread prepares the search and later stores its faces,
 * and a worker only runs the search between them. The task works through this object's own fields,
 * so the object must stay in place until Finish or the destructor has settled the future.
 */
#include "ObjectsExtraction/Src/Pipeline/FaceSearchOnWorker.h"

namespace Pagora {

CObjectsExtractor::CFaceSearchOnWorker::CFaceSearchOnWorker(
    CObjectsExtractor& extractor, Async::CAsyncProcessor& processor, bool isWanted) :
    extractor(extractor)
{
    const CExtractionData& data = extractor.data;
    if (!isWanted || data.Faces != nullptr || processor.ThreadCount() <= 1 || extractor.facesNeedColorWorkingImage()
        || data.PageRect.IsEmpty())
        return;
    try {
        const CStepFlag flag(extractor, TExtractionStep::Faces);
        search = extractor.prepareFaceSearch();
    } catch (...) {
        // The future stays invalid here, and that is how Finish knows to run the whole step
        // itself.
        search = {};
        return;
    }
    // The failure is kept as it is, since the future would raise another in its place.
    future = Async::RunFunction(processor, [this] {
        if (isDropped)
            return;
        try {
            search.Found = searchFaces(*search.Image);
        } catch (...) {
            failure = std::current_exception();
        }
    });
}

CObjectsExtractor::CFaceSearchOnWorker::~CFaceSearchOnWorker()
{
    isDropped = true;
    future.Abandon();
}

void CObjectsExtractor::CFaceSearchOnWorker::Finish()
{
    if (!future.IsValid()) {
        extractor.ExtractFaces();
        return;
    }
    future.Wait();
    // The worker writes the failure and the found faces without a lock, so neither may be read
    // before the wait is over.
    if (failure != nullptr)
        std::rethrow_exception(failure);
    const CStepFlag flag(extractor, TExtractionStep::Faces);
    extractor.storeFaces(search);
}

} // namespace Pagora
