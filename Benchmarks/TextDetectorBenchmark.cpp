// The text detector on the trained heads of each page: printed text, handwriting and signatures, without the networks
// themselves.
#include "Benchmarks/Support/PageBenchmark.h"
#include "ObjectsExtraction/Src/Neural/BackboneCalculator.h"
#include "ObjectsExtraction/Src/Neural/TextDetector.h"
#include "Toolset/Images/Converters.h"

namespace Pagora {
namespace {

// The heads are calculated once, before the measured loop, so the networks add nothing to the
// time. The detector gets plain pointers to the heads, the converter and the empty word list, so
// their owners must outlive `MeasureCall`.
void detectText(benchmark::State& state, const CPage& page)
{
    CBackboneCalculator calculator(CBackboneCalculatorSettings{.PageImage = page.SourceImage});
    calculator.PreparePatches();
    const std::unique_ptr<CObjectDetectionHeadsResults> heads = calculator.CalculateHeads(AllHeadTypes);
    const CObjectsDetectionContext context{{GetImageRect(*page.SourceImage)}};
    const auto converter = CreateCoordinatesConverter(GetImageRect(*page.SourceImage).Size());
    const auto noWords = Korv::MakeObject<CWordFragments>();
    // The lists are local to the call and die before its frame does; the sum that leaves is a
    // plain number and holds none of their memory.
    page.MeasureCall(state, [&] {
        CWordFragmentsList horizontal;
        CWordFragmentsList vertical;
        CWordFragmentsList handwriting;
        const CTextDetector detector(TTextGraphicsType::Latin, 0, GetImageResolution(*page.SourceImage), heads.get(),
            converter.Get(), noWords.Get(), noWords.Get(), context, false);
        detector.Detect(horizontal, vertical, handwriting);
        return horizontal.Count() + vertical.Count() + handwriting.Count();
    });
}

const CPageBenchmark detecting("text detector", detectText);

} // namespace
} // namespace Pagora
