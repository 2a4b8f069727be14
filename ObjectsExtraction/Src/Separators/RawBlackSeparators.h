#pragma once

#include "ObjectsExtraction/Src/Model/Lists.h"
#include "ObjectsExtraction/Src/Separators/BlackSeparatorLimits.h"
#include "ObjectsExtraction/Src/Separators/SeparatorsScanImage.h"

namespace Pagora {

struct CRawSeparatorsParams {
    // Those of finished separators. A raw one may be a piece, and needs only a quarter of the length and of the ratio.
    CBlackSeparatorLimits Limits;
    TOrientation Orientation = TOrientation::Horizontal;
    TExclusionMode ExclusionMode = TExclusionMode::Plain;
    // Only marks the separators.
    bool IsInInvertedZone = false;
};

// Finds the thin, nearly straight bands that run along the lines of the image, also where they are slanted or touched
// by letters. For vertical separators the image and the excluded region are those of the transposed page.
// The separators are in page coordinates and unrated; each has one component, and a region unless it is a rectangle.
CBlackSeparatorsList BuildRawSeparators(
    const CRawSeparatorsParams& params, const Image::IImage& lineImage, const Image::IRegion& excluded);

} // namespace Pagora
