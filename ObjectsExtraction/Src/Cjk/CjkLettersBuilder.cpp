/*
 * Picks the possible CJK letters and strokes out of a list, merges them, and appends the result to
 * what is left. The chosen nodes are wrapped as mergeable parts in a container, on which one or
 * two passes join the best pairs as scored by a quality calculator. The nodes are then taken out
 * of the container again. The second pass relies on a letter size measured after the first.
 */
#include "ObjectsExtraction/Src/Cjk/CjkLettersBuilder.h"

#include "Inc/Points.h"
#include "ObjectsExtraction/Src/Cjk/CjkLetterRules.h"
#include "ObjectsExtraction/Src/Cjk/CjkLettersMergeQuality.h"
#include "ObjectsExtraction/Src/Text/PunctuationShapes.h"
#include "Toolset/Statistics/OrderStatistics.h"

namespace Pagora {

using namespace CjkMerging;

namespace {

// Stands in when no letter is good enough to be measured.
constexpr CPoints DefaultLetterSize{12};

// Measures letters whose text quality is above half. The median keeps a few outliers from moving
// the size: 30, 31 and 90 give 31.
int estimateLetterSize(const CMergeables& letters, int resolution)
{
    std::vector<int> sizes;
    for (const CMergeableWordFragment* letter : letters) {
        if (letter->Fragment().TextQuality() > HalfQuality)
            sizes.push_back(letter->Fragment().Thickness());
    }
    return sizes.empty() ? DefaultLetterSize.ToPositivePixels(resolution) : GetMedian(sizes);
}

} // namespace

void CCjkLettersBuilder::Run(CWordFragmentsList& fragments) const
{
    if (!options.Merge && !options.PostMerge)
        return;
    CWordFragmentsList candidates;
    // Dashes are taken as well, because IsCjkLetter refuses a filled bar, which may still be a
    // stroke of a character.
    fragments.MoveIf(candidates, [this](const CWordFragmentListNode& node) {
        return Pg7CjkObjectClassifier::IsCjkLetter(node.Object(), Resolution())
            || IsDashShape(node.Object(), TOrientation::Horizontal);
    });
    BuildLetters(candidates);
    fragments.Append(candidates);
}

void CCjkLettersBuilder::BuildLetters(CWordFragmentsList& candidates) const
{
    Korv::Assert(options.Merge || options.PostMerge);
    CMergeables parts;
    // Detaching the first node shortens the list, which is what ends the loop and leaves the list
    // empty for the results.
    while (!candidates.IsEmpty())
        parts.push_back(Korv::MakeObject<CMergeableWordFragment>(candidates.First()->Detach()));
    CMergedMergeableWordFragmentCreator creator(TMergedTextQuality::BetterOfBoth);
    CMergeablesContainer container(parts, creator);

    if (options.Merge) {
        CCjkLettersMergeQualityCalculator calculator(Resolution(), options.AllowSideBySide);
        CBestFoundBuilder(calculator).Build(container);
    }
    if (options.PostMerge) {
        // Measured on the container as the first pass left it, so joined letters count and not
        // their separate strokes. It must stay between the two passes.
        const int letterSize = estimateLetterSize(container.GetObjects(), Resolution());
        CCjkLettersPostMergeQualityCalculator calculator(letterSize, options.AllowSideBySide);
        CBestFoundBuilder(calculator).Build(container);
    }
    for (CMergeableWordFragment* letter : container.GetObjects())
        candidates.AddLast(letter->TakeNode());
}

} // namespace Pagora
