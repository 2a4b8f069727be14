// From components to words. On ordinary text a fragment comes out as one whole word, while its punctuation and the dots
// of its i and j stay fragments of their own. Nothing here classifies the fragments.
#pragma once

#include "ObjectsExtraction/Src/Model/Lists.h"
#include "ObjectsExtraction/Src/Text/WordsBuilderingParams.h"
#include "Toolset/Structures/DebugInfoLogger.h"

namespace Pagora {

class CWordsBuilder : public CDebugInfoLogger {
public:
    explicit CWordsBuilder(const CWordsBuilderingParams& params) : CDebugInfoLogger(params.Resolution), params(params)
    {}

    const CWordsBuilderingParams& Params() const { return params; }

    // Empties the input into the output, whose own fragments are regrouped too. The words come first, then what does
    // not look like a letter, and last, marked as no text, what contradicts the born-digital words.
    void BuildWords(CWordFragmentsList& input, CWordFragmentsList& output) const;

    // Whether the two are close and alike enough to be parts of one word. Separators are not looked at.
    bool CheckPair(const CWordFragment& first, const CWordFragment& second) const;

private:
    class CBuilder;

    CWordsBuilderingParams params;

    void buildLetters(CWordFragmentsList& fragments) const;
    bool isWordMaterial(const CWordFragment& fragment) const;
};

// Both make a fragment of each component of the builder's polarity, and build words from them. The components stay.
void BuildWordFragmentsFromNodes(
    const CWordsBuilder& builder, const CRasterComponentsList& components, CWordFragmentsList& output);
void BuildWordFragmentsFromComponentArray(
    const CWordsBuilder& builder, std::span<const CRasterComponent* const> components, CWordFragmentsList& output);

// Regroups the fragments of a list, whatever they look like.
void RunWordFragmentsPass(const CWordsBuilder& builder, CWordFragmentsList& fragments);

// Whether the typical fragment is hardly longer than thick, as when the letters of widely spaced text have not joined.
bool IsLetterSizedFragments(int resolution, TOrientation orientation, const CWordFragmentsList& fragments);

} // namespace Pagora
