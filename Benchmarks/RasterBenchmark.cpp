// The passes over a whole page that every step stands on. Components should take at most half a yardstick.
#include "Benchmarks/Support/PageBenchmark.h"
#include "ObjectsExtraction/Src/Raster/GradientImages.h"
#include "ObjectsExtraction/Src/Raster/RasterComponentsExtractor.h"
#include "ObjectsExtraction/Src/Separators/RawBlackSeparators.h"
#include "Toolset/Images/ImageTransforms.h"

namespace Pagora {
namespace {

// A new extractor is made in each call, so nothing found earlier can shorten the next one.
void extractComponents(benchmark::State& state, const CPage& page)
{
    page.MeasureCall(state, [&] { return CRasterComponentsExtractor(*page.BWImage).Extract().Count(); });
}

// Set beside the plain extraction, this shows what collecting the rasters adds.
void extractComponentsWithRasters(benchmark::State& state, const CPage& page)
{
    page.MeasureCall(
        state, [&] { return CRasterComponentsExtractor(*page.BWImage).ExtractWithRasters().Components.Count(); });
}

void calculateGradients(benchmark::State& state, const CPage& page)
{
    // The conversion to gray is done before the measurement, which then covers the gradients
    // alone.
    const Korv::CPtr<Image::IImage> gray = ConvertImageToGray(*page.SourceImage);
    page.MeasureCall(state, [&] { return BuildGradientRleImages(*gray); });
}

void buildRawSeparators(benchmark::State& state, const CPage& page)
{
    const int resolution = Image::GetImageResolution(*page.BWImage);
    // Limits given in points keep their size on paper at any resolution: 14 points are about 58
    // pixels at 300 dpi. The last limit is passed without conversion.
    const CBlackSeparatorLimits limits{CPoints{14}.ToPixels(resolution), CPoints{29, 2}.ToPixels(resolution), 8};
    // The region is created within the measured call, and as a temporary it lives until the
    // separators have been counted.
    page.MeasureCall(state, [&] { return BuildRawSeparators({limits}, *page.BWImage, *CreateRegion()).Count(); });
}

const CPageBenchmark components("components", extractComponents);
const CPageBenchmark componentsWithRasters("componentsWithRasters", extractComponentsWithRasters);
const CPageBenchmark gradients("gradients", calculateGradients);
const CPageBenchmark rawSeparators("rawSeparators", buildRawSeparators);

} // namespace
} // namespace Pagora
