#include "ObjectsExtraction/Src/Separators/SharedDots.h"

#include "ObjectsExtraction/Src/Separators/DottedSeparatorsLowLevelExtractor.h"
#include "Platform/Korv/Map.h"

namespace Pagora {

namespace {

using CSeparators = std::vector<CDottedSeparatorListNode*>;

// Separators of the two orientations that are linked through shared dots. A vertical separator is held once.
struct CConflictGroup {
    CSeparators Horizontal;
    CSeparators Vertical;
    Korv::CHashSet<const CDottedSeparatorListNode*> VerticalSet;

    void AddVertical(CDottedSeparatorListNode& separator)
    {
        if (VerticalSet.Add(&separator))
            Vertical.push_back(&separator);
    }
    int Size() const { return static_cast<int>(Horizontal.size() + Vertical.size()); }
};

struct CDotCounts {
    int64_t All = 0;
    int64_t Owned = 0;
};

// Every separator in a conflict has dots: that is how it came into it.
CDotCounts countDots(std::span<CDottedSeparatorListNode* const> separators)
{
    CDotCounts counts;
    for (const CDottedSeparatorListNode* separator : separators) {
        const CRasterComponents& dots = GetDottedSeparatorDots(separator->Object());
        Korv::Assert(!dots.IsEmpty());
        for (const CRasterComponent* dot : dots) {
            ++counts.All;
            counts.Owned += dot->DotOwner != nullptr;
        }
    }
    return counts;
}

bool hasDots(const CDottedSeparator& separator)
{
    return separator.Dots() != nullptr && !separator.Dots()->IsEmpty();
}

// One group for each horizontal separator with dots, with the vertical ones that own some of them. Expects the dots of
// the vertical separators to be owned, and no others.
std::vector<CConflictGroup> createGroups(CDottedSeparatorsList& horizontal, CDottedSeparatorsList& vertical)
{
    Korv::CMap<const CDottedSeparator*, CDottedSeparatorListNode*> nodes;
    for (CDottedSeparatorListNode& separator : vertical)
        nodes.Set(&separator.Object(), &separator);
    std::vector<CConflictGroup> groups;
    for (CDottedSeparatorListNode& separator : horizontal) {
        if (!hasDots(separator.Object()))
            continue;
        CConflictGroup& group = groups.emplace_back();
        group.Horizontal.push_back(&separator);
        for (const CRasterComponent* dot : GetDottedSeparatorDots(separator.Object())) {
            if (dot->DotOwner != nullptr)
                group.AddVertical(*nodes.Get(dot->DotOwner));
        }
    }
    return groups;
}

// Each group takes in every later group that shares a vertical separator with it, and keeps on with the vertical
// separators that these bring, so that a later group that links two earlier ones makes them one. No separator is then
// in two groups, and none is settled twice.
std::vector<CConflictGroup> mergeGroups(std::vector<CConflictGroup> groups)
{
    Korv::CMultiMap<const CDottedSeparatorListNode*, size_t> holders;
    for (size_t index = 0; index < groups.size(); ++index) {
        for (const CDottedSeparatorListNode* separator : groups[index].Vertical)
            holders.Add(separator, index);
    }
    std::vector<bool> isMerged(groups.size(), false);
    for (size_t index = 0; index < groups.size(); ++index) {
        if (isMerged[index])
            continue;
        CConflictGroup& group = groups[index];
        // The vertical separators grow while they are walked.
        for (size_t position = 0; position < group.Vertical.size(); ++position) {
            for (const size_t later : holders.Values(group.Vertical[position])) {
                if (later <= index || isMerged[later])
                    continue;
                CConflictGroup& merged = groups[later];
                group.Horizontal.insert(group.Horizontal.end(), merged.Horizontal.begin(), merged.Horizontal.end());
                for (CDottedSeparatorListNode* separator : merged.Vertical)
                    group.AddVertical(*separator);
                isMerged[later] = true;
            }
        }
    }
    std::vector<CConflictGroup> result;
    for (size_t index = 0; index < groups.size(); ++index) {
        if (!isMerged[index])
            result.push_back(std::move(groups[index]));
    }
    return result;
}

// Gives the winners their dots, and deletes the losers that are left with less than half of theirs.
void replaceSeparators(const CSeparators& winners, const CSeparators& losers, const CDottedSeparatorsList& losersList)
{
    for (const CDottedSeparatorListNode* loser : losers)
        SetDotsOwner(loser->Object(), nullptr);
    for (const CDottedSeparatorListNode* winner : winners)
        SetDotsOwner(winner->Object(), &winner->Object());
    for (CDottedSeparatorListNode* loser : losers) {
        Korv::Assert(losersList.Has(loser));
        if (const CDotCounts dots = countDots({&loser, 1}); 2 * dots.Owned > dots.All)
            loser->Detach();
    }
}

void resolveConflict(
    const CConflictGroup& group, const CDottedSeparatorsList& horizontal, const CDottedSeparatorsList& vertical)
{
    constexpr Korv::rational MostDots(3, 4);
    // With more shared dots for each one that is not, the orientations are too alike, and the horizontal is preferred.
    constexpr int MaxSharedToUnshared = 8;

    const auto [horizontalDots, shared] = countDots(group.Horizontal);
    const int64_t verticalDots = countDots(group.Vertical).All;
    const int64_t total = horizontalDots + verticalDots - shared;
    const bool horizontalHasMost = horizontalDots > MostDots * total;
    const bool verticalHasMost = verticalDots > MostDots * total;
    const bool verticalHasClearlyMore =
        horizontalDots < verticalDots && shared < MaxSharedToUnshared * (total - shared);

    if (verticalHasMost && (!horizontalHasMost || verticalHasClearlyMore))
        replaceSeparators(group.Vertical, group.Horizontal, horizontal);
    else if (horizontalHasMost)
        replaceSeparators(group.Horizontal, group.Vertical, vertical);
}

} // namespace

void ResolveSharedDots(CDottedSeparatorsList& horizontal, CDottedSeparatorsList& vertical)
{
    if (horizontal.IsEmpty() && vertical.IsEmpty())
        return;
    for (const CDottedSeparatorListNode& separator : horizontal)
        SetDotsOwner(separator.Object(), nullptr);
    for (const CDottedSeparatorListNode& separator : vertical)
        SetDotsOwner(separator.Object(), &separator.Object());
    for (const CConflictGroup& group : mergeGroups(createGroups(horizontal, vertical))) {
        if (group.Size() > 1)
            resolveConflict(group, horizontal, vertical);
    }
}

} // namespace Pagora
