// The detection context of the page, made once, on the first request of a step that reads the networks.
#include "ObjectsExtraction/Src/Model/CallFrame.h"
#include "ObjectsExtraction/Src/Neural/IdSegLinksResultsExtractor.h"
#include "ObjectsExtraction/Src/Pipeline/ObjectsExtractionContextCreator.h"
#include "ObjectsExtraction/Src/Pipeline/ObjectsExtractor.h"

#include <algorithm>

namespace Pagora {

void CObjectsExtractor::CreateObjectsDetectionContext()
{
    if (data.DetectionContext != nullptr)
        return;
    ensurePageRect();
    const CObjectsExtractionContextCreator creator(Korv::NotNull(data.Page->GetImageSet()), data.PageRect.ToRect(),
        data.Params->GetInfoProcessingMode(), data.Content, data.Params->GetTextGraphicsType(), data.Region,
        data.Params->GetLowMemoryMode());
    CObjectsDetectionContext made;
    creator.CreateContext(made);

    // The stored context keeps nothing of the call, so its converter is copied onto the result heap.
    const CResultHeapSwitcher resultHeap;
    auto stored = std::make_unique<CObjectsDetectionContext>();
    made.CopyTo(*stored);
    Korv::Assert(data.DetectionContext == nullptr);
    data.DetectionContext = std::move(stored);
}

bool CObjectsExtractor::UsesSegLinks() const
{
    const TTextGraphicsType script = data.Params->GetTextGraphicsType();
    return std::ranges::find(SegLinksModeCodes, data.PageCodeA) != SegLinksModeCodes.end()
        && (script == TTextGraphicsType::Latin || script == TTextGraphicsType::Cyrillic);
}

} // namespace Pagora
