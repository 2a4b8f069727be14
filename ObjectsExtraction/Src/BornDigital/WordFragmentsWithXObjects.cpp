/*
 * Turns raster components into word fragments, then reconciles them with the born-digital words
 * and pictures, if given. Each step edits the same caller-owned list, so the order matters:
 * matching sees fragments already joined and given their exact regions.
 */
#include "ObjectsExtraction/Src/BornDigital/WordFragmentsWithXObjects.h"

#include "ObjectsExtraction/Src/BornDigital/XObjectsExpert.h"
#include "ObjectsExtraction/Src/Text/ExactRegionCalculator.h"
#include "ObjectsExtraction/Src/Text/WordsBuilder.h"

namespace Pagora {

namespace {

// The letters of widely spaced text get a second chance to join. Hieroglyphs are square by nature, and the aggressive
// mode has had the wider gap from the start.
void joinSpacedLetters(const CWordsBuilderingParams& params, CWordFragmentsList& words)
{
    // The tests of the parameters come first, so the fragments are measured only when a second
    // pass is possible.
    if (params.IsAggressiveMode || IsCjkTextGraphicsType(params.TextGraphicsType)
        || !IsLetterSizedFragments(params.Resolution, params.Orientation, words))
        return;
    CWordsBuilderingParams wider = params;
    // Doubled on a copy, so a limit of 2 becomes 4 here while the caller's parameters stay as they
    // were.
    wider.MaxGapToHeight *= 2;
    // This pass starts from fragments that are already built, not from components.
    wider.BuildLetters = false;
    RunWordFragmentsPass(CWordsBuilder(wider), words);
}

} // namespace

void BuildWordFragmentsWithXObjects(const CWordsBuilderingParams& params,
    std::span<const CRasterComponent* const> components, const CXTextWords* xWords, const CXRasterImages* xImages,
    CWordFragmentsList& words, CWordFragmentsList& pictures)
{
    const CExtendedRleImage& raster = Korv::NotNull(params.PageRaster);
    BuildWordFragmentsFromComponentArray(CWordsBuilder(params), components, words);
    joinSpacedLetters(params, words);
    CExactRegionCalculator(raster).Calculate(words);

    const CXObjectsExpert expert(params.Resolution);
    if (xWords != nullptr) {
        // The items are required only together with the words; without words they may be null.
        expert.MarkWordFragmentsByXObjects(
            *xWords, params.TextGraphicsType, Korv::NotNull(params.XItems), params.XItemCount, words);
    }
    if (xImages != nullptr && !params.IsInverted) {
        const CSRect page(0, 0, raster.GetImage()->GetWidth(), raster.GetImage()->GetHeight());
        // Runs after the marking, so fragments made from pictures are not themselves matched with
        // the born-digital words.
        expert.CreateWordFragmentsFromXRasterImages(*xImages, page, params.Orientation, words, pictures);
    }
}

} // namespace Pagora
