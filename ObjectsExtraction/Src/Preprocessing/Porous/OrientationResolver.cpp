/*
 * Gathers fragments that share components into groups, classes each group and sends its fragments
 * of the chosen orientation to the matching output. Components are numbered first, and the entries
 * under those numbers link each one to its horizontal and its vertical fragment, so a walk from
 * one fragment reaches the whole group. Clear groups go out at once, doubtful ones wait for a vote
 * over all groups, and undecided ones come last because they follow the sizes of the outputs.
 */
#include "ObjectsExtraction/Src/Preprocessing/Porous/OrientationResolver.h"

namespace Pagora {

namespace {

// Two readings of one place differ clearly by this much text quality.
constexpr int MinQualityDifference = 256;
constexpr CQuality PunctuationThreshold{512};
// A long fragment across at least three short ones of the other way reads its own way.
constexpr int MinCrossingFragments = 3;
constexpr int LongFragmentFactor = 3;

TOrientation orientationOf(const CWordFragment& fragment)
{
    return fragment.IsVertical() ? TOrientation::Vertical : TOrientation::Horizontal;
}

void append(CWordFragmentRefs& target, const CWordFragmentRefs& source)
{
    target.insert(target.end(), source.begin(), source.end());
}

// The list must not be empty, as its size divides the sum. The quotient drops its fraction:
// lengths 10 and 15 give 12.
int meanLength(const CWordFragmentRefs& fragments, int (CSRect::*length)() const)
{
    int64_t sum = 0;
    for (const auto& fragment : fragments)
        sum += (fragment->Rect().*length)();
    return static_cast<int>(sum / static_cast<int64_t>(fragments.size()));
}

} // namespace

void CPorousTextExpert::COrientationResolver::Resolve(const CRasterComponentsList& components,
    const CWordFragmentRefs& horizontal, const CWordFragmentRefs& vertical, CWordFragmentRefs& horizontalOutput,
    CWordFragmentRefs& verticalOutput)
{
    // The sizes of the outputs later settle the undecided groups, so fragments already in them
    // would count as votes.
    Korv::Assert(horizontalOutput.empty() && verticalOutput.empty());
    int index = 0;
    for (const CRasterComponent* component : ConstObjectsOf(components))
        component->Mark = index++;
    // Fresh entries also drop the links and visited flags of an earlier call, which
    // registerWordFragments asserts to be unset.
    entries.assign(static_cast<size_t>(index), {});
    registerWordFragments(horizontal, TOrientation::Horizontal);
    registerWordFragments(vertical, TOrientation::Vertical);

    // The groups of each orientation: how many fragments read clearly and rather that way, and the groups that read
    // rather that way, which the clear ones may still overrule.
    struct CTally {
        int Clear = 0;
        int Weak = 0;
        std::vector<CConflictedSet> Rather;
    };
    CByOrientation<CTally> tallies;
    const CByOrientation<CWordFragmentRefs*> outputs{&horizontalOutput, &verticalOutput};
    std::vector<CConflictedSet> undecided;
    // Horizontal fragments suffice as starting points: each component has one, so no group is
    // purely vertical.
    for (const auto& fragment : horizontal) {
        if (isVisited(*fragment))
            continue;
        CConflictedSet set = createConflictedSet(*fragment);
        const TSetClass setClass = ClassifyConflictedSet(set);
        if (setClass == TSetClass::Undecided) {
            undecided.push_back(std::move(set));
            continue;
        }
        const bool isClear = setClass == TSetClass::ClearlyHorizontal || setClass == TSetClass::ClearlyVertical;
        const bool isHorizontal = setClass == TSetClass::ClearlyHorizontal || setClass == TSetClass::RatherHorizontal;
        Korv::Assert(isClear || isHorizontal || setClass == TSetClass::RatherVertical);
        const TOrientation orientation = isHorizontal ? TOrientation::Horizontal : TOrientation::Vertical;
        CTally& tally = tallies[orientation];
        if (isClear) {
            tally.Clear += static_cast<int>(set[orientation].size());
            append(*outputs[orientation], set[orientation]);
        } else {
            tally.Weak += static_cast<int>(set[orientation].size());
            tally.Rather.push_back(std::move(set));
        }
    }

    // Where only one orientation has clear groups, and enough of them, its groups of either kind may outvote the
    // doubtful groups of the other. A winner needs clear groups and its rival none, so at most one orientation wins.
    static_assert(MinClearSetsForVote > 0);
    for (const TOrientation orientation : BothOrientations) {
        CTally& own = tallies[orientation];
        CTally& other = tallies[Across(orientation)];
        // For example, 11 clear and 4 weak fragments outvote 1 weak fragment of the other way,
        // since 15 > 10, but not 2, since 15 < 20. CJK text takes no such vote.
        if (!isCjk && other.Clear == 0 && own.Clear >= MinClearSetsForVote
            && own.Clear + own.Weak > VoteFactor * other.Weak) {
            // A set holds the fragments of both orientations, so moving it to the winner's list is
            // enough to make it read the other way below.
            std::ranges::move(other.Rather, std::back_inserter(own.Rather));
            other.Rather.clear();
        }
    }
    for (const TOrientation orientation : BothOrientations) {
        for (const CConflictedSet& set : tallies[orientation].Rather)
            append(*outputs[orientation], set[orientation]);
    }
    // Each undecided group reads the way that most fragments have gone so far, those of the groups before it included.
    for (const CConflictedSet& set : undecided) {
        // A tie, such as two empty outputs, goes to horizontal.
        const TOrientation mostly =
            verticalOutput.size() > horizontalOutput.size() ? TOrientation::Vertical : TOrientation::Horizontal;
        append(*outputs[mostly], set[mostly]);
    }
}

CPorousTextExpert::COrientationResolver::TSetClass CPorousTextExpert::COrientationResolver::ClassifyConflictedSet(
    const CConflictedSet& set)
{
    // Both fragments hold the same components here, so their text qualities can be compared
    // directly: 800 against 500 settles the group, 700 against 500 leaves it undecided.
    if (set.Horizontal.size() == 1 && set.Vertical.size() == 1) {
        const CWordFragment& across = *set.Horizontal.front();
        const CWordFragment& down = *set.Vertical.front();
        if (across.PunctuationQuality() >= PunctuationThreshold || down.PunctuationQuality() >= PunctuationThreshold)
            return TSetClass::Undecided;
        if (std::abs(across.TextQuality() - down.TextQuality()) < MinQualityDifference)
            return TSetClass::Undecided;
        return down.TextQuality() > across.TextQuality() ? TSetClass::RatherVertical : TSetClass::RatherHorizontal;
    }
    const int meanWidth = meanLength(set.Horizontal, &CSRect::Width);
    const int meanHeight = meanLength(set.Vertical, &CSRect::Height);
    // One vertical fragment 200 high across five horizontal ones of mean width 40 is clearly
    // vertical, as 200 > 120. Across only two, the group falls through to the weaker verdict at
    // the end.
    if (meanHeight > LongFragmentFactor * meanWidth && set.Vertical.size() == 1
        && set.Horizontal.size() >= MinCrossingFragments)
        return TSetClass::ClearlyVertical;
    if (meanWidth > LongFragmentFactor * meanHeight && set.Vertical.size() >= MinCrossingFragments
        && set.Horizontal.size() == 1)
        return TSetClass::ClearlyHorizontal;
    return meanHeight <= meanWidth ? TSetClass::RatherHorizontal : TSetClass::RatherVertical;
}

void CPorousTextExpert::COrientationResolver::registerWordFragments(
    const CWordFragmentRefs& fragments, TOrientation orientation)
{
    for (const auto& fragment : fragments) {
        Korv::Assert(orientationOf(*fragment) == orientation);
        Korv::Assert(fragment->RasterInfo() != nullptr && fragment->RasterInfo()->ComponentCount() > 0);
        for (const auto& component : fragment->Components()) {
            CEntry& entry = entryOf(*component);
            // A component may belong to only one fragment of each orientation; a second would
            // overwrite the link and tear its group apart.
            Korv::Assert(!entry.IsVisited && entry.Fragments[orientation] == nullptr);
            entry.Fragments[orientation] = fragment;
        }
    }
}

// Walks the group breadth first. Levels alternate between the orientations, since a fragment links
// only to fragments of the other one. No fragment is added twice, because addLinkedWordFragments
// queues it only while none of its components is visited.
CPorousTextExpert::COrientationResolver::CConflictedSet CPorousTextExpert::COrientationResolver::createConflictedSet(
    const CWordFragment& start)
{
    CConflictedSet set;
    std::vector<const CWordFragment*> level{&start};
    while (!level.empty()) {
        std::vector<const CWordFragment*> next;
        for (const CWordFragment* fragment : level) {
            (fragment->IsVertical() ? set.Vertical : set.Horizontal).emplace_back(fragment);
            addLinkedWordFragments(*fragment, next);
        }
        level = std::move(next);
    }
    Korv::Assert(!set.Horizontal.empty() && !set.Vertical.empty());
    return set;
}

void CPorousTextExpert::COrientationResolver::addLinkedWordFragments(
    const CWordFragment& fragment, std::vector<const CWordFragment*>& next)
{
    const TOrientation own = orientationOf(fragment);
    const TOrientation other = own == TOrientation::Horizontal ? TOrientation::Vertical : TOrientation::Horizontal;
    for (const auto& component : fragment.Components()) {
        CEntry& entry = entryOf(*component);
        Korv::Assert(entry.Fragments[own] == &fragment && entry.Fragments[other] != nullptr);
        if (entry.IsVisited)
            continue;
        // This test must come before the component is marked: the component belongs to the other
        // fragment too, which would then seem visited and not be queued.
        if (!isVisited(*entry.Fragments[other]))
            next.push_back(entry.Fragments[other]);
        entry.IsVisited = true;
    }
}

// One marked component is enough, so a fragment counts as visited as soon as it is queued. Once
// createConflictedSet returns, all components of the group are marked, and Resolve skips its other
// horizontal fragments.
bool CPorousTextExpert::COrientationResolver::isVisited(const CWordFragment& fragment) const
{
    return std::ranges::any_of(fragment.Components(),
        [this](const auto& component) { return entries[static_cast<size_t>(component->Mark)].IsVisited; });
}

CPorousTextExpert::COrientationResolver::CEntry& CPorousTextExpert::COrientationResolver::entryOf(
    const CRasterComponent& component)
{
    // Marks are valid only after Resolve has numbered the components; one outside its list has no
    // entry of its own.
    Korv::Assert(0 <= component.Mark && component.Mark < static_cast<int>(entries.size()));
    return entries[static_cast<size_t>(component.Mark)];
}

} // namespace Pagora
