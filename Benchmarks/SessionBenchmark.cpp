// Words and lines of each page as a host asks for them, with every step that they need: components, separators,
// classification, building and filtering. At most ten yardsticks, and four in fast mode.
#include "Benchmarks/Support/PageBenchmark.h"
#include "ObjectsExtraction/Inc/PlainPageImage.h"
#include "ObjectsExtraction/Src/Api/ObjectsExtraction.h"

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

} // namespace
} // namespace Pagora
