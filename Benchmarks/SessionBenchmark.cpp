// Words and lines of each page as a host asks for them, with every step that they need: components, separators,
// classification, building and filtering. At most ten yardsticks, and four in fast mode.
//
// Beside them, 500 pages through one session, which must leave its memory as it was after the first hundred, and pages
// of noise.
#include "Benchmarks/Support/PageBenchmark.h"
#include "ObjectsExtraction/Inc/PlainPageImage.h"
#include "ObjectsExtraction/Src/Api/ObjectsExtraction.h"
#include "Tests/Support/TestPage.h"

#include <unistd.h>

#include <fstream>
#include <vector>

namespace Pagora {
namespace {

enum class TMode { Normal, Fast };
enum class TKinds { Words, WordsAndLines };

template<class Object, class... Containers>
std::vector<const Object*> gather(const Containers*... containers)
{
    std::vector<const Object*> objects;
    (objects.insert(objects.end(), containers->begin(), containers->end()), ...);
    return objects;
}

// The objects of a fresh result, so that nothing is reused from the iteration before.
int extract(IObjectsExtraction& entry, IObjectsExtractionSession& session, const Image::IImage& page, TKinds kinds)
{
    const auto images = Korv::MakeObject<CImageSet>(Korv::CPtr<const Image::IImage>(&page));
    const Korv::CPtr<IExtractedObjects> objects =
        session.ExtractObjects(Korv::MakeObject<CPlainPageImage>(images), nullptr, nullptr, 0);
    const auto words = gather<CWordFragment>(objects->GetHorzWordFragments(), objects->GetVertWordFragments());
    if (kinds == TKinds::Words)
        return static_cast<int>(words.size());
    const auto separators = gather<CRectangularObject>(objects->GetHorzBlackSeparators(),
        objects->GetVertBlackSeparators(), objects->GetHorzDottedSeparators(), objects->GetVertDottedSeparators(),
        objects->GetHorzGradientSeparators(), objects->GetVertGradientSeparators());
    const Korv::CPtr<CLineFragments> lines = session.BuildLineFragments(words, separators, objects.Get(),
        entry.CreateLineFragmentsBuilderingParams(TTextGraphicsType::Latin),
        entry.CreateLineFragmentsFilteringParams());
    return static_cast<int>(lines->GetObjects().size());
}

template<TKinds Kinds, TMode Mode>
void extractText(benchmark::State& state, const CPage& page)
{
    const auto entry = Korv::MakeObject<CObjectsExtraction>();
    const Korv::CPtr<IObjectsExtractionParams> params = entry->CreateObjectsExtractionParams(TTextGraphicsType::Latin);
    params->SetFastMode(Mode == TMode::Fast);
    const auto session = entry->CreateObjectsExtractionSession(entry->NormaliseParams(params));
    page.Measure(state, [&] { return extract(*entry, *session, *page.BWImage, Kinds); });
}

const CPageBenchmark words("words", extractText<TKinds::Words, TMode::Normal>);
const CPageBenchmark wordsAndLines("wordsAndLines", extractText<TKinds::WordsAndLines, TMode::Normal>);
const CPageBenchmark fastWords("fastWords", extractText<TKinds::Words, TMode::Fast>);
const CPageBenchmark fastWordsAndLines("fastWordsAndLines", extractText<TKinds::WordsAndLines, TMode::Fast>);

// An A4 page of single black pixels at 300 dpi, the share of black given in percent: as hostile a page as a scanner
// can send, which must still take at most five seconds.
void WordsAndLinesOfNoise(benchmark::State& state)
{
    constexpr int Width = 2480, Height = 3508, Resolution = 300;
    Testing::CTestPage page(Width, Height, Resolution);
    page.Noise({0, 0, Width, Height}, static_cast<double>(state.range()) / 100);
    const auto image = page.BWImage();

    const auto entry = Korv::MakeObject<CObjectsExtraction>();
    const auto session =
        entry->CreateObjectsExtractionSession(entry->CreateObjectsExtractionParams(TTextGraphicsType::Latin));
    for ([[maybe_unused]] auto iteration : state)
        benchmark::DoNotOptimize(extract(*entry, *session, *image, TKinds::WordsAndLines));
}
BENCHMARK(WordsAndLinesOfNoise)->Arg(2)->Arg(10)->Arg(25)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();

// The resident memory of the process, in kibibytes.
double residentKiB()
{
    long totalPages = 0;
    long residentPages = 0;
    std::ifstream("/proc/self/statm") >> totalPages >> residentPages;
    return static_cast<double>(residentPages) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1024;
}

// A4 pages of text in columns whose count and size change from page to page, so that the session meets every size.
Korv::CPtr<Image::IImage> drawnPage(int number)
{
    constexpr int Width = 2480, Height = 3508, Margin = 150;
    const int columns = 1 + number % 3;
    const int points = 8 + number % 5;
    Testing::CTestPage page(Width, Height);
    const int pitch = (Width - 2 * Margin) / columns;
    for (int column = 0; column < columns; ++column) {
        for (int y = Margin + number % 7 * 40; y < Height - Margin; y += 5 * points)
            page.Text({Margin + column * pitch, y}, "Traders came by sea with cloth", {.Points = points});
    }
    if (number % 4 == 0)
        page.Fill({Margin, Height / 2, Width - Margin, Height / 2 + 4});
    return page.BWImage();
}

void ManyPagesInOneSession(benchmark::State& state)
{
    constexpr int PageKinds = 12, SettledPageCount = 100;
    std::vector<Korv::CPtr<Image::IImage>> pages;
    for (int number = 0; number < PageKinds; ++number)
        pages.push_back(drawnPage(number));

    const auto entry = Korv::MakeObject<CObjectsExtraction>();
    const auto session =
        entry->CreateObjectsExtractionSession(entry->CreateObjectsExtractionParams(TTextGraphicsType::Latin));
    int number = 0;
    double settled = 0;
    for ([[maybe_unused]] auto iteration : state) {
        benchmark::DoNotOptimize(extract(*entry, *session, *pages[number % PageKinds], TKinds::WordsAndLines));
        if (++number == SettledPageCount)
            settled = residentKiB();
    }
    state.counters["settledKiB"] = settled;
    state.counters["growthKiB"] = residentKiB() - settled;
}
BENCHMARK(ManyPagesInOneSession)->Iterations(500)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Pagora
