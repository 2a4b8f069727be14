/*
 * Turns zone records into a list of zone objects, merges those that overlap, and then closes
 * narrow gaps in the ones that are not rectangles. The closing comes after the merging, so it also
 * works on the seams that a union leaves.
 */
#include "ObjectsExtraction/Src/Zones/ZoneCollection.h"

#include "Toolset/Images/Regions.h"

namespace Pagora {
namespace {

void setShape(const CZoneSearch& search, CInvertedZone& zone, const Image::IRegion& shape)
{
    if (search.IsFastMode)
        zone.SetRect(CSRect(shape.GetBoundingRect()));
    else
        zone.SetShape(&shape);
}

CInvertedZoneListNode* findOverlapping(CInvertedZonesList& zones, const CInvertedZoneListNode& zone)
{
    for (CInvertedZoneListNode& other : zones) {
        // The rectangles are compared first, which spares the costlier region test for zones that
        // lie apart.
        if (&other != &zone && other.Rect().Intersects(zone.Rect())
            && other->GetRegion()->Intersects(*zone->GetRegion()))
            return &other;
    }
    return nullptr;
}

void mergeOverlappingZones(const CZoneSearch& search, CInvertedZonesList& zones)
{
    for (CInvertedZoneListNode& zone : zones) {
        // Each union may reach zones that neither part touched, above all in fast mode, where it
        // becomes its bounding rectangle, so the search starts again from the head of the list.
        // The zone itself is never the one detached, which keeps the outer loop on a listed node.
        while (CInvertedZoneListNode* found = findOverlapping(zones, zone)) {
            const auto other = found->Detach();
            setShape(search, zone.Object(), *UniteRegions(*zone->GetRegion(), *other->Object().GetRegion()));
            zone->SetQuality(std::max(zone->Quality(), other->Object().Quality()));
        }
    }
}

void closeCracks(const CZoneSearch& search, CInvertedZone& zone)
{
    Korv::Assert(!search.IsFastMode);
    const int radius = search.OnePoint();
    const auto closed = zone.OwnRegion()->Clone();
    // Growing must come before shrinking. With a radius of 3, a crack up to 6 pixels wide fills up
    // and stays filled; the other order would eat thin parts instead.
    closed->Grow(radius, radius);
    closed->Grow(-radius, -radius);
    zone.SetShape(closed);
}

} // namespace

CInvertedZonesList CollectZones(const CZoneSearch& search, const CZoneRecords& records)
{
    CInvertedZonesList zones;
    for (const CZoneRecord& record : records) {
        CInvertedZone& zone = zones.AddLast(CInvertedZoneListNode::Create())->Object();
        setShape(search, zone, *record.Region);
        zone.SetQuality(record.Quality);
    }
    mergeOverlappingZones(search, zones);
    for (CInvertedZoneListNode& zone : zones) {
        if (!zone->IsRectangular())
            closeCracks(search, zone.Object());
    }
    return zones;
}

} // namespace Pagora
