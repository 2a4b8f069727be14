#pragma once

#include "Platform/Objects/WordFragment.h"

namespace Pagora {

// How surely two fragments are parts of one word: they stand close, are about as tall, lie on one line and are drawn
// with the same pen.
class CWordsJoinQuality {
public:
    // The widest gap is in thicknesses of the thinner fragment. Whatever is below `minQuality` counts as the worst.
    CWordsJoinQuality(TOrientation orientation, Korv::rational maxGapToHeight, CQuality minQuality) :
        orientation(orientation), maxGapToHeight(maxGapToHeight), minQuality(minQuality)
    {}

    CQuality Calculate(const CWordFragment& first, const CWordFragment& second) const
    {
        // Nearly all the pairs of a row end here.
        return isGapTooWide(first.Rect(), second.Rect()) ? WorstQuality : calculateForNeighbours(first, second);
    }

private:
    TOrientation orientation;
    Korv::rational maxGapToHeight;
    CQuality minQuality;

    // The gap and its limit, both times the denominator of the ratio.
    int64_t scaledGap(const CSRect& a, const CSRect& b) const
    {
        return -SignedOverlap(a.Along(orientation), b.Along(orientation)) * maxGapToHeight.Denominator();
    }
    int64_t scaledMaxGap(const CSRect& a, const CSRect& b) const
    {
        return std::min(a.Thickness(orientation), b.Thickness(orientation)) * maxGapToHeight.Numerator();
    }
    bool isGapTooWide(const CSRect& a, const CSRect& b) const { return scaledGap(a, b) > scaledMaxGap(a, b); }

    CQuality calculateForNeighbours(const CWordFragment& first, const CWordFragment& second) const;
    CQuality calculateGeometryQuality(const CSRect& a, const CSRect& b) const;
    CQuality applyStrokeQualities(CQuality quality, const CWordFragment& first, const CWordFragment& second) const;
};

} // namespace Pagora
