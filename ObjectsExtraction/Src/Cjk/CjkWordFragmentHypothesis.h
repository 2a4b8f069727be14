// A CJK word while it grows along its line, a character at a time.
#pragma once

#include "ObjectsExtraction/Src/Cjk/StaggeredCellsIndex.h"
#include "ObjectsExtraction/Src/Text/WordsBuilderingParams.h"

#include <deque>
#include <unordered_set>

namespace Pagora {

// Components that may be one character.
struct CCjkWordFragmentPartHypothesis {
    CSRect Rect;
    std::vector<const CRasterComponent*> Components;

    CCjkWordFragmentPartHypothesis() = default;
    explicit CCjkWordFragmentPartHypothesis(const CWordFragment& letter);

    void Add(const CRasterComponent& component);
    // The longest stretch along the axis that none of the components covers.
    int GetWidestInnerGap(TOrientation axis) const;
};

// What all the words of one build share.
struct CCjkWordsContext {
    const CWordsBuilderingParams& Params;
    CStaggeredCellsIndex Index;
    // Those that some word has taken.
    std::unordered_set<const CRasterComponent*> UsedComponents;
};

class CCjkWordFragmentHypothesis {
public:
    using CPart = CCjkWordFragmentPartHypothesis;

    // The seed is not empty, and none of its components is used.
    CCjkWordFragmentHypothesis(CCjkWordsContext& context, CPart seed);

    // Takes the better of the next parts on the two sides, for as long as that is good enough.
    void Grow();

    // In order along the line.
    const std::deque<CPart>& Parts() const { return parts; }

private:
    // The front has the smaller coordinates.
    enum class TSide { Front, Back };

    CCjkWordsContext& context;
    TOrientation orientation;
    CSRect rect;
    std::deque<CPart> parts;
    // Between the parts; ascending.
    std::vector<int> gaps;

    int thickness() const { return rect.Thickness(orientation); }
    int getTypicalGap() const { return gaps.empty() ? thickness() / 4 : gaps[gaps.size() / 2]; }
    int getGapTo(const CPart& part) const { return Gap(rect.Along(orientation), part.Rect.Along(orientation)); }

    CPart FindNextPart(TSide side) const;
    void AddPart(CPart part, TSide side);

    CQuality EvaluatePart(const CPart& part, CQuality threshold) const;
    CQuality getCountQuality(const CPart& part) const;
    CQuality GetSizeQuality(const CPart& part) const;
    CQuality getGapQuality(const CPart& part) const;
    CRationalRange GetGapRange() const;
    CQuality getAlignmentQuality(const CPart& part) const;
    CQuality GetSeparatorsQuality(const CPart& part) const;
    CQuality GetInnerGapQuality(const CPart& part) const;
};

} // namespace Pagora
