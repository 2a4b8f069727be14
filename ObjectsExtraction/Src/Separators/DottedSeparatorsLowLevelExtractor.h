// The rows of dots of one orientation, rated by their own looks alone. Many of them are still text or texture.
#pragma once

#include "ObjectsExtraction/Src/Model/Lists.h"
#include "ObjectsExtraction/Src/Separators/DotQuality.h"
#include "ObjectsExtraction/Src/Separators/DottedSeparatorCandidates.h"
#include "Toolset/Structures/DebugInfoLogger.h"

namespace Pagora {

class CDottedSeparatorsLowLevelExtractor : public CDebugInfoLogger {
public:
    CDottedSeparatorsLowLevelExtractor(int resolution, TOrientation orientation, bool isAggressiveMode) :
        CDebugInfoLogger(resolution), orientation(orientation), dotEstimator(resolution, orientation, isAggressiveMode)
    {}

    // No two of the separators share a dot. Changes the owners of the dots.
    CDottedSeparatorsList Extract(const CRasterComponents& components) const;

private:
    static constexpr int MinDotCount = 5;
    static constexpr int MinLengthToThickness = 5;

    const TOrientation orientation;
    const CDotQualityEstimator dotEstimator;

    CDots selectSureDots(const CRasterComponents& components) const;
    CDottedSeparatorsList BuildSeparatorsFromCandidate(
        const CRasterComponents& components, const CDottedSeparatorCandidate& candidate) const;
    std::vector<CDots> SplitIntoSeparators(const CDots& sortedDots, int maxDotLength) const;
    void CorrectDots(CDots& sortedDots) const;
    void MergeIntersecting(CDottedSeparatorsList& separators) const;

    CQuality EstimateQuality(const CDottedSeparator& separator) const;
    int CountDotLikeDots(const CRasterComponents& dots) const;
};

// Sets or clears the owner of every dot of the separator.
void SetDotsOwner(const CDottedSeparator& separator, const CDottedSeparator* owner);

} // namespace Pagora
