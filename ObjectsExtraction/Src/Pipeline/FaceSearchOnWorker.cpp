#include "ObjectsExtraction/Src/Pipeline/FaceSearchOnWorker.h"

namespace Pagora {

CObjectsExtractor::CFaceSearchOnWorker::CFaceSearchOnWorker(
    CObjectsExtractor& extractor, Async::CAsyncProcessor& processor, bool isWanted) :
    extractor(extractor)
{
    // A page without a black-and-white image fails where a step first needs one, as it would without the workers.
    if (!isWanted || extractor.data.Faces != nullptr || processor.ThreadCount() <= 1
        || extractor.facesNeedColorWorkingImage() || extractor.data.Page->GetBWImage() == nullptr)
        return;
    {
        const CStepFlag flag(extractor, TExtractionStep::Faces);
        search = extractor.prepareFaceSearch();
    }
    // The failure is kept as it is, since the future would raise another in its place.
    future = Async::RunFunction(processor, [this] {
        try {
            search.Found = searchFaces(*search.Image);
        } catch (...) {
            failure = std::current_exception();
        }
    });
}

void CObjectsExtractor::CFaceSearchOnWorker::Finish()
{
    Korv::Assert(IsStarted());
    future.Wait();
    if (failure != nullptr)
        std::rethrow_exception(failure);
    const CStepFlag flag(extractor, TExtractionStep::Faces);
    extractor.storeFaces(search);
}

} // namespace Pagora
