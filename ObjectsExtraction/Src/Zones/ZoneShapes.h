// From lines of white text to the shapes of the black areas that carry them.

#pragma once

#include "ObjectsExtraction/Src/Zones/NonTextWhiteAreas.h"

namespace Pagora {

struct CZoneRecord {
    // May be empty.
    Korv::CPtr<Image::IRegion> Region;
    // Undefined until the zone has been rated.
    CQuality Quality{};
    // The pixels of the zone that belong to white rules.
    int64_t WhiteLinesOverlap = 0;
};

using CZoneRecords = std::vector<CZoneRecord>;

// Builds unrated zones from the lines of one orientation, on the line images of the black areas. It keeps references
// to its arguments; the builders of both orientations may share the parts examined on the page and the black areas.
class CZoneShapesBuilder {
public:
    CZoneShapesBuilder(const CZoneSearch& search, CBlackAreas& blackAreas, const CRasterComponentsMap& blackComponents,
        TOrientation orientation, CExaminedParts& examined) :
        search(search),
        blackAreas(blackAreas), blackComponents(blackComponents), orientation(orientation), examined(examined)
    {}

    CZoneRecords ExtractZonesFromLines(const CLineCandidates& lines) const;
    // A zone that has spilled into a picture rates badly, but may hold a real block of text. Where there are many long
    // lines in it, builds zones that reach no further than these lines.
    CZoneRecords RetryLowQualityZones(const CZoneRecords& zones, const CLineCandidates& lines) const;

private:
    const CZoneSearch& search;
    CBlackAreas& blackAreas;
    const CRasterComponentsMap& blackComponents;
    TOrientation orientation;
    CExaminedParts& examined;

    struct CLineRegions;
    CLineRegions buildLineRegions(const CLineCandidates& lines) const;
    CZoneRecord makeZoneRecord(const Image::IRegion& piece, const CBlackSeparatorsList& whiteLines) const;
    CLineCandidates selectLongLinesInside(const Image::IRegion& region, const CLineCandidates& lines) const;
};

// Whether each of the four edges is at about the same place in all of the region's rectangles.
bool IsRegionNearlyRectangular(const Image::IRegion& region, int tolerance);

} // namespace Pagora
