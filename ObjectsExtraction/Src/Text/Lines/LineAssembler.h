#pragma once

#include "ObjectsExtraction/Src/Text/Lines/LineMergeQuality.h"
#include "Toolset/Merging/ReachFilteredObjectBuilder.h"

namespace Pagora {

// Merges each line with those beside it and inside it. `Build` uses the lines' user fields; a line without words is an
// internal error.
class CLineAssembler final : public CReachFilteredObjectBuilder<CLineFragmentListNode> {
public:
    CLineAssembler(const CLineRules& rules, TAssemblyPass pass);

private:
    // The outermost words of a line that can be trusted to show where it runs at its two ends.
    struct CExtremeWords {
        const CWordFragment* First;
        const CWordFragment* Last;
    };
    // The later, the more trusted.
    enum class TWordRank { Noise, Punctuation, Reliable };

    const CLineRules& rules;
    TAssemblyPass pass;
    CLineMergeQuality quality;
    // No rule joins lines that are more than so many thicknesses apart.
    double maxGapInThicknesses;
    // By the lines' user fields.
    std::vector<CExtremeWords> extremeWords;

    void PrepareObjects(CLineFragmentsList& lines) override;
    bool IsMergeCandidate(const CLineFragmentListNode& line) const override;
    bool TryMerge(CLineFragmentListNode*& target, CLineFragmentListNode& candidate) override;
    int64_t ForwardKey(const CLineFragmentListNode& next) const override;
    int64_t ForwardBound(const CLineFragmentListNode& current) const override;
    int64_t BackwardKey(const CLineFragmentListNode& previous) const override;
    int64_t BackwardBound(const CLineFragmentListNode& current) const override;
    int MergeReach(const CLineFragmentListNode& line) const override;
    bool belongTogether(const CLineFragment& target, const CLineFragment& candidate) const;
    bool isNearlyInside(const CLineFragment& target, const CLineFragment& candidate) const;
    bool continueEachOther(const CLineFragment& target, const CLineFragment& candidate) const;
    CQuality facingWordQuality(const CLineFragment& line, const CLineFragment& other) const;
    void extend(CExtremeWords& words, const CExtremeWords& offered) const;
    TWordRank rankOf(const CWordFragment& word) const;
};

} // namespace Pagora
