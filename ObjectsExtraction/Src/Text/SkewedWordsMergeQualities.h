/*
 * Judges whether word fragments belong together, with one calculator for each of two merging
 * steps. The first scores pairs at any slant; the second follows it on receipts only, and scores
 * pairs as well as whole groups. Neither changes its settings between calls, so a score depends on
 * the arguments alone.
 */
#pragma once

#include "ObjectsExtraction/Inc/SkewedWordsBuilderingParams.h"
#include "ObjectsExtraction/Src/Text/SkewedMergeableWord.h"
#include "Toolset/Merging/BestFoundBuilder.h"
#include "Toolset/Merging/ConnectedComponentsBasedBuilder.h"

namespace Pagora::SkewedWordsBuilderPrivate {

// How well the shorter of two fragments continues the longer one.
class CMergeQualityCalculator final : public IMergeQualityCalculator<CMergeableWordFragment> {
public:
    CMergeQualityCalculator(int lineHeight, const CSRect& page, TSkewedWordsMode mode) :
        lineHeight(lineHeight), page(page), mode(mode)
    {}

    // The order of the fragments matters only when their lengths are equal. A result below
    // `minQuality` may leave out the distance of the hulls, and is then just an upper bound.
    CQuality CalculateQuality(
        const CMergeableWordFragment& first, const CMergeableWordFragment& second, CQuality minQuality) override;

private:
    int lineHeight;
    CSRect page;
    TSkewedWordsMode mode;

    CQuality overlapQuality(const CMergeableWordFragment& longer, const CMergeableWordFragment& shorter) const;
    CQuality directionQuality(const CSRect& first, const CSRect& second) const;
    CQuality alignmentQuality(const CMergeableWordFragment& longer, const CMergeableWordFragment& shorter) const;
};

// Gathers the widely spaced digits of a receipt into numbers, as long as these stay short and straight.
class CReceiptDigitsMergeQualityCalculator final
    : public IConnectedComponentsBasedMergeQualityCalculator<CMergeableWordFragment> {
public:
    explicit CReceiptDigitsMergeQualityCalculator(int lineHeight) : lineHeight(lineHeight) {}

    CQuality CalculateQuality(
        const CMergeableWordFragment& first, const CMergeableWordFragment& second, CQuality minQuality) override;
    CQuality CalculateComponentQuality(
        std::span<const CMergeableWordFragment* const> objects, CQuality minQuality) override;

private:
    int lineHeight;

    // With a line height of 20, a thickness of 20 is still sure, 30 is halfway and 40 is the
    // worst.
    CQuality thicknessQuality(int thickness) const { return FallingRamp(thickness, lineHeight, 2 * lineHeight); }
};

} // namespace Pagora::SkewedWordsBuilderPrivate
