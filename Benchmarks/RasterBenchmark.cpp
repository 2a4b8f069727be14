// The passes over a whole page that every step stands on. Components should take at most half a yardstick.
#include "Benchmarks/Support/PageBenchmark.h"
#include "ObjectsExtraction/Src/Model/ModuleMemory.h"
#include "ObjectsExtraction/Src/Raster/GradientImages.h"
#include "ObjectsExtraction/Src/Raster/RasterComponentsExtractor.h"
#include "ObjectsExtraction/Src/Separators/RawBlackSeparators.h"
#include "Toolset/Images/ImageTransforms.h"

namespace Pagora {
namespace {

// With the memory that a call of the module has.
template<class Work>
void measureCall(benchmark::State& state, const CPage& page, Work work)
{
    const CModuleMemory memory;
    page.Measure(state, [&work] {
        const CApiCallFrame frame;
        return work();
    });
}

void extractComponents(benchmark::State& state, const CPage& page)
{
    measureCall(state, page, [&] { return CRasterComponentsExtractor(*page.BWImage).Extract().Count(); });
}

void extractComponentsWithRasters(benchmark::State& state, const CPage& page)
{
    measureCall(
        state, page, [&] { return CRasterComponentsExtractor(*page.BWImage).ExtractWithRasters().Components.Count(); });
}

void calculateGradients(benchmark::State& state, const CPage& page)
{
    const Korv::CPtr<Image::IImage> gray = ConvertImageToGray(*page.SourceImage);
    measureCall(state, page, [&] { return BuildGradientRleImages(*gray); });
}

void buildRawSeparators(benchmark::State& state, const CPage& page)
{
    const int resolution = Image::GetImageResolution(*page.BWImage);
    const CBlackSeparatorLimits limits{CPoints{14}.ToPixels(resolution), CPoints{29, 2}.ToPixels(resolution), 8};
    measureCall(state, page, [&] { return BuildRawSeparators({limits}, *page.BWImage, *CreateRegion()).Count(); });
}

const CPageBenchmark components("components", extractComponents);
const CPageBenchmark componentsWithRasters("componentsWithRasters", extractComponentsWithRasters);
const CPageBenchmark gradients("gradients", calculateGradients);
const CPageBenchmark rawSeparators("rawSeparators", buildRawSeparators);

} // namespace
} // namespace Pagora
