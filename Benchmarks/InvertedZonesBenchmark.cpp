// Every page is searched for inverted zones first, so a page of text without any should take at most two yardsticks.
#include "Benchmarks/Support/PageBenchmark.h"
#include "ObjectsExtraction/Src/Zones/InvertedZonesExtractor.h"

namespace Pagora {
namespace {

CPageBenchmark::TBody searchForZones(bool isFastMode)
{
    return [isFastMode](benchmark::State& state, const CPage& page) {
        int zoneCount = 0;
        page.MeasureCall(state, [&] {
            CInvertedZonesExtractor extractor(*page.BWImage, TTextGraphicsType::Universal);
            extractor.IsFastMode = isFastMode;
            CInvertedZonesList zones;
            extractor.Extract(zones);
            return zoneCount = zones.Count();
        });
        state.counters["zones"] = zoneCount;
    };
}

const CPageBenchmark invertedZones("invertedZones", searchForZones(/*isFastMode=*/false));
const CPageBenchmark invertedZonesFast("invertedZonesFast", searchForZones(/*isFastMode=*/true));

} // namespace
} // namespace Pagora
