// How the class planes of a segmentation rank the classes of each hypothesis and narrow its types.
#pragma once

#include "ObjectsExtraction/Barcodes/BarcodeHypothesis.h"
#include "ObjectsExtraction/Barcodes/BarcodeSegmentation.h"

namespace Pagora {

// The mean score of each class over a region, by class.
using CBarcodeClassScores = std::array<double, BarcodeClassCount>;

// The segmentation must have seven class planes, and every hypothesis a region of the segmentation's frame.
void RankBarcodeClasses(const CBarcodeSegmentation& segmentation, CBarcodeHypotheses& hypotheses);

// The types of the group of classes that holds most of the scores, or the types as they are when none does.
CBarcodeTypeSet NarrowTypesByClassScores(const CBarcodeClassScores& scores, const CBarcodeTypeSet& types);

} // namespace Pagora
