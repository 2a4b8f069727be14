/*
 * Finds dotted lines in both orientations and then tries to prove them wrong. Each orientation is
 * searched on its own; the results are then rated down for crowding and for behaving like the text
 * around them, and those under a minimum quality are dropped between the stages. Qualities are
 * only multiplied, so doubts from different stages add up. Links to born-digital separators are
 * made before the text checks, because most of those checks spare linked separators. Dots claimed
 * by both orientations are settled last, among the survivors.
 */
#include "ObjectsExtraction/Src/Separators/DottedSeparatorsExtractor.h"

#include "ObjectsExtraction/Inc/ObjectsExtractionParams.h"
#include "ObjectsExtraction/Src/BornDigital/XObjectsExpert.h"
#include "ObjectsExtraction/Src/Classifiers/ObjectClassifier.h"
#include "ObjectsExtraction/Src/Separators/DottedSeparatorsLowLevelExtractor.h"
#include "ObjectsExtraction/Src/Separators/DottedSeparatorsWordChecks.h"
#include "ObjectsExtraction/Src/Separators/SharedDots.h"
#include "ObjectsExtraction/Src/Text/WordsBuilder.h"
#include "Toolset/Structures/PositionSort.h"

namespace Pagora {

namespace {

using CLists = CByOrientation<CDottedSeparatorsList>;

// Calls the function for the separators of both orientations, and multiplies their qualities by what it returns.
template<class Check>
void penalize(CLists& separators, Check&& check)
{
    // Only the quality changes here. Nothing is removed until the caller prunes the lists, so one
    // check sees the same separators throughout.
    for (const TOrientation orientation : BothOrientations) {
        for (CDottedSeparatorListNode& separator : separators[orientation])
            separator->SetQuality(MultiplyQualities(separator->Quality(), check(separator.Object())));
    }
}

// The same, but spares the separators that the born-digital content vouches for.
template<class Check>
void penalizeRasterSeparators(CLists& separators, Check&& check)
{
    penalize(separators, [&](const CDottedSeparator& separator) {
        // The best quality is the neutral factor, so a linked separator keeps the rating it has.
        return separator.XInfo() != nullptr ? BestQuality : check(separator);
    });
}

bool HasRasterSeparators(const CLists& separators)
{
    const auto isRaster = [](const CDottedSeparatorListNode& separator) { return separator->XInfo() == nullptr; };
    return std::any_of(separators.Horizontal.begin(), separators.Horizontal.end(), isRaster)
        || std::any_of(separators.Vertical.begin(), separators.Vertical.end(), isRaster);
}

std::vector<const CRasterComponent*> componentsExceptDots(const CRasterComponents& components, const CLists& separators)
{
    // The marks are left over from the merging of separators, some of which have been dropped
    // since. Without this reset the dots of a dropped separator would still be kept out of the
    // text.
    for (const CRasterComponent* component : components)
        component->DotOwner = nullptr;
    for (const TOrientation orientation : BothOrientations) {
        for (const CDottedSeparatorListNode& separator : separators[orientation])
            SetDotsOwner(separator.Object(), &separator.Object());
    }
    std::vector<const CRasterComponent*> rest = components.GetObjects();
    // Only the presence of an owner matters here, so a dot that is in a horizontal and a vertical
    // separator at once is left out just the same.
    std::erase_if(rest, [](const CRasterComponent* component) { return component->DotOwner != nullptr; });
    return rest;
}

} // namespace

// The settings are copied out of the parameters, but the shared results are kept as a plain
// pointer, which may be null and must stay valid while words are classified.
CDottedSeparatorsExtractor::CDottedSeparatorsExtractor(
    const IObjectsExtractionParams& params, int resolution, CShapeResultsCache* sharedResults) :
    CDebugInfoLogger(resolution),
    script(params.GetTextGraphicsType()), isAggressiveMode(params.GetAggressiveTextExtraction()),
    isFastMode(params.GetFastMode()), sharedResults(sharedResults)
{}

void CDottedSeparatorsExtractor::Extract(const IObjectsExtractionParams& params, int resolution,
    const CRasterComponents& components, const CXDottedSeparators* xSeparators, CDottedSeparatorsList& horizontal,
    CDottedSeparatorsList& vertical, CShapeResultsCache* sharedResults)
{
    // The caller's lists are assigned only after the whole search, so they keep their old content
    // if it throws.
    CLists found =
        CDottedSeparatorsExtractor(params, resolution, sharedResults).ExtractBothOrientations(components, xSeparators);
    horizontal = std::move(found.Horizontal);
    vertical = std::move(found.Vertical);
}

CLists CDottedSeparatorsExtractor::ExtractBothOrientations(
    const CRasterComponents& components, const CXDottedSeparators* xSeparators) const
{
    CLists separators{ExtractOneOrientation(components, TOrientation::Horizontal),
        ExtractOneOrientation(components, TOrientation::Vertical)};
    // Weak separators go before the crowding check, or they would count as neighbours of the good
    // ones.
    RemoveLowQualityDottedSeparators(separators);

    for (const TOrientation orientation : BothOrientations) {
        // Linking does not spare a separator from the crowding check that follows; it matters from
        // the word checks on.
        if (xSeparators != nullptr)
            CXObjectsExpert(Resolution()).CreateXObjectInfosForSeparators(*xSeparators, separators[orientation]);
        PenalizeCrowdedSeparators(orientation, separators[orientation]);
    }
    RemoveLowQualityDottedSeparators(separators);

    VerifyByWordFragments(components, separators);
    // Comes after the last removal, so that a separator already rejected cannot compete for dots
    // with one that stays.
    ResolveSharedDots(separators.Horizontal, separators.Vertical);
    return separators;
}

CDottedSeparatorsList CDottedSeparatorsExtractor::ExtractOneOrientation(
    const CRasterComponents& components, TOrientation orientation) const
{
    return CDottedSeparatorsLowLevelExtractor(Resolution(), orientation, isAggressiveMode).Extract(components);
}

// Rows of dots side by side are a halftone screen rather than lines.
void CDottedSeparatorsExtractor::PenalizeCrowdedSeparators(TOrientation orientation, CDottedSeparatorsList& separators)
{
    // Counted in the widest dot of the separator and applied across the line only: with dots 3
    // wide, the search reaches 6 pixels to the sides and not past the ends.
    constexpr int ReachInDots = 2;
    constexpr int TooManyNeighbours = 10;

    SortListByPosition(separators, StartEdge(Across(orientation)));
    const CDottedSeparatorsMap map(separators);
    for (CDottedSeparatorListNode& separator : separators) {
        Korv::Assert(separator->Orientation() == orientation);
        const CSRect around =
            separator.Rect().Inflated(orientation, 0, ReachInDots * separator->CalculateMaxDotWidth());
        // The separator finds itself in its own surroundings, hence the minus one. Neighbours
        // count whatever their quality, so the ratings changed in this loop do not affect later
        // turns.
        const int64_t neighbours = std::ssize(map.GetNearbyRectObjects(around)) - 1;
        separator->SetQuality(MultiplyQualities(separator->Quality(), FallingRamp(neighbours, 0, TooManyNeighbours)));
    }
}

void CDottedSeparatorsExtractor::RemoveLowQualityDottedSeparators(CLists& separators) const
{
    // Small print in separate letters is itself much like a row of dots.
    constexpr CQuality MinQualityAmongLetters{625};

    // A separator exactly at the minimum stays. As the quality is a running product, mild doubts
    // can sink it together: three factors of 0.8 leave about 0.51 of a perfect rating, a fourth
    // leaves 0.41.
    const CQuality minQuality = IsSeparateLettersScript(script) ? MinQualityAmongLetters : HalfQuality;
    for (const TOrientation orientation : BothOrientations) {
        separators[orientation].DeleteIf(
            [=](const CDottedSeparatorListNode& separator) { return separator->Quality() < minQuality; });
    }
}

// Builds words from everything but the dots, and drops the separators that behave like a part of that text.
void CDottedSeparatorsExtractor::VerifyByWordFragments(const CRasterComponents& components, CLists& separators) const
{
    // Building and classifying words is wasted effort when every separator left is linked to
    // born-digital content.
    if (!HasRasterSeparators(separators))
        return;
    // Taken once, with the separators present at this point. Dots of separators that are dropped
    // further down do not return to the text for the later checks.
    const std::vector<const CRasterComponent*> rest = componentsExceptDots(components, separators);
    const CByOrientation<CSurroundingText> text{CSurroundingText(buildClassifiedWords(rest, TOrientation::Horizontal)),
        CSurroundingText(buildClassifiedWords(rest, TOrientation::Vertical))};

    // Looks at the words that run across the separator: a horizontal one is held against the
    // vertical text.
    penalizeRasterSeparators(separators,
        [&](const CDottedSeparator& separator) { return text[Across(separator.Orientation())].CheckGaps(separator); });
    // Pruning after each stage spares the next checks the hopeless separators, and may leave no
    // raster separator to check at all.
    RemoveLowQualityDottedSeparators(separators);
    if (!HasRasterSeparators(separators))
        return;

    penalizeRasterSeparators(separators, [&](const CDottedSeparator& separator) {
        return text[separator.Orientation()].CheckAgainstParallelWords(separator);
    });
    // Unlike the other word checks, this one goes through penalize and so rates linked separators
    // as well. It is skipped when the page gives no estimate of its text height.
    if (const std::optional<int> height = EstimatePageTextHeight(text.Horizontal, text.Vertical))
        penalize(separators, [&](const CDottedSeparator& separator) { return CheckThickness(separator, *height); });
    RemoveLowQualityDottedSeparators(separators);

    penalizeRasterSeparators(separators, [&](const CDottedSeparator& separator) {
        return text[Across(separator.Orientation())].CheckAgainstCrossingWords(separator);
    });
    RemoveLowQualityDottedSeparators(separators);
}

// Dark and inverted words are built apart, and both lists must exist before either is classified,
// since each classification is also given the other list. They are joined only afterwards; joining
// them earlier would mix the polarities.
CWordFragmentsList CDottedSeparatorsExtractor::buildClassifiedWords(
    std::span<const CRasterComponent* const> components, TOrientation orientation) const
{
    CWordFragmentsList words = BuildWordFragments(components, orientation, /*isInverted=*/false);
    CWordFragmentsList invertedWords = BuildWordFragments(components, orientation, /*isInverted=*/true);

    // One classifier with the same settings serves both polarities. The low-resolution classifiers
    // are chosen by fast mode or by a CJK script, whatever the resolution is.
    CObjectClassifier classifier(Resolution(),
        {.UseLowResClassifiers = isFastMode || IsCjkTextGraphicsType(script), .AggressiveMode = isAggressiveMode},
        script, sharedResults);
    classifier.Classify(words, &invertedWords);
    classifier.Classify(invertedWords, &words);
    words.Append(invertedWords);
    return words;
}

CWordFragmentsList CDottedSeparatorsExtractor::BuildWordFragments(
    std::span<const CRasterComponent* const> components, TOrientation orientation, bool isInverted) const
{
    // The defaults matter: outside aggressive mode the gap limit is set to twice its default,
    // while aggressive mode replaces it with a fixed ratio.
    CWordsBuilderingParams params;
    params.Resolution = Resolution();
    params.TextGraphicsType = script;
    params.Orientation = orientation;
    params.IsInverted = isInverted;
    // Words must close over the places where their own letters have been taken for dots.
    params.MaxGapToHeight = isAggressiveMode ? Korv::rational(5, 3) : 2 * params.MaxGapToHeight;
    params.BuildLetters = IsCjkTextGraphicsType(script);
    params.UseLowResClassifiers = isFastMode || IsCjkTextGraphicsType(script);

    CWordFragmentsList words;
    // The words come back through the last argument. No components, or none that form words,
    // should simply leave little or nothing to classify.
    BuildWordFragmentsFromComponentArray(CWordsBuilder(params), components, words);
    return words;
}

} // namespace Pagora
