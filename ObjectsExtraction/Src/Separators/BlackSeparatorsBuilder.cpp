/*
 * The pieces are split by orientation and polarity, each group is merged by a builder of its own,
 * and the results return to the caller's list. The base class drives the merging, while the
 * overrides here tell it which pieces may start a merge, how far to look and what to join. The
 * look-ahead relies on the order by cross position, so a merge has to preserve that order.
 */
#include "ObjectsExtraction/Src/Separators/BlackSeparatorsBuilder.h"

#include "ObjectsExtraction/Src/Separators/SeparatorLists.h"
#include "Toolset/Merging/AbstractObjectBuilder.h"

#include <cstdlib>

namespace Pagora {

// For pieces of one orientation. The list stays sorted by where they begin across.
class CBlackSeparatorsBuilder::CBuilder final : public CAbstractObjectBuilder<CBlackSeparatorListNode> {
public:
    CBuilder(const CParams& params, int resolution, TOrientation orientation) :
        orientation(orientation), maxShift(params.MaxShift.ToPixels(resolution)),
        maxGap(params.MaxGap.ToPixels(resolution)), maxOverlap(params.MaxOverlap.ToPixels(resolution)),
        minSeedLength(params.MinSeedLength.ToPixels(resolution))
    {}

private:
    using CNode = CBlackSeparatorListNode;

    TOrientation orientation;
    int maxShift;
    int maxGap;
    int maxOverlap;
    int minSeedLength;

    void PrepareObjects(CBlackSeparatorsList& list) override { SortByCrossPosition(list, orientation); }
    bool IsMergeCandidate(const CNode& node) const override { return node->Length() >= minSeedLength; }

    bool IsNextInRange(const CNode& current, const CNode& next) const override
    {
        // As the list is sorted by where pieces begin, those after the first one out of range are
        // out of range too. With a shift of 6 and a piece that ends at 104, one that begins at 109
        // is in range and one at 110 is not.
        return next->Across().Begin - current->Across().End < maxShift;
    }

    bool IsOverlapPossible(const CNode& current, const CNode& previous) const override
    {
        return IsNextInRange(previous, current);
    }

    bool TryMerge(CNode*& current, CNode& other) override
    {
        if (!areMergeable(current->Object(), other.Object()))
            return false;
        // The merged piece will begin where the other one did, so it takes that place in the list
        // first, while the other is still linked there. Otherwise the list would no longer be
        // sorted.
        if (other->Across().Begin < current->Object().Across().Begin)
            current->List()->InsertBefore(&other, current);
        MergeBlackSeparators(*current, other);
        other.Detach();
        return true;
    }

    bool areMergeable(const CBlackSeparator& a, const CBlackSeparator& b) const
    {
        const auto contains = [](const CBlackSeparator& outer, const CBlackSeparator& inner) {
            return outer.Along().Contains(inner.Along()) && outer.Across().Contains(inner.Across());
        };
        // A crumb at 104 to 106 inside a piece at 100 to 110 would fail a shift limit of 3, as
        // their edges differ by 4, so containment is tested first.
        if (contains(a, b) || contains(b, a))
            return true;
        return Gap(a.Along(), b.Along()) <= maxGap && Overlap(a.Along(), b.Along()) <= maxOverlap
            && std::abs(a.Across().Begin - b.Across().Begin) <= maxShift
            && std::abs(a.Across().End - b.Across().End) <= maxShift;
    }
};

void CBlackSeparatorsBuilder::Build(CBlackSeparatorsList& pieces) const
{
    CBlackSeparatorsList built;
    for (const TOrientation orientation : BothOrientations) {
        for (const bool isInverted : {false, true}) {
            CBlackSeparatorsList ofOneKind;
            pieces.MoveIf(ofOneKind, [&](const CBlackSeparatorListNode& piece) {
                return piece->Orientation() == orientation && piece->IsInverted() == isInverted;
            });
            CBuilder(params, resolution, orientation).Build(ofOneKind);
            built.Append(ofOneKind);
        }
    }
    // Each piece matches exactly one of the four combinations, so nothing may be left over.
    Korv::Assert(pieces.IsEmpty());
    pieces.Append(built);
}

} // namespace Pagora
