#include "ObjectsExtraction/Src/Separators/SharedDots.h"

#include "ObjectsExtraction/Src/Separators/DottedSeparatorsLowLevelExtractor.h"
#include "Toolset/Structures/GraphConnectedComponentsFinder.h"

namespace Pagora {

namespace {

using CSeparators = std::vector<CDottedSeparatorListNode*>;
// Separators that are connected through shared dots.
using CConflictGroup = CByOrientation<CSeparators>;

struct CDotCounts {
    int64_t All = 0;
    int64_t Owned = 0;
};

CDotCounts countDots(std::span<CDottedSeparatorListNode* const> separators)
{
    CDotCounts counts;
    for (const CDottedSeparatorListNode* separator : separators) {
        for (const CRasterComponent* dot : GetDottedSeparatorDots(separator->Object())) {
            ++counts.All;
            counts.Owned += dot->DotOwner != nullptr;
        }
    }
    return counts;
}

struct CSeparatorNode : CSimpleGraphNode<CSeparatorNode> {
    CDottedSeparatorListNode& Separator;

    explicit CSeparatorNode(CDottedSeparatorListNode& separator) : Separator(separator) {}
};

// Expects the dots of the vertical separators to be owned, and no others.
std::vector<CConflictGroup> findConflictGroups(CDottedSeparatorsList& horizontal, CDottedSeparatorsList& vertical)
{
    CSimpleGraph<CSeparatorNode> graph;
    Korv::CMap<const CDottedSeparator*, CSeparatorNode*> owners;
    for (CDottedSeparatorListNode& separator : vertical)
        owners.Set(&separator.Object(), &graph.AddNode(separator));
    for (CDottedSeparatorListNode& separator : horizontal) {
        CSeparatorNode& node = graph.AddNode(separator);
        for (const CRasterComponent* dot : GetDottedSeparatorDots(separator.Object())) {
            if (dot->DotOwner != nullptr)
                graph.AddEdge(node, *owners.Get(dot->DotOwner));
        }
    }

    std::vector<CConflictGroup> groups;
    for (const std::vector<CSeparatorNode*>& component : CGraphConnectedComponentsFinder(graph).FindComponents()) {
        if (component.size() > 1) {
            CConflictGroup& group = groups.emplace_back();
            for (const CSeparatorNode* node : component)
                group[node->Separator->Orientation()].push_back(&node->Separator);
        }
    }
    return groups;
}

// Gives the winners their dots, and deletes the losers that are left with less than half of theirs.
void ReplaceSeparators(const CSeparators& winners, const CSeparators& losers)
{
    for (const CDottedSeparatorListNode* loser : losers)
        SetDotsOwner(loser->Object(), nullptr);
    for (const CDottedSeparatorListNode* winner : winners)
        SetDotsOwner(winner->Object(), &winner->Object());
    for (CDottedSeparatorListNode* loser : losers) {
        if (const CDotCounts dots = countDots({&loser, 1}); 2 * dots.Owned > dots.All)
            loser->Detach();
    }
}

void ResolveConflict(const CConflictGroup& group)
{
    constexpr Korv::rational MostDots(3, 4);
    // With more shared dots for each one that is not, the orientations are too alike, and the horizontal is preferred.
    constexpr int MaxSharedToUnshared = 8;

    const auto [horizontal, shared] = countDots(group.Horizontal);
    const int64_t vertical = countDots(group.Vertical).All;
    const int64_t total = horizontal + vertical - shared;
    const bool horizontalHasMost = horizontal > MostDots * total;
    const bool verticalHasMost = vertical > MostDots * total;
    const bool verticalHasClearlyMore = horizontal < vertical && shared < MaxSharedToUnshared * (total - shared);

    if (verticalHasMost && (!horizontalHasMost || verticalHasClearlyMore))
        ReplaceSeparators(group.Vertical, group.Horizontal);
    else if (horizontalHasMost)
        ReplaceSeparators(group.Horizontal, group.Vertical);
}

} // namespace

void ResolveSharedDots(CDottedSeparatorsList& horizontal, CDottedSeparatorsList& vertical)
{
    for (const CDottedSeparatorListNode& separator : horizontal)
        SetDotsOwner(separator.Object(), nullptr);
    for (const CDottedSeparatorListNode& separator : vertical)
        SetDotsOwner(separator.Object(), &separator.Object());
    for (const CConflictGroup& group : findConflictGroups(horizontal, vertical))
        ResolveConflict(group);
}

} // namespace Pagora
