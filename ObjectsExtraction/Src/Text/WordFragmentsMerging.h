#pragma once

#include "ObjectsExtraction/Src/Model/Lists.h"

namespace Pagora {

// Merges the source into the target and deletes it. Their list is sorted by where the fragments begin across
// `orientation`, and stays so.
inline void AbsorbKeepingOrder(CWordFragmentListNode& target, CWordFragmentListNode& source, TOrientation orientation)
{
    if (source.Rect().Across(orientation).Begin < target.Rect().Across(orientation).Begin)
        source.List()->InsertBefore(&source, &target);
    MergeWordFragments(target, source);
    source.Detach();
}

} // namespace Pagora
