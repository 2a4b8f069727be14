/*
 * Weak separators are set apart from the strong ones and deleted in rounds until a round finds
 * every remaining one held at both ends. Each orientation has its own set of holders, so a
 * separator is entered in the set of the other orientation. Holders are registered by address
 * before the weak nodes change lists, and are removed by address later, so the objects must stay
 * in place meanwhile.
 */
#include "ObjectsExtraction/Src/Separators/BlackSeparatorJoints.h"

#include "Inc/Points.h"

namespace Pagora {
namespace {

constexpr CPoints JointTolerance{5};

// Whatever may hold the ends of the separators of one orientation.
class CHolders {
public:
    explicit CHolders(const CJointsParams& params) :
        pageRect(params.PageRect), tolerance(JointTolerance.ToPixels(params.Resolution))
    {}

    void Add(const CRectangularObject& holder) { map.AddObject(&holder); }
    void Remove(const CRectangularObject& holder) { map.DeleteObject(&holder); }

    bool HoldBothEnds(const CBlackSeparator& separator) const
    {
        return holdEnd(separator, &CInterval::Begin, &CInterval::End)
            && holdEnd(separator, &CInterval::End, &CInterval::Begin);
    }

private:
    using TSide = int CInterval::*;

    CSRect pageRect;
    int tolerance;
    CRectangularAreasMap<const CRectangularObject> map;

    // The page holds an end with the same side of its own, any other holder with the side that faces it.
    bool holdEnd(const CBlackSeparator& separator, TSide end, TSide facingSide) const
    {
        // With a tolerance of 20, a horizontal separator that begins at 100 is held by a vertical
        // one whose right side is at 97, but not by one whose right side is at 70.
        const TOrientation orientation = separator.Orientation();
        const int position = separator.Along().*end;
        const CInterval near{position - tolerance, position + tolerance};
        if (near.Contains(pageRect.Along(orientation).*end))
            return true;

        // The search also reaches past the long edges, so that a corner where two lines do not
        // quite meet still counts. It only narrows the choice: a holder found here must still have
        // its facing side near the end.
        const CSRect around = CSRect::FromRanges(orientation, near.Inflated(1), separator.Across().Inflated(tolerance));
        return std::ranges::any_of(map.GetNearbyRectObjects(around), [&](const CRectangularObject* holder) {
            return near.Contains(holder->Rect().Along(orientation).*facingSide);
        });
    }
};

// Tells whether any was deleted. A deleted separator no longer holds those across it.
bool pruneWeak(CBlackSeparatorsList& weak, const CHolders& holders, CHolders& holdersAcross)
{
    const int oldCount = weak.Count();
    weak.DeleteIf([&](const CBlackSeparatorListNode& separator) {
        if (holders.HoldBothEnds(separator.Object()))
            return false;
        // The holder goes before its node is deleted, or the map would keep a dangling pointer.
        holdersAcross.Remove(separator.Object());
        return true;
    });
    return weak.Count() < oldCount;
}

} // namespace

void DropDanglingSeparators(const CJointsParams& params, CBlackSeparatorsLists& separators)
{
    CBlackSeparatorsLists weak;
    CByOrientation<CHolders> holders{CHolders(params), CHolders(params)};
    for (const TOrientation orientation : BothOrientations) {
        for (const CBlackSeparatorListNode& separator : separators[orientation])
            holders[Across(orientation)].Add(separator.Object());
        separators[orientation].MoveIf(weak[orientation], [&](const CBlackSeparatorListNode& separator) {
            return separator->XInfo() == nullptr && separator->Quality() < params.StrongQuality[orientation];
        });
    }
    if (params.Zones != nullptr) {
        for (const CInvertedZone* zone : *params.Zones) {
            if (zone->IsRectangular())
                holders.Vertical.Add(*zone);
        }
    }

    // Take a weak horizontal separator held by the page and by a weak vertical one with a loose
    // end. The vertical one goes in the first round, the horizontal one in the second, and the
    // third deletes nothing and ends the loop.
    for (bool hasPruned = true; hasPruned;) {
        hasPruned = false;
        for (const TOrientation orientation : BothOrientations)
            hasPruned |= pruneWeak(weak[orientation], holders[orientation], holders[Across(orientation)]);
    }
    for (const TOrientation orientation : BothOrientations)
        separators[orientation].Append(weak[orientation]);
}

} // namespace Pagora
