/*
 * Turns classified words into lines and merges them with the lines already in the output. Each
 * accepted word becomes a line of its own, and AssemblePasses then joins these, attaches the marks
 * and joins again, all under one set of rules. CalculateNeighbourQuality stands apart from that
 * path: it needs no builder, and the stage that attaches accents calls it to rate them.
 */
#include "ObjectsExtraction/Src/Text/LinesBuilder.h"

#include "ObjectsExtraction/Src/Model/Params/LineFragmentsParams.h"
#include "ObjectsExtraction/Src/Text/Lines/LineAssembler.h"
#include "ObjectsExtraction/Src/Text/Lines/MarksAttacher.h"

namespace Pagora {

namespace {

// The gaps at which a mark no longer belongs to the text.
struct CMarkReach {
    int Above;
    int Below;
};

// Far geometry takes precedence when both flags are set. In the other two cases the added 2 keeps
// the reach above 1, where the ramps of the caller start. An ordinary mark of size 9 with a line
// height of 40 reaches 2 * max(4, 5) + 2 = 12 above and 2 * 4 + 2 = 10 below.
CMarkReach reachOf(int markSize, int lineHeight, CMarksGeometry geometry)
{
    if (geometry.IsFar)
        return {.Above = 4 * markSize, .Below = 2 * markSize};
    if (geometry.IsLoose)
        return {.Above = 2 * (3 * markSize / 4) + 2, .Below = 2 * (2 * markSize / 3) + 2};
    return {.Above = 2 * std::max(markSize / 2, lineHeight / 8) + 2, .Below = 2 * (markSize / 2) + 2};
}

} // namespace

CLinesBuilder::CLinesBuilder(const CLinesBuilderSetup& givenSetup) :
    CDebugInfoLogger(givenSetup.Resolution), setup(givenSetup),
    params(Korv::MakeObject<CLineFragmentsBuilderingParams>(setup.Script))
{
    // Cleared here once, so that the line rules, which are made from this setup, get the flag only
    // for CJK scripts.
    setup.HasFourDigitHieroglyphs &= IsCjkTextGraphicsType(setup.Script);
}

void CLinesBuilder::BuildLineFragmentsFromSingleWords(std::span<const CWordFragment* const> words,
    const CRectangularAreasMapBody* separators, CLineFragmentsList& output) const
{
    for (const CWordFragment* word : words) {
        if (isAccepted(Korv::NotNull(word)))
            output.AddLast(CreateLineFragmentNode(*word));
    }
    AssemblePasses(separators, output);
}

void CLinesBuilder::BuildFromWordFragmentsList(
    const CWordFragmentsList& words, const CRectangularAreasMapBody* separators, CLineFragmentsList& output) const
{
    BuildLineFragmentsFromSingleWords(ConstObjectsOf(words), separators, output);
}

bool CLinesBuilder::isAccepted(const CWordFragment& word) const
{
    return word.IsInverted() == setup.IsInverted && word.Orientation() == setup.Orientation
        && (params->GetAllowXRasterImageWords() || word.XObjectsOf<CXRasterImageObjectInfo>().empty());
}

// Marks bridge gaps and thicken lines, so the lines are assembled once more when they have them.
void CLinesBuilder::AssemblePasses(const CRectangularAreasMapBody* separators, CLineFragmentsList& lines) const
{
    const CLineRules rules(setup, *params, separators);
    CLineAssembler(rules, TAssemblyPass::First).Build(lines);
    // Marks look for a host among lines, so the words must have been joined by the first pass
    // before this.
    MergeNeighbourLines(rules, lines);
    CLineAssembler(rules, TAssemblyPass::Second).Build(lines);
}

CQuality CLinesBuilder::CalculateNeighbourQuality(
    const CSRect& text, const CSRect& mark, int lineHeight, CMarksGeometry geometry, TOrientation orientation)
{
    Korv::Assert(lineHeight >= 1);
    const CInterval band = text.Across(orientation), across = mark.Across(orientation);
    const int size = across.Length();
    // In a band 30 thick a mark must be thinner than 20 if loose and thinner than 15 otherwise. A
    // mark of size 5 may stick out by 10 beyond either end of the text.
    const int sizeLimit = geometry.IsLoose ? 2 * band.Length() / 3 : band.Length() / 2;
    const int overhang = std::min(2 * size, lineHeight);
    if (size >= sizeLimit || !text.Along(orientation).Inflated(overhang).Contains(mark.Along(orientation)))
        return WorstQuality;

    const CMarkReach reach = reachOf(size, lineHeight, geometry);
    // The mark must lie wholly on one side of the band's centre; one that crosses it gets
    // WorstQuality. A mark that dips into the band has a negative gap, which is below the start of
    // the ramp and costs nothing.
    if (across.End < band.Center())
        return FallingRamp(band.Begin - across.End, 1, reach.Above);
    if (across.Begin > band.Center())
        return FallingRamp(across.Begin - band.End, 1, reach.Below);
    return WorstQuality;
}

} // namespace Pagora
