#include "ObjectsExtraction/Src/Text/SkewedWordsBuilder.h"

#include "Inc/Points.h"
#include "ObjectsExtraction/Src/Text/SkewedWordsMergeQualities.h"
#include "Toolset/Merging/DelaunayTriangulationMergeableObjectsContainer.h"
#include "Toolset/Statistics/OrderStatistics.h"

namespace Pagora {

using namespace SkewedWordsBuilderPrivate;

namespace {

// A letter's longer side reaches the first, and its shorter side stays within the second.
constexpr CPoints MinLetterSize{1};
constexpr CPoints MaxLetterSize{CPoints::PerInch};
// Lower components are marks, and say nothing about the height of the lines.
constexpr CPoints MinLineHeight{3};
constexpr CPoints DefaultLineHeight{10};

using CMergeables = std::vector<Korv::CPtr<CMergeableWordFragment>>;

class CMergedMergeableWordFragmentCreator final : public IMergedObjectCreator<CMergeableWordFragment> {
public:
    Korv::CPtr<CMergeableWordFragment> CreateMergedObject(
        const CMergeableWordFragment& first, const CMergeableWordFragment& second) override
    {
        return Korv::MakeObject<CMergeableWordFragment>(first, second);
    }
};

// A word grows at its ends, so its neighbours are what lies next to these.
struct CObjectApproximationPolicy {
    static std::array<CSPoint, 2> GetApproximationPoints(const CMergeableWordFragment& word)
    {
        return word.GetEndPoints();
    }
};

bool isLetterSized(const CSRect& rect, int resolution)
{
    return rect.LongerSide() >= MinLetterSize.ToPositivePixels(resolution)
        && rect.ShorterSide() <= MaxLetterSize.ToPositivePixels(resolution);
}

int estimateLineHeight(const CMergeables& letters, int resolution)
{
    const int minHeight = MinLineHeight.ToPositivePixels(resolution);
    std::vector<int> heights;
    for (const CMergeableWordFragment* letter : letters) {
        if (letter->Rect().Height() >= minHeight)
            heights.push_back(letter->Rect().Height());
    }
    return heights.empty() ? DefaultLineHeight.ToPositivePixels(resolution) : GetMedian(heights);
}

// Takes the letters, so that those merged away can go while the words grow: on a page of noise they are most.
CMergeables mergeIntoWords(CMergeables letters, int lineHeight, const CSRect& page, TSkewedWordsMode mode)
{
    CMergedMergeableWordFragmentCreator creator;
    CDelaunayTriangulationMergeableObjectsContainer<CMergeableWordFragment, CObjectApproximationPolicy> container(
        letters, creator);
    letters = {};

    CMergeQualityCalculator calculator(lineHeight, page, mode);
    CBestFoundBuilder<CMergeableWordFragment>(calculator).Build(container);
    if (mode == TSkewedWordsMode::Receipt) {
        CReceiptDigitsMergeQualityCalculator digitsCalculator(lineHeight);
        CConnectedComponentsBasedBuilder<CMergeableWordFragment>(digitsCalculator).Build(container);
    }
    return container.GetObjects();
}

} // namespace

void CSkewedWordsBuilder::Build(
    std::span<const CRasterComponent* const> components, std::vector<Korv::CPtr<CSkewedWordFragment>>& words) const
{
    // Every fragment of the build, the merged ones and those that the receipt qualities try, ends with it.
    const Korv::CBlockPool<CMergeableWordFragment> fragmentPool;
    CMergeables letters;
    std::vector<const CRasterComponent*> setApart;
    for (const CRasterComponent* component : components) {
        if (isLetterSized(component->Rect(), Resolution()))
            letters.push_back(Korv::MakeObject<CMergeableWordFragment>(*component, *source));
        else
            setApart.push_back(component);
    }

    const Image::IImage& page = Korv::NotNull(source->GetImage());
    const CSRect pageRect(0, 0, page.GetWidth(), page.GetHeight());
    const int lineHeight = estimateLineHeight(letters, Resolution());
    for (const CMergeableWordFragment* word : mergeIntoWords(std::move(letters), lineHeight, pageRect, mode)) {
        words.push_back(
            Korv::MakeObject<CSkewedWordFragment>(word->Rect(), source->CreateImage(word->Rect(), word->Components()),
                word->Slope(), word->GetThickness(), word->GetLength()));
    }
    for (const CRasterComponent* component : setApart) {
        const CSRect& rect = component->Rect();
        words.push_back(Korv::MakeObject<CSkewedWordFragment>(
            rect, source->CreateImage(rect, {component}), 0., rect.Height(), rect.Width()));
    }
}

} // namespace Pagora
