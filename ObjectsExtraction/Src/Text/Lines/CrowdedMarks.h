#pragma once

#include "ObjectsExtraction/Src/Text/Lines/MarksAttacher.h"

#include <unordered_set>

namespace Pagora {

// Marks by the identity of their nodes. Only ever compared, never walked, so its order does not matter: some of the
// lines are merged away while the set is in use.
using CCrowdedMarks = std::unordered_set<const CLineFragmentListNode*>;

// The marks with too many others around them, as in a dotted leader, in speckle or in hatching. Only the area of the
// hosts is looked at.
CCrowdedMarks DetectCrowdedMarks(const CMarksAttacher& attacher, const CMarks& marks);

} // namespace Pagora
