// What all passes of one run of the lines builder go by.
#pragma once

#include "ObjectsExtraction/Src/Text/LinesBuilder.h"

namespace Pagora {

// The qualities that a word needs, which depend on how well the script's classifier tells text from the rest.
struct CLineWordThresholds {
    // Above this a word counts as text.
    CQuality Text;
    // From this on a lone word starts merges.
    CQuality Seed;
    // From this on a lone word may take marks.
    CQuality MarksHost;
    // Above this a word shows where the letters of its line are.
    CQuality Landmark;
};

enum class TBarrierTest {
    // Whatever reaches into the gap.
    Plain,
    // Only what lies within the gap along the line.
    Strict
};

// The builder's setup, and its parameters by what they mean. See ILineFragmentsBuilderingParams.
struct CLineRules : CLinesBuilderSetup {
    int MaxLineGap;
    Korv::rational MaxGapToHeightRatio;
    Korv::rational MaxEdgeShiftToOverlapRatio;
    Korv::rational MinSeparatorLengthRatio;
    bool SkipMarksMergeByNeighbours;
    bool SkipMarksAttachment;
    bool UseLineLengthInMerge;
    CMarksGeometry MarksGeometry;
    bool HieroglyphLineRules;
    bool RelaxedMergeRules;
    bool PermissiveMarks;
    bool JoinUnderscores;

    CLineWordThresholds WordThresholds;
    // The least quality at which two lines merge.
    CQuality MergeThreshold;
    // May be null.
    const CRectangularAreasMapBody* Separators;

    CLineRules(const CLinesBuilderSetup& setup, const ILineFragmentsBuilderingParams& params,
        const CRectangularAreasMapBody* separators);

    CInterval Along(const CSRect& rect) const { return rect.Along(Orientation); }
    CInterval Across(const CSRect& rect) const { return rect.Across(Orientation); }

    // Whether a separator that is long for their joint thickness stands in the gap between two pieces of a line.
    bool IsSeparatedByObjects(const CSRect& first, const CSRect& second, TBarrierTest test = TBarrierTest::Plain) const;
};

// By the classifier's verdict alone.
bool IsClassifiedAsPunctuation(const CWordFragment& word);
// By that or by its shape.
bool IsPunctuationLike(const CWordFragment& word);

// Null unless the line has exactly one word.
inline const CWordFragment* FindLoneWord(const CLineFragment& line)
{
    return line.WordCount() == 1 ? line.Words().front().Get() : nullptr;
}

} // namespace Pagora
