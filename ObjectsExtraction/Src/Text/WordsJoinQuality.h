#pragma once

#include "Platform/Objects/WordFragment.h"

#include <algorithm>
#include <limits>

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

    // The widest gap along at which a fragment of this rectangle can join any other.
    int MaxGap(const CSRect& rect) const
    {
        const int64_t limit = rect.Thickness(orientation) * maxGapToHeight.Numerator();
        return static_cast<int>(
            std::clamp<int64_t>(limit / maxGapToHeight.Denominator(), 0, std::numeric_limits<int>::max()));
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
