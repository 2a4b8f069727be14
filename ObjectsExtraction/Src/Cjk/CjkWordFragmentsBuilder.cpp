/*
 * Turns a list of single-component fragments into words. The components are gathered into
 * candidate letters, each scored by the seeds model, and letters that seem to span two lines are
 * broken into their components. The seeds are then taken from best to worst, and each whose
 * components are all still free grows into a word, which draws its nodes out of the list and joins
 * it at the end. The context shared by all the words records which components are used.
 */
#include "ObjectsExtraction/Src/Cjk/CjkWordFragmentsBuilder.h"

#include "ObjectsExtraction/Src/Cjk/CjkLettersCache.h"
#include "ObjectsExtraction/Src/Cjk/CjkModels.h"
#include "ObjectsExtraction/Src/Cjk/CjkWordFragmentHypothesis.h"
#include "ObjectsExtraction/Src/Text/XTextWordsMatcher.h"
#include "Platform/Classification/FeaturesCalculator.h"
#include "Toolset/Statistics/NumericalTools.h"
#include "Toolset/Statistics/OrderStatistics.h"

namespace Pagora {

namespace {

constexpr CPoints DefaultSymbolSize{10};

using CNodesByComponent = Korv::CMap<const CRasterComponent*, CWordFragmentListNode*>;

std::vector<const CRasterComponent*> CollectComponents(const CWordFragmentsList& fragments)
{
    std::vector<const CRasterComponent*> components;
    components.reserve(fragments.Count());
    for (const CWordFragmentListNode& node : fragments) {
        Korv::Assert(node->Components().size() == 1);
        components.push_back(node->Components().front());
    }
    return components;
}

// Absorbs the nodes of the word's components.
CWordFragmentListNode::CPtr CreateWordFragment(
    const CCjkWordFragmentHypothesis& word, const CWordsBuilderingParams& params, const CNodesByComponent& nodes)
{
    // A component may belong to one word only, as its node is detached from the list here and
    // merged into the result.
    CWordFragmentListNode::CPtr result = CreateWordFragmentNode(params.IsInverted, params.Orientation);
    for (const CCjkWordFragmentPartHypothesis& part : word.Parts()) {
        for (const CRasterComponent* component : part.Components)
            MergeWordFragments(*result, *nodes.Get(component)->Detach());
    }
    return result;
}

} // namespace

CCjkWordFragmentsBuilder::CCjkWordFragmentsBuilder(const CWordsBuilderingParams& params) :
    CDebugInfoLogger(params.Resolution), params(params), seedsClassifier(CjkModels::Seeds(params.UseLowResClassifiers))
{}

void CCjkWordFragmentsBuilder::Build(CWordFragmentsList& fragments) const
{
    const CComponents components = CollectComponents(fragments);
    CSeeds seeds = PrepareContainers(components);
    SplitMultilineSeeds(EstimateSymbolSize(seeds), seeds);
    // Negating the quality puts the best seeds first, and the rectangle settles ties by place on
    // the page. The sort has to follow the split, which leaves new seeds unsorted at the end.
    std::ranges::stable_sort(seeds, {}, [](const CSeed& seed) {
        const CSRect& rect = seed.Letter->Rect();
        return std::tuple(-seed.Quality, rect.Left, rect.Top, rect.Right, rect.Bottom);
    });
    BuildHypotheses(seeds, components, fragments);

    // Runs last because it works on the finished list, with the new words in it.
    if (!params.UseLowResClassifiers && params.XObjects != nullptr) {
        CXTextWordsMatcher(Resolution())
            .MarkWordFragmentsByXObjects(
                *params.XObjects, params.TextGraphicsType, Korv::NotNull(params.XItems), params.XItemCount, fragments);
    }
}

CCjkWordFragmentsBuilder::CSeeds CCjkWordFragmentsBuilder::PrepareContainers(const CComponents& components) const
{
    Korv::CStackManager stack;
    const Korv::CMemoryManagerSwitcher onStack(stack);
    CSeeds seeds;
    for (const CWordFragment* letter : CCjkLettersCache::GetInstance().GetLetters(components, Resolution()))
        seeds.push_back(ScoreSeed(*letter));
    return seeds;
}

CCjkWordFragmentsBuilder::CSeed CCjkWordFragmentsBuilder::ScoreSeed(const CWordFragment& letter) const
{
    return {&letter, seedsClassifier.Estimate(CExtendedRasterProperties(letter), Resolution())};
}

// Across the line, in pixels. It lies below the median, since the letters that span two lines are among the sample.
int CCjkWordFragmentsBuilder::EstimateSymbolSize(const CSeeds& seeds) const
{
    constexpr int MaxWeight = 10;
    if (seeds.empty())
        return DefaultSymbolSize.ToPositivePixels(Resolution());
    std::vector<CWeightedValue<int>> sizes;
    for (const auto& [letter, quality] : seeds) {
        Korv::Assert(quality.IsDefined());
        // The weight is the quality brought to a scale of 0 to 10: a seed of full quality weighs
        // 10, one of half quality 5, and one below a twentieth rounds to nothing.
        sizes.push_back(
            {letter->Rect().Thickness(params.Orientation), RoundedDivide(MaxWeight * quality, CQuality::Scale)});
    }
    return GetWeightedQuantile(sizes, {1, 3});
}

// In closely set text, characters of neighbouring lines can pass for one large letter.
bool CCjkWordFragmentsBuilder::IsMultilineSeed(const CWordFragment& letter, int symbolSize) const
{
    // In symbol sizes.
    constexpr Korv::rational MinThickness{8, 5};
    constexpr int MinComponentCount = 4;
    // In pixels.
    constexpr int MinInterlineGap = 2;

    // With a symbol size of 20, a letter must be at least 32 pixels thick and have four components
    // to be suspected. These cheap tests spare most letters the search below.
    if (std::ssize(letter.Components()) < MinComponentCount
        || letter.Rect().Thickness(params.Orientation) < MinThickness * symbolSize)
        return false;
    // A letter that lies within a single known word is kept whole, however thick it is.
    if (params.XObjects != nullptr
        && CXTextWordsMatcher(Resolution()).FindContainingXTextWord(*params.XObjects, letter, TXWordOrientation::Any)
            != nullptr)
        return false;
    // Two lines leave an empty band between them, so the gap is measured across the line, not
    // along it.
    return CCjkWordFragmentPartHypothesis(letter).GetWidestInnerGap(Across(params.Orientation)) >= MinInterlineGap;
}

// Each component of such a letter becomes a seed of its own, at the end of the array.
void CCjkWordFragmentsBuilder::SplitMultilineSeeds(int symbolSize, CSeeds& seeds) const
{
    // Going backwards lets the array change on the way: erasing shifts only seeds already
    // examined, and the new ones land behind the index, so they are not tested again.
    for (size_t index = seeds.size(); index-- > 0;) {
        // Holds the letter through the erase below, which destroys the seed's own pointer while
        // the components are still needed.
        const Korv::CPtr<const CWordFragment> letter = seeds[index].Letter;
        if (!IsMultilineSeed(*letter, symbolSize))
            continue;
        seeds.erase(seeds.begin() + index);
        for (const CRasterComponent* component : letter->Components())
            seeds.push_back(ScoreSeed(CreateWordFragmentNodeFromComponent(*component, params.Orientation)->Object()));
    }
}

void CCjkWordFragmentsBuilder::BuildHypotheses(
    const CSeeds& seeds, const CComponents& components, CWordFragmentsList& fragments) const
{
    // Must be complete before the first word is built, since from then on nodes leave the list and
    // words of several components join it.
    CNodesByComponent nodes;
    for (CWordFragmentListNode& node : fragments)
        nodes.Set(node->Components().front(), &node);

    CCjkWordsContext context{params, CStaggeredCellsIndex(components, params.Orientation), {}};
    const auto isUsed = [&](const CRasterComponent* component) { return context.UsedComponents.contains(component); };
    for (const CSeed& seed : seeds) {
        // Candidate letters may share components. One used component is enough to drop a seed, so
        // of two overlapping seeds the better one, which comes first, wins.
        if (std::ranges::any_of(seed.Letter->Components(), isUsed))
            continue;
        CCjkWordFragmentHypothesis word(context, CCjkWordFragmentPartHypothesis(*seed.Letter));
        word.Grow();
        fragments.AddLast(CreateWordFragment(word, params, nodes));
    }
}

} // namespace Pagora
