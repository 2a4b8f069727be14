#pragma once

#include "ObjectsExtraction/Src/Text/Lines/LineConflicts.h"

namespace Pagora {

struct CCrossingRules {
    bool IsOnlyXInfo = false;
    bool HieroglyphFilterRules = false;
};

// Keeps only one orientation of each cluster of lines that cross one another.
void SelectAmongCrossingLines(CRatedLines& horizontal, CRatedLines& vertical, CCrossingRules rules);

} // namespace Pagora
