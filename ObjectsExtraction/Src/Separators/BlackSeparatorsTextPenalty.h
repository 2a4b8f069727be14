#pragma once

#include "Platform/Objects/Separators.h"
#include "Platform/Objects/TextGraphicsType.h"
#include "Platform/Objects/WordFragment.h"

namespace Pagora {

// For each orientation the words that run that way, or null when there are none.
using CWordFragmentsMaps = CByOrientation<const CWordFragmentsMap*>;

// Lowers the quality of a black separator that may be a stroke of the text around it: a stem, a bar, an underscore.
// The maps must outlive it.
class CBlackSeparatorsTextPenalty {
public:
    CBlackSeparatorsTextPenalty(const CWordFragmentsMaps& words, TTextGraphicsType script, bool isAggressive);

    void Apply(CBlackSeparator& separator) const;

    // The text quality from which a word counts as evidence against a separator.
    static CQuality GetTextQualityThreshold(TTextGraphicsType script, bool isAggressive);

private:
    // Which words of one orientation are measured.
    struct CSelection {
        TOrientation Orientation;
        CSRect Area;
        CInterval Thicknesses;
        CQuality MinTextQuality;
    };

    CWordFragmentsMaps words;
    TTextGraphicsType script;
    bool isAggressive;

    CQuality estimateTextSizeQuality(const CBlackSeparator& separator) const;
    CQuality estimateCrossingTextQuality(const CBlackSeparator& separator) const;
    CQuality estimateFillInText(const CBlackSeparator& separator) const;
    CQuality estimateWordOverlapQuality(const CBlackSeparator& separator, int ignoredArea) const;

    std::vector<const CWordFragment*> wordsIn(TOrientation orientation, const CSRect& area) const;
    std::vector<CSRect> select(const CSelection& selection) const;
    int measureMeanThickness(const CSelection& selection) const;
    int measureCoverageAcross(const CSelection& selection) const;
};

} // namespace Pagora
