/*
 * Builds words from white or black components, has them classified, and sorts white ones into good
 * and weak candidates for inverted zones. One set of thresholds, chosen by script and mode, stands
 * behind the good, weak and strong verdicts. The selecting functions read the text and punctuation
 * qualities, so the words must have been classified before they get there. Nothing is kept between
 * calls: what the functions share comes in with the search.
 */
#include "ObjectsExtraction/Src/Zones/WhiteWords.h"

#include "ObjectsExtraction/Src/Classifiers/ObjectClassifier.h"
#include "ObjectsExtraction/Src/Text/WordsBuilder.h"
#include "ObjectsExtraction/Src/Zones/WhiteCells.h"
#include "Toolset/Images/ImageFunctions.h"

namespace Pagora {
namespace {

// Text qualities: a good and a weak word reach theirs, and a strong one is good and exceeds its own.
struct CWordThresholds {
    CQuality Good;
    CQuality Weak;
    CQuality Strong;
};

// The script is asked first, so aggressive mode changes nothing for scripts without separate
// letters. For the others it lowers all three bars: a text quality of 700 misses the normal Good
// of 863 but reaches the aggressive one of 605.
CWordThresholds thresholdsOf(const CZoneSearch& search)
{
    if (!search.IsSeparateLetters())
        return {.Good = HalfQuality, .Weak = CQuality(341), .Strong = CQuality(896)};
    if (search.IsAggressiveMode)
        return {.Good = CQuality(605), .Weak = CQuality(233), .Strong = CQuality(417)};
    return {.Good = CQuality(863), .Weak = CQuality(297), .Strong = CQuality(585)};
}

// A word that is more likely than not punctuation cannot be good, however well it reads as text.
// Aggressive mode drops this second condition.
bool passesThresholds(const CZoneSearch& search, const CWordThresholds& thresholds, const CWordFragment& word)
{
    return word.TextQuality() >= thresholds.Good
        && (search.IsAggressiveMode || word.PunctuationQuality() <= HalfQuality);
}

// Either quality is enough: a mark with a poor text quality still counts as weak if it is surely
// punctuation.
bool isWeakWord(const CWordThresholds& thresholds, const CWordFragment& word)
{
    return word.TextQuality() >= thresholds.Weak || word.PunctuationQuality() >= HalfQuality;
}

CObjectClassifierOptions getClassifierOptions(const CZoneSearch& search)
{
    return {.UseLowResClassifiers = search.IsFastMode || search.IsCjk(), .AggressiveMode = search.IsAggressiveMode};
}

CWordsBuilderingParams makeWordsBuilderingParams(const CZoneSearch& search, TOrientation orientation)
{
    CWordsBuilderingParams params;
    params.Resolution = search.Resolution();
    params.TextGraphicsType = search.Script;
    params.Orientation = orientation;
    params.IsPhoto = IsPhotoImage(search.Page);
    // Taken from the classifier's own options, so that words are built and classified with the
    // same choice.
    params.UseLowResClassifiers = getClassifierOptions(search).UseLowResClassifiers;
    if (search.IsCjk()) {
        // A hieroglyph falls into pieces, and a piece may be a single thin stroke.
        params.BuildLetters = true;
        params.MinFragmentHeight = CPoints{1};
    }
    if (search.IsAggressiveMode) {
        params.IsAggressiveMode = true;
        // The limit on gaps, relative to height, doubles, so that more widely spaced letters can
        // join into a word.
        params.MaxGapToHeight *= 2;
    }
    return params;
}

void classify(const CZoneSearch& search, CWordFragmentsList& words)
{
    // An empty list costs nothing: no classifier is set up for it.
    if (!words.IsEmpty())
        CObjectClassifier(search.Resolution(), getClassifierOptions(search), search.Script, search.ShapeResults)
            .Classify(words);
}

} // namespace

CWordFragmentsList BuildWhiteWordFragments(
    const CZoneSearch& search, const CRasterComponentsList& components, TOrientation orientation)
{
    CWordsBuilderingParams params = makeWordsBuilderingParams(search, orientation);
    // Has to be set before the builder is made from these parameters. The function for black
    // components leaves it alone.
    params.IsInverted = true;

    CWordFragmentsList words;
    BuildWordFragmentsFromNodes(CWordsBuilder(params), components, words);
    classify(search, words);
    return words;
}

CWordFragmentsList BuildClassifiedWordFragmentsFromComponents(
    const CZoneSearch& search, std::span<const CRasterComponent* const> components, TOrientation orientation)
{
    CWordFragmentsList words;
    const CWordsBuilder builder(makeWordsBuilderingParams(search, orientation));
    BuildWordFragmentsFromComponentArray(builder, components, words);
    classify(search, words);
    return words;
}

bool PassesInvertedZoneQualityThresholds(const CZoneSearch& search, const CWordFragment& word)
{
    return passesThresholds(search, thresholdsOf(search), word);
}

bool IsStrongInvertedWord(const CZoneSearch& search, const CWordFragment& word)
{
    return PassesInvertedZoneQualityThresholds(search, word) && word.TextQuality() > thresholdsOf(search).Strong;
}

bool HasPossibleWhiteWordCandidate(const CZoneSearch& search, const CWordFragmentsList& words)
{
    // Stops at the first match and does not look for cells, so a yes here does not promise that
    // the selection below will find a word.
    const CWordThresholds thresholds = thresholdsOf(search);
    return std::any_of(words.begin(), words.end(), [&](const CWordFragmentListNode& word) {
        return passesThresholds(search, thresholds, word.Object()) || isWeakWord(thresholds, word.Object());
    });
}

CWhiteWordCandidates SelectWhiteWordCandidates(
    const CZoneSearch& search, const CWordFragmentsList& words, const CRasterComponentsMap& blackComponents)
{
    const CWordThresholds thresholds = thresholdsOf(search);
    CWhiteWordCandidates candidates;
    for (const CWordFragment* word : ConstObjectsOf(words)) {
        // Good is decided first and wins, so a word that meets both tests lands in one list only.
        // The check for cells comes last and is spent only on words that meet one of them.
        const bool isGood = passesThresholds(search, thresholds, *word);
        if ((isGood || isWeakWord(thresholds, *word))
            && !IsWhiteCellsFragment(*word, blackComponents, search.Resolution()))
            (isGood ? candidates.Good : candidates.Weak).push_back(word);
    }
    return candidates;
}

} // namespace Pagora
