/*
 * Builds lines in two passes over the same words, one for ordinary and one for inverted text, and
 * joins the results. Each pass creates its own CLinesBuilder, loosens its parameters according to
 * the known text sizes, builds the lines against the shared barriers and then deletes lone specks.
 */
#include "ObjectsExtraction/Src/Text/RoughLines.h"

#include "ObjectsExtraction/Src/Text/Lines/LineRules.h"

namespace Pagora {

namespace {

// Has to run before the builder is used. The word spacing takes precedence: a spacing of 8 gives a
// tolerance of 20. If neither size is known, the builder keeps its own tolerance.
void tuneParams(const CRoughLinesSetup& setup, ILineFragmentsBuilderingParams& params)
{
    constexpr Korv::rational MaxGapInSpaces{5, 2};
    if (setup.WordSpacing != UnknownTextSize)
        params.SetShiftTolerance((MaxGapInSpaces * setup.WordSpacing).Round());
    else if (setup.InterlineDistance != UnknownTextSize)
        params.SetShiftTolerance(setup.LineHeight + setup.InterlineDistance);

    // Relaxed merging, and for Burmese marks of any size and number.
    params.SetOption6(true);
    params.SetOption9(setup.Script == TTextGraphicsType::Burmese);
    params.SetAllowXRasterImageWords(setup.IsOnlyXInfo);
    if (setup.IsOnlyXInfo)
        params.SetThirdRatio(3);
}

// A line is dropped only if it is a single word that is both small and of low text quality. With a
// line height of 40 the longer side must be below 10.
bool isLoneSpeck(const CRoughLinesSetup& setup, const CLineFragment& line)
{
    const CQuality minTextQuality(IsSeparateLettersScript(setup.Script) ? 408 : 409);
    const CWordFragment* word = FindLoneWord(line);
    return word != nullptr && line.Rect().LongerSide() < setup.LineHeight / 4 && word->TextQuality() < minTextQuality;
}

CLineFragmentsList BuildLineFragmentsForPolarity(const CRoughLinesSetup& setup, bool isInverted,
    std::span<const CWordFragment* const> words, const CRectangularAreasMapBody& barriers)
{
    CLinesBuilder builder({.Resolution = setup.Resolution,
        .Script = setup.Script,
        .Orientation = setup.Orientation,
        .IsInverted = isInverted,
        .IsAggressiveMode = setup.IsAggressiveMode,
        .IsOnlyXInfo = setup.IsOnlyXInfo});
    tuneParams(setup, builder.Params());
    CLineFragmentsList lines;
    builder.BuildLineFragmentsFromSingleWords(words, &barriers, lines);
    // Specks are judged only after the merging, so a small dot that has joined other words in a
    // line is kept.
    lines.DeleteIf([&](const CLineFragmentListNode& line) { return isLoneSpeck(setup, line.Object()); });
    return lines;
}

} // namespace

CLineFragmentsList BuildBothDirectionLineFragments(const CRoughLinesSetup& setup,
    std::span<const CWordFragment* const> words, std::span<const CRectangularArea* const> barriers)
{
    // Built once and used by both passes, so it has to stay alive until the loop ends.
    const CRectangularAreasMap<const CRectangularArea> map(barriers);
    CLineFragmentsList lines;
    for (const bool isInverted : {false, true})
        lines.Append(BuildLineFragmentsForPolarity(setup, isInverted, words, map.Body()));
    return lines;
}

} // namespace Pagora
