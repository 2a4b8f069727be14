// A barcode query runs the finder network on the page fitted into 1024 pixels, after the launch criterion's smaller
// network has said yes; what follows the networks should cost little beside them.
#include "Benchmarks/Support/PageBenchmark.h"
#include "ObjectsExtraction/Barcodes/BarcodeDetector.h"
#include "ObjectsExtraction/Inc/PlainPageImage.h"

namespace Pagora {
namespace {

void detectBarcodes(benchmark::State& state, const CPage& page)
{
    const auto images = Korv::MakeObject<CImageSet>(page.BWImage);
    images->GrayImage = page.SourceImage;
    int barcodeCount = 0;
    page.MeasureCall(state, [&] {
        CBarcodeDetector detector({.ImageSet = images}, TBarcodeDetectorMode::Classic);
        CBarcodeHypotheses found;
        detector.Detect(AllBarcodeTypes | AdditionalBarcodeTypes, found);
        return barcodeCount = static_cast<int>(found.size());
    });
    state.counters["barcodes"] = barcodeCount;
}

const CPageBenchmark barcodes("barcodes", detectBarcodes);

} // namespace
} // namespace Pagora
