/*
 * Measures the text of one orientation at a time, turns the sizes into a least length and width,
 * and hands fragments and obstacles to the finder as objects with white between them. Lines need
 * one pass of the finder. Words need two: the separators of the first pass become barriers while
 * lines are built, and the second pass runs over those lines. The ratios behind the limits live in
 * params, which the constructor tunes and SetParams replaces, so both limit getters and the
 * finder's ratio follow whichever was set last.
 */
#include "ObjectsExtraction/Src/Separators/WhiteSeparatorsExtractor.h"

#include "ObjectsExtraction/Src/Model/Params/SeparatorsParams.h"
#include "ObjectsExtraction/Src/Separators/WhiteSeparatorsByWhiteRectsFinder.h"
#include "ObjectsExtraction/Src/Text/RoughLines.h"
#include "Toolset/Structures/PositionSort.h"

namespace Pagora {

namespace {

// Both public extraction methods append their results in this order, so swapping the entries
// changes the order of what callers receive.
constexpr TOrientation TextOrientationsInOrder[] = {TOrientation::Vertical, TOrientation::Horizontal};

// Multipliers that turn measured sizes into limits. They are fractions, written as numerator and
// denominator, so that rounding happens once, on the product.
struct CTunedRatios {
    // With a line height of 30 and an interline distance of 10, a ratio of 2 asks for a separator
    // of 80 pixels.
    Korv::rational LengthInLinePitches;
    // With a word spacing of 9, a ratio of 1/2 gives 4.5, which rounds to a least width of 5
    // pixels.
    Korv::rational WidthInWordSpacings;
    // Scales a separator's own width when its length is rated: at a ratio of 2, one that is 20
    // wide is measured against a length of 40.
    Korv::rational LengthToWidth;
};

CTunedRatios ratiosForRaster(TTextGraphicsType script)
{
    if (IsCjkTextGraphicsType(script))
        return {2, 1, 1};
    if (script == TTextGraphicsType::Arabic)
        return {1, {2, 3}, 2};
    if (script == TTextGraphicsType::Burmese)
        return {2, {1, 2}, 1};
    return {1, {1, 2}, {2, 3}};
}

// Compared with the raster ratios, these ask for more line pitches (4 against 1 or 2) but for less
// length in relation to the width (1/2 against 2/3 or more).
CTunedRatios ratiosForBornDigital(TTextGraphicsType script)
{
    if (IsCjkTextGraphicsType(script))
        return {4, {9, 8}, {1, 2}};
    if (script == TTextGraphicsType::Arabic)
        return {4, {1, 2}, {1, 2}};
    return {4, 1, {1, 2}};
}

// Line after line, which is the order in which the text is measured.
template<class Fragment>
std::vector<const Fragment*> SelectFragmentsByOrientation(
    std::span<const Fragment* const> fragments, TOrientation orientation)
{
    std::vector<const Fragment*> selected;
    std::copy_if(fragments.begin(), fragments.end(), std::back_inserter(selected),
        [=](const Fragment* fragment) { return Korv::NotNull(fragment).Orientation() == orientation; });
    SortByPosition(selected, StartEdge(Across(orientation)));
    return selected;
}

// Reads the text quality, so the words must be classified by now. A word of quality 300 is kept
// for most scripts but dropped for one with separate letters. Erasing keeps the sorted order.
std::vector<const CWordFragment*> SelectTextWordFragments(
    std::span<const CWordFragment* const> words, TOrientation orientation, TTextGraphicsType script)
{
    // Letters that stand apart are recognised more surely, so their words must score higher to count as text.
    constexpr CQuality MinTextQualityOfLetters{339};
    constexpr CQuality MinTextQualityOfOtherScripts{256};

    const CQuality minTextQuality =
        IsSeparateLettersScript(script) ? MinTextQualityOfLetters : MinTextQualityOfOtherScripts;
    std::vector<const CWordFragment*> selected = SelectFragmentsByOrientation(words, orientation);
    std::erase_if(selected, [=](const CWordFragment* word) { return word->TextQuality() < minTextQuality; });
    return selected;
}

// The boxes of born-digital lines may overlap, so their kernels stand for them.
template<class Fragment>
std::vector<CSeparatedObject> toSeparatedObjects(std::span<const Fragment* const> fragments, bool useKernels)
{
    std::vector<CSeparatedObject> objects;
    for (const Fragment* fragment : fragments) {
        Korv::Assert(!Korv::NotNull(fragment).Rect().IsEmpty());
        // An empty kernel, either because none was asked for or because none came out, makes the
        // fragment's whole rectangle stand in below.
        const CSRect kernel = useKernels ? fragment->CalculateRoughKernelRect() : CSRect();
        objects.emplace_back(kernel.IsEmpty() ? fragment->Rect() : kernel, *fragment);
    }
    return objects;
}

} // namespace

CWhiteSeparatorsExtractor::CWhiteSeparatorsExtractor(const CWhiteSeparatorsSetup& setup) :
    CDebugInfoLogger(setup.Resolution), setup(setup), params(Korv::MakeObject<CWhiteSeparatorsExtractionParams>())
{
    // Reads setup and fills params, so it has to run after both are initialised.
    TuneParamsByTextGraphicsType();
}

void CWhiteSeparatorsExtractor::TuneParamsByTextGraphicsType()
{
    const CTunedRatios ratios = setup.IsOnlyXInfo ? ratiosForBornDigital(setup.Script) : ratiosForRaster(setup.Script);
    params->SetSeparatorLengthRatio(ratios.LengthInLinePitches);
    // Although the setter speaks of length, GetMinWhiteRectWidth multiplies the word spacing by
    // this ratio to get a width.
    params->SetWhiteRectLengthRatio(ratios.WidthInWordSpacings);
    params->SetFinderRatio(ratios.LengthToWidth);
}

CWhiteSeparatorsList CWhiteSeparatorsExtractor::Extract(CLines lines, CObstacles obstacles) const
{
    CWhiteSeparatorsList separators;
    for (const TOrientation textOrientation : TextOrientationsInOrder)
        separators.Append(findBetweenLines(lines, obstacles, textOrientation));
    return separators;
}

CWhiteSeparatorsList CWhiteSeparatorsExtractor::ExtractWithLineFragments(CWords words, CObstacles obstacles) const
{
    CWhiteSeparatorsList separators;
    for (const TOrientation textOrientation : TextOrientationsInOrder)
        separators.Append(findBetweenWords(words, obstacles, textOrientation));
    return separators;
}

int CWhiteSeparatorsExtractor::GetMinSeparatorLength(const CTextProperties& text) const
{
    // An unknown interline distance is taken as half the line height: a height of 30 gives a pitch
    // of 45, which is then scaled by the ratio.
    const int interline = text.InterlineDistance != UnknownTextSize ? text.InterlineDistance : text.LineHeight / 2;
    return ((text.LineHeight + interline) * params->GetSeparatorLengthRatio()).RoundAwayFromZero();
}

int CWhiteSeparatorsExtractor::GetMinWhiteRectWidth(const CTextProperties& text) const
{
    int spacing = text.WordSpacing;
    // Without a measured spacing, raster text of other than CJK scripts takes the whole line
    // height, the rest half of it. For a height of 30, the default raster ratio of 1/2 and the CJK
    // ratio of 1 then both lead to 15 pixels.
    if (spacing == UnknownTextSize)
        spacing = setup.IsOnlyXInfo || IsCjkTextGraphicsType(setup.Script) ? text.LineHeight / 2 : text.LineHeight;
    // Keeps the width at one pixel or more even when the measured spacing is 0.
    return std::max(1, (spacing * params->GetWhiteRectLengthRatio()).RoundAwayFromZero());
}

CWhiteSeparatorsList CWhiteSeparatorsExtractor::findBetweenLines(
    CLines lines, CObstacles obstacles, TOrientation textOrientation) const
{
    const std::vector<const CLineFragment*> selected = SelectFragmentsByOrientation(lines, textOrientation);
    const std::optional<CTextProperties> text = CalculateTextProperties(selected, obstacles);
    // Also turns away an absent measurement, so text may be dereferenced from here on.
    if (!hasRoomForSeparator(text, textOrientation))
        return {};
    // Only lines of this orientation were measured, but in born-digital content those of the other
    // one bound the white too. The span may point into selected, which therefore has to stay alive
    // and unchanged until the objects are made.
    const CLines separated = setup.IsOnlyXInfo ? lines : CLines(selected);
    return RunFinder(toSeparatedObjects(separated, setup.IsOnlyXInfo), obstacles, textOrientation, *text);
}

CWhiteSeparatorsList CWhiteSeparatorsExtractor::findBetweenWords(
    CWords words, CObstacles obstacles, TOrientation textOrientation) const
{
    const std::vector<const CWordFragment*> selected = SelectTextWordFragments(words, textOrientation, setup.Script);
    const std::optional<CTextProperties> text = CalculateTextProperties(selected, words, obstacles);
    if (!hasRoomForSeparator(text, textOrientation))
        return {};

    // All words, even poor ones and those of the other orientation, bound the white here only for
    // vertical born-digital text. Otherwise just the selected ones do.
    const CWords separated = setup.IsOnlyXInfo && textOrientation == TOrientation::Vertical ? words : CWords(selected);
    CWhiteSeparatorsList provisional =
        RunFinder(toSeparatedObjects(separated, setup.IsOnlyXInfo), obstacles, textOrientation, *text);
    // Marks the results of the first pass before they serve as barriers. They are not part of what
    // this method returns.
    for (CWhiteSeparatorListNode& separator : provisional)
        separator->SetProvisional(true);

    // Lines are built from all the words, not from the selected ones, so fragments of low text
    // quality can still become part of a line.
    const CLineFragmentsList lines = buildLines(words, provisional, obstacles, textOrientation, *text);
    // The second pass keeps the sizes measured on the words, so both passes work with the same
    // limits.
    return RunFinder(
        toSeparatedObjects<CLineFragment>(ConstObjectsOf(lines), setup.IsOnlyXInfo), obstacles, textOrientation, *text);
}

std::optional<CTextProperties> CWhiteSeparatorsExtractor::CalculateTextProperties(
    CLines lines, CObstacles obstacles) const
{
    if (lines.empty())
        return std::nullopt;
    const CTextPropertiesCalculator calculator(Resolution(), setup.Script, setup.IsOnlyXInfo);
    const bool useKernels = setup.IsOnlyXInfo;
    CTextProperties text{BoundsOf(lines), calculator.EstimateLineHeightByLines(lines, useKernels)};
    // Both limits grow from the line height, so without a positive one there is nothing to search
    // with.
    if (text.LineHeight < 1)
        return std::nullopt;
    // When only the line height is wanted, the other two sizes are not estimated, and the limit
    // getters fall back on the line height for any that is unknown.
    if (!params->GetLineHeightOnly()) {
        text.InterlineDistance = calculator.EstimateInterlineDistanceByLines(lines, useKernels, text.LineHeight);
        text.WordSpacing = calculator.EstimateWordSpacingByLines(lines, useKernels, obstacles, text.LineHeight);
    }
    return text;
}

std::optional<CTextProperties> CWhiteSeparatorsExtractor::CalculateTextProperties(
    CWords words, CWords allWords, CObstacles obstacles) const
{
    if (words.empty())
        return std::nullopt;
    const CTextPropertiesCalculator calculator(Resolution(), setup.Script, setup.IsOnlyXInfo);
    const bool useKernels = setup.IsOnlyXInfo;
    // The bounds and the line height come from the selected words alone. The full set is used
    // further down, and only for the word spacing of CJK text.
    CTextProperties text{BoundsOf(words), calculator.EstimateLineHeight(words, useKernels)};
    if (text.LineHeight < 1)
        return std::nullopt;
    if (!params->GetLineHeightOnly()) {
        // CJK text has no spaces: leaving out the poor fragments would open gaps that are not there.
        const CWords spaced = IsCjkTextGraphicsType(setup.Script) ? allWords : words;
        text.InterlineDistance = calculator.EstimateInterlineDistance(words, useKernels, text.LineHeight);
        text.WordSpacing = calculator.EstimateWordSpacing(spaced, useKernels, obstacles, text.LineHeight);
    }
    return text;
}

bool CWhiteSeparatorsExtractor::hasRoomForSeparator(
    const std::optional<CTextProperties>& text, TOrientation textOrientation) const
{
    // A separator runs across the lines, so the text must be at least that thick in that
    // direction. Horizontal text 100 pixels high with a pitch of 40 and a ratio of 4 would need
    // 160, so no search is made.
    return text.has_value() && text->TextRect.Thickness(textOrientation) >= GetMinSeparatorLength(*text);
}

CLineFragmentsList CWhiteSeparatorsExtractor::buildLines(CWords words, const CWhiteSeparatorsList& provisional,
    CObstacles obstacles, TOrientation textOrientation, const CTextProperties& text) const
{
    // The barriers are pointers to areas, so the plain rectangles are copied into areas first. The
    // vector is complete before any address is taken, since growing it would leave the earlier
    // pointers dangling.
    const std::vector<CRectangularArea> obstacleAreas(obstacles.begin(), obstacles.end());
    std::vector<const CRectangularArea*> barriers;
    for (const CWhiteSeparatorListNode& separator : provisional)
        barriers.push_back(&separator.Object());
    for (const CRectangularArea& obstacle : obstacleAreas)
        barriers.push_back(&obstacle);

    const CRoughLinesSetup linesSetup{.Resolution = Resolution(),
        .Script = setup.Script,
        .Orientation = textOrientation,
        .IsAggressiveMode = setup.IsAggressiveMode,
        .IsOnlyXInfo = setup.IsOnlyXInfo,
        .LineHeight = text.LineHeight,
        .InterlineDistance = text.InterlineDistance,
        .WordSpacing = text.WordSpacing};
    return BuildBothDirectionLineFragments(linesSetup, words, barriers);
}

CWhiteSeparatorsList CWhiteSeparatorsExtractor::RunFinder(std::vector<CSeparatedObject> objects, CObstacles obstacles,
    TOrientation textOrientation, const CTextProperties& text) const
{
    // Obstacles join the fragments in one array but keep their own kind, because they are scored
    // by their width and not by text quality.
    for (const CSRect& obstacle : obstacles)
        objects.emplace_back(obstacle, CSeparatedObject::TKind::Obstacle);
    // Option1 switches trimming off, hence the negation.
    const CWhiteSeparatorLimits limits{.MinWhiteRectWidth = GetMinWhiteRectWidth(text),
        .MinSeparatorLength = GetMinSeparatorLength(text),
        .SeparatorLengthRatio = params->GetFinderRatio(),
        .IsTrimmed = !params->GetOption1()};
    return CWhiteSeparatorsByWhiteRectsFinder(setup, Across(textOrientation), text, limits, std::move(objects)).Find();
}

} // namespace Pagora
