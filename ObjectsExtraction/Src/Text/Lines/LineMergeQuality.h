#pragma once

#include "ObjectsExtraction/Src/Text/Lines/LineRules.h"

namespace Pagora {

// Lines are assembled twice: before their marks are attached, and after.
enum class TAssemblyPass { First, Second };

// How well two lines continue each other. A quality that falls below the merge threshold may be cut short to the worst.
class CLineMergeQuality {
public:
    CLineMergeQuality(const CLineRules& rules, TAssemblyPass pass) :
        rules(rules), keepsDigitGroupsApart(rules.HasFourDigitHieroglyphs && pass == TAssemblyPass::First),
        usesLengths(rules.UseLineLengthInMerge || keepsDigitGroupsApart)
    {}

    CQuality CalculateMergeQuality(const CLineFragment& target, const CLineFragment& candidate) const;
    // How much of the thicker of the two the other one covers across.
    CQuality CalculateCrossOverlapQuality(const CSRect& first, const CSRect& second) const;

private:
    struct CPair;

    const CLineRules& rules;
    // The small digits of a hieroglyph's code are attached later, as a group.
    bool keepsDigitGroupsApart;
    bool usesLengths;

    bool isWithinMaxGap(CInterval target, CInterval candidate) const;
    CQuality gapQuality(const CPair& pair) const;
    CQuality edgeQuality(const CPair& pair, int shift) const;
    int edgeStrictness(const CPair& pair) const;
    CQuality heightMatchQuality(const CPair& pair) const;
};

} // namespace Pagora
