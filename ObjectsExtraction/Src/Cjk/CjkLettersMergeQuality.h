// How well two neighbouring fragments make one CJK character.
#pragma once

#include "ObjectsExtraction/Src/Cjk/MergeableWordFragment.h"
#include "Toolset/Merging/BestFoundBuilder.h"

namespace Pagora::CjkMerging {

// Joins parts that are close and in line, as long as the whole stays about square. Parts of different orientation are
// an internal error.
class CCjkLettersMergeQualityCalculator : public IMergeQualityCalculator<CMergeableWordFragment> {
public:
    CCjkLettersMergeQualityCalculator(int resolution, bool allowSideBySide) :
        minGapUnit(resolution / 75), maxVerticalGap(resolution / 10), allowSideBySide(allowSideBySide)
    {}

    CQuality CalculateQuality(
        const CMergeableWordFragment& first, const CMergeableWordFragment& second, CQuality minQuality) override;

private:
    // In pixels.
    int minGapUnit;
    int maxVerticalGap;
    bool allowSideBySide;

    bool areSideBySide(const CSRect& a, const CSRect& b) const;
    CQuality PairQuality(
        const CWordFragment& larger, const CWordFragment& smaller, TOrientation axis, CQuality minQuality) const;
    CQuality calculateGapQuality(const CSRect& a, const CSRect& b, TOrientation axis) const;
};

// Joins the parts that stand too far apart for the general rule: a ring and its stem, a bar and what is above it, and
// two halves of the same height.
class CCjkLettersPostMergeQualityCalculator : public IMergeQualityCalculator<CMergeableWordFragment> {
public:
    // The typical size of a letter is in pixels, and at least 1.
    CCjkLettersPostMergeQualityCalculator(int letterSize, bool allowSideBySide);

    CQuality CalculateQuality(
        const CMergeableWordFragment& first, const CMergeableWordFragment& second, CQuality minQuality) override;

private:
    int letterSize;
    bool allowSideBySide;

    bool areSideBySide(const CSRect& a, const CSRect& b) const;
    bool IsTallStroke(const CWordFragment& fragment) const;
    bool IsBar(const CWordFragment& fragment) const;
    CQuality calculatePairQuality(const CWordFragment& a, const CWordFragment& b) const;
    CQuality calculateUnionQuality(const CWordFragment& a, const CWordFragment& b) const;
};

} // namespace Pagora::CjkMerging
