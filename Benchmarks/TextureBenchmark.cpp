// Image preprocessing looks for textures on every page twice, on the page and on its negative, and erases what it
// finds; a page without any texture should cost little more than the two scans that rule every cell out.
#include "Benchmarks/Support/PageBenchmark.h"
#include "ObjectsExtraction/Src/Model/Params/ObjectsExtractionParams.h"
#include "ObjectsExtraction/Src/Preprocessing/Texture/TextureEraser.h"
#include "ObjectsExtraction/Src/Preprocessing/Texture/TextureExtractor.h"

namespace Pagora {
namespace {

void searchAndErase(benchmark::State& state, const CPage& page)
{
    int regionCount = 0;
    page.MeasureCall(state, [&] {
        const auto params = Korv::MakeObject<CObjectsExtractionParams>(TTextGraphicsType::Latin);
        Korv::CPtr<const Image::IImage> image = page.BWImage;
        regionCount = 0;
        for (const bool isInverted : {false, true}) {
            const auto regions = CTextureExtractor(*page.BWImage, nullptr, {.IsInverted = isInverted}).Extract();
            regionCount += regions->GetCount();
            image = EraseTextureRegions(*params, *image, *regions);
        }
        return image->GetHeight();
    });
    state.counters["regions"] = regionCount;
}

const CPageBenchmark textures("textures", searchAndErase);

} // namespace
} // namespace Pagora
