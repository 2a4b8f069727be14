#pragma once

#include "ObjectsExtraction/Src/Zones/ZoneShapes.h"

namespace Pagora {

// Turns rated records into page objects. Zones that overlap become one, with the better quality, in the place of the
// earlier. Cracks in a zone are closed; in fast mode each zone is just its rectangle.
CInvertedZonesList CollectZones(const CZoneSearch& search, const CZoneRecords& records);

} // namespace Pagora
