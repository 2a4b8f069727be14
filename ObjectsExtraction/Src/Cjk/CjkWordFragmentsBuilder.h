#pragma once

#include "ObjectsExtraction/Src/Model/Lists.h"
#include "ObjectsExtraction/Src/Text/WordsBuilderingParams.h"
#include "Platform/Classification/Classifier.h"
#include "Toolset/Structures/DebugInfoLogger.h"

namespace Pagora {

// Grows CJK words along the line from the characters that look most surely like hieroglyphs. CJK text has no spaces, so
// a word is any run of characters, often a whole line.
class CCjkWordFragmentsBuilder : public CDebugInfoLogger {
public:
    // A seeds model that is missing or damaged raises a check error that names it.
    explicit CCjkWordFragmentsBuilder(const CWordsBuilderingParams& params);

    // Each fragment must hold exactly one component. Those that no word takes keep their places, and the words follow.
    void Build(CWordFragmentsList& fragments) const;

private:
    // A letter from which a word may start.
    struct CSeed {
        Korv::CPtr<const CWordFragment> Letter;
        CQuality Quality;
    };
    using CSeeds = std::vector<CSeed>;
    using CComponents = std::vector<const CRasterComponent*>;

    CWordsBuilderingParams params;
    CTargetEstimator seedsClassifier;

    CSeeds PrepareContainers(const CComponents& components) const;
    CSeed ScoreSeed(const CWordFragment& letter) const;
    int EstimateSymbolSize(const CSeeds& seeds) const;
    bool IsMultilineSeed(const CWordFragment& letter, int symbolSize) const;
    void SplitMultilineSeeds(int symbolSize, CSeeds& seeds) const;
    void BuildHypotheses(const CSeeds& seeds, const CComponents& components, CWordFragmentsList& fragments) const;
};

} // namespace Pagora
