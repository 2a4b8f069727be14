// The targets: an A4 300 dpi text page is transposed in at most 10 ms, and a region of 50,000 rectangles is built in at
// most 50 ms.
#include "Benchmarks/Support/PageBenchmark.h"
#include "Toolset/Images/ImageFunctions.h"
#include "Toolset/Images/ImageTransforms.h"
#include "Toolset/Images/Regions.h"

#include <random>

namespace Pagora {
namespace {

// The work is captured by value because the benchmark calls it after this function has returned.
// The inner lambda can capture by reference, since it is used while the page is being measured.
template<class TWork>
CPageBenchmark onBlackWhite(const char* name, TWork work)
{
    return {name, [work](benchmark::State& state, const CPage& page) {
                page.Measure(state, [&] { return work(*page.BWImage); });
            }};
}

// This differs from onBlackWhite only in passing the source image of the page.
template<class TWork>
CPageBenchmark onGray(const char* name, TWork work)
{
    return {name, [work](benchmark::State& state, const CPage& page) {
                page.Measure(state, [&] { return work(*page.SourceImage); });
            }};
}

using Image::IImage;

// Functions given by name are called with the image alone. Those that need more arguments, such as
// the exponent 1 for halving, are wrapped in a lambda.
const CPageBenchmark pageBenchmarks[] = {
    onBlackWhite("transpose", TransposeBWImage),
    onBlackWhite("copy", CopyImage),
    onBlackWhite("invert", [](const IImage& image) { return InvertImage(image); }),
    onBlackWhite("halve", [](const IImage& image) { return ScaleImageByPowerOfTwo(image, 1); }),
    onBlackWhite("regionOfInk", CreateRegionFromBWImage),
    onGray("transposeGray", [](const IImage& image) { return TransposeImage(image); }),
    onGray("halveGray", [](const IImage& image) { return ScaleImageByPowerOfTwo(image, 1); }),
    onGray("stretchGray",
        [](const IImage& image) {
            // The target size is fixed, whatever the size of the page.
            return StretchImageToSize(image, {1000, 1400}, 120);
        }),
    onGray("binarize", BinarizeImage),
};

// Rectangles the size of letters, scattered over an A4 page.
void regionOfRects(benchmark::State& state)
{
    std::mt19937 random(1);
    // The result runs from 0 to limit - 1.
    const auto below = [&](int limit) { return static_cast<int>(random() % limit); };
    std::vector<Korv::CRect> rects(state.range());
    // Adding 1 keeps every rectangle from being empty. One may reach past the page: a left of 2479
    // and a width of 20 end at 2499. Braces evaluate their elements from left to right, so the
    // same seed gives the same rectangles.
    for (Korv::CRect& rect : rects)
        rect = {Korv::CPoint{below(2480), below(3508)}, Korv::CSize{1 + below(20), 1 + below(30)}};
    for ([[maybe_unused]] auto iteration : state)
        benchmark::DoNotOptimize(CreateRegionFromRects(rects));
}

BENCHMARK(regionOfRects)->Arg(50'000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Pagora
