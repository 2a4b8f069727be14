/*
 * Sorts dot-matrix zones by their top edge and joins touching pairs whose united rectangle meets
 * the guide region; the first zone takes that rectangle and the other is deleted.
 */
#include "ObjectsExtraction/Src/Preprocessing/MatrixPrinter/MatrixZoneBuilder.h"

#include "Toolset/Structures/PositionSort.h"

namespace Pagora {

void CMatrixZoneBuilder::PrepareObjects(CMatrixZonesList& zones)
{
    SortListByPosition(zones, TSortEdge::Top);
}

bool CMatrixZoneBuilder::TryMerge(CMatrixZone*& zone, CMatrixZone& other)
{
    const CSRect& rect = zone->Rect();
    const CSRect& otherRect = other.Rect();
    // Zones merge when they touch, corners included.
    if (!rect.Inflated(1, 1).Intersects(otherRect))
        return false;
    const CSRect united = rect | otherRect;
    if (!guide->Intersects(united.ToRect()))
        return false;
    CMatrixZonesList& zones = *zone->List();
    // The merged zone takes the upper top edge, so it moves up to keep the list sorted.
    if (rect.Top > otherRect.Top)
        zones.InsertBefore(&other, zone);
    zone->SetRect(united);
    delete &other;
    return true;
}

} // namespace Pagora
