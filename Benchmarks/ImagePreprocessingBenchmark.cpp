// Image preprocessing searches a page for porous text, textures and dot-matrix text, and repairs what it finds. All of
// it together should stay within a few times the cost of finding the page's connected components.
#include "Benchmarks/Support/PageBenchmark.h"
#include "ObjectsExtraction/Inc/PlainPageImage.h"
#include "ObjectsExtraction/Src/Model/Params/ImagePreprocessingObjectsExtractionParams.h"
#include "ObjectsExtraction/Src/Model/Params/ObjectsExtractionParams.h"
#include "ObjectsExtraction/Src/Pipeline/ImagePreprocessingObjects.h"

namespace Pagora {
namespace {

void searchAndRepair(benchmark::State& state, const CPage& page)
{
    const auto params = Korv::MakeObject<CObjectsExtractionParams>(TTextGraphicsType::Latin);
    const auto preprocessingParams = Korv::MakeObject<CImagePreprocessingObjectsExtractionParams>();
    const auto images = Korv::MakeObject<CImageSet>(page.BWImage);
    int regionCount = 0;
    page.MeasureCall(state, [&] {
        const auto result = MakeImagePreprocessingObjects(*images, nullptr, nullptr, *params, *preprocessingParams);
        const int height = result->GetBlackWhiteImage()->GetHeight();
        regionCount = result->GetTextureRegions()->GetCount() + result->GetPorousTextRegions()->GetCount()
            + result->GetMatrixPrinterRegions()->GetCount();
        return height;
    });
    state.counters["regions"] = regionCount;
}

const CPageBenchmark preprocessing("preprocessing", searchAndRepair);

} // namespace
} // namespace Pagora
