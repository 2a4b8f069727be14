// The rules that revise the type masks of the Universal script in the light of the neighbours. A large shape can have
// the statistics of a letter and still be a frame or a picture, and what gives it away is the things inside it.
// Both take lists that are classified and sorted by top, and never add a kind of text to a mask.
#pragma once

#include "ObjectsExtraction/Src/Model/Lists.h"

namespace Pagora {

class CExtendedRleImage;

// Marks what is neither text nor punctuation as such and, unless aggressive, tests each large fragment against those of
// its own list that lie inside it. The page raster may be null.
void RecheckLargeFragments(
    CWordFragmentsList& list, int resolution, bool isAggressive, const CExtendedRleImage* pageRaster);

// Tests each large fragment against those of the other list that lie inside it.
void CheckCrossingFragments(CWordFragmentsList& list, const CWordFragmentsList& otherList, int resolution);

} // namespace Pagora
