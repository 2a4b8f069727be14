#pragma once

#include "ObjectsExtraction/Src/Model/Lists.h"
#include "ObjectsExtraction/Src/Separators/BlackSeparatorLimits.h"
#include "Platform/Image/Image.h"

namespace Pagora {

// Gives a black separator its first quality, from its shape and from the image around it. The tops and the feet of a
// line of letters also make a band, but one that is dark along a side and falls apart into short pieces.
class CBlackSeparatorsQualityEstimator {
public:
    // The separators run along the lines of `lineImage`, and `crossImage` is its transposition; for vertical separators
    // the second is the page. Aggressive mode accepts shorter pieces.
    CBlackSeparatorsQualityEstimator(const CBlackSeparatorLimits& limits, bool isAggressive,
        const Image::IImage& lineImage, const Image::IImage& crossImage);

    void EstimateQualities(CBlackSeparatorsList& separators) const;
    CQuality EstimateQuality(const CBlackSeparator& separator) const;

private:
    CBlackSeparatorLimits limits;
    bool isAggressive;
    Korv::CPtr<const Image::IImage> lineImage;
    Korv::CPtr<const Image::IImage> crossImage;

    CQuality estimateShapeQuality(const CBlackSeparator& separator) const;
    CQuality estimateImageQuality(const CBlackSeparator& separator) const;
    int countBreaks(const CBlackSeparator& separator) const;
    CQuality ratePieceLength(int length) const;
};

} // namespace Pagora
