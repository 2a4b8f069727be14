/*
 * Grants the bits of a fragment's type mask by comparing its ink, holes and runs with fixed
 * bounds. CalculateLegacyTypeMask picks the normal or the aggressive bounds, then tests for text
 * and for punctuation independently. The text rules form a chain from loose to strict, in which a
 * fragment that fails a body text step goes on to the headline rules. The rules keep no state and
 * read only the features and the bounds, so a change to one bound can still alter which later
 * rules are reached.
 */
#include "ObjectsExtraction/Src/Classifiers/LegacyRules.h"

#include "Platform/Objects/WordFragment.h"

// Each text rule is named after the bit that it grants. The bounds were fitted to printed pages, and mean nothing by
// themselves: what a test is for is said by the feature that it bounds.

namespace Pagora {

namespace {

using Korv::rational;
using CFeatures = const CLegacyFragmentFeatures&;

// Reduced at compile time.
consteval rational ratio(int numerator, int denominator)
{
    return {numerator, denominator};
}

bool isWithin(rational value, rational low, rational high)
{
    return low <= value && value <= high;
}

// The bounds that the aggressive mode changes, by the rule that tests them.
struct CLimits {
    // In this struct a value equal to a bound named Limit already fails. A value equal to a Max or
    // Min bound passes, except for MinStemsShare and MaxBarsToStems, where equality fails too.
    struct {
        rational MaxRunsPerColumn;
        rational MaxGapToHeight;
    } PossibleText;

    struct {
        rational MaxStemWidthInUnits;
        rational MaxStemWidthToHeight;
        rational MaxRowRunsToWidth;
        rational MaxRowRunsToWidthOfWord;
        rational MaxRowRunsToSide;
        rational MaxRunsToSide;
        rational MinColumnToRowRuns;
        rational MaxColumnToRowRuns;
        rational MaxHolesPerSquare;
        rational MaxHolesPerInnerSquare;
        rational HolesPerStemLimit;
        rational MaxHolesPerInnerStem;
        rational HolesPerRunLimit;
        int PorosityLimit;
        // Of the column runs, that the row runs must exceed.
        rational MinStemsShare;
        // Caps the elongation of a body word at 16 in TextRule256.
        bool IsWordLengthLimited;
    } Body;

    struct {
        rational MinRowRunsToWidth;
        rational FilledDensityLimit;
        rational ColumnRunsToSideLimit;
        int MaxBarsToStems;
    } Headline;

    rational MaxRunsPerRowOfPunctuation;
};

constexpr CLimits NormalLimits{.PossibleText{.MaxRunsPerColumn{10, 3}, .MaxGapToHeight{3, 4}},
    .Body{.MaxStemWidthInUnits = 6,
        .MaxStemWidthToHeight{8, 10},
        .MaxRowRunsToWidth = 4,
        .MaxRowRunsToWidthOfWord{31, 10},
        .MaxRowRunsToSide{32, 10},
        .MaxRunsToSide = 5,
        .MinColumnToRowRuns{1, 4},
        .MaxColumnToRowRuns{5, 2},
        .MaxHolesPerSquare = 4,
        .MaxHolesPerInnerSquare = 3,
        .HolesPerStemLimit{25, 10},
        .MaxHolesPerInnerStem{18, 10},
        .HolesPerRunLimit{1, 5},
        .PorosityLimit = 400,
        .MinStemsShare{1, 3},
        .IsWordLengthLimited = true},
    .Headline{.MinRowRunsToWidth{8, 10}, .FilledDensityLimit{3, 4}, .ColumnRunsToSideLimit{8, 3}, .MaxBarsToStems = 5},
    .MaxRunsPerRowOfPunctuation{5, 3}};

// Each bound here is looser than its normal counterpart, so no single rule becomes stricter. The
// mask may still lose headline bits, because a fragment that now passes TextRule64 is no longer
// tested as a headline.
constexpr CLimits AggressiveLimits{.PossibleText{.MaxRunsPerColumn{13, 3}, .MaxGapToHeight = 1},
    .Body{.MaxStemWidthInUnits{617, 100},
        .MaxStemWidthToHeight{11, 10},
        .MaxRowRunsToWidth{13, 3},
        .MaxRowRunsToWidthOfWord{7, 2},
        .MaxRowRunsToSide{42, 11},
        .MaxRunsToSide{690, 100},
        .MinColumnToRowRuns{4, 17},
        .MaxColumnToRowRuns{25, 7},
        .MaxHolesPerSquare{115, 14},
        .MaxHolesPerInnerSquare{50, 7},
        .HolesPerStemLimit{31, 10},
        .MaxHolesPerInnerStem{32, 10},
        .HolesPerRunLimit{5, 17},
        .PorosityLimit = 1000,
        .MinStemsShare{24, 75},
        .IsWordLengthLimited = false},
    .Headline{
        .MinRowRunsToWidth{78, 100}, .FilledDensityLimit{41, 50}, .ColumnRunsToSideLimit{10, 3}, .MaxBarsToStems = 7},
    .MaxRunsPerRowOfPunctuation{10, 3}};

int64_t scaleDown(int64_t value, rational share)
{
    // Multiplies before it divides, and drops the remainder: three quarters of 50 is 150 / 4,
    // which gives 37.
    return value * share.Numerator() / share.Denominator();
}

// One solid upright stroke, such as an "l" or an "I".
bool isUprightBar(CFeatures f)
{
    return f.Density >= ratio(9, 10) && f.Elongation <= ratio(2, 7) && ratio(19, 20) < f.RunsPerRow
        && f.RunsPerRow < ratio(21, 20);
}

// Too many holes for so thin a pen, as in a halftone.
bool isPorous(CFeatures f, int limit)
{
    // Elongation scales the limit, so a longer fragment may hold more holes before it counts as
    // porous.
    return f.Holes > 0 && f.Resolution * f.Runs * f.HolesPerPixel >= limit * f.Elongation;
}

// Whether the longest run accounts for nearly all of the shape, as in a rule with specks on it.
bool isMostlyOneRun(CFeatures f)
{
    // A rule 100 wide and 4 high has 4 row runs, 100 column runs and a longest run of 100. The
    // second test then gives 4 / 8 - 100 + 100 = 0, which is within 96, so it holds. Clamping at
    // zero keeps that test false for a shape higher than it is wide.
    return f.Runs - f.LongestRun <= f.LongerSide / 2
        || 2 * std::max<int64_t>(f.RowRuns / 8 - f.LongestRun + f.ColumnRuns, 0) <= f.Width - f.Height;
}

// A shape of mainly level strokes has to stack them, as letters do and a wavy line does not.
bool hasStackedBarsOrStems(CFeatures f)
{
    return 5 * f.ColumnRuns > 6 * f.Width || f.ColumnToRowRuns < ratio(3, 2);
}

bool StrokeRuleForBit64(CFeatures f, const CLimits& limits)
{
    constexpr int MinPenWidth = 18;
    if (f.PenWidth < MinPenWidth)
        return false;
    // The width counts for at most two heights, so a long word is judged like a short one. With
    // width 100, height 20, 150 row runs and 240 column runs, 20 * 150 = 3000 does not exceed a
    // third of 40 * 240, which is 3200, and the normal limits refuse the shape.
    if (f.RowRuns >= 3 * f.LongerSide / 2
        && f.Height * f.RowRuns <= limits.Body.MinStemsShare * (std::min(f.Width, 2 * f.Height) * f.ColumnRuns))
        return false;
    // With RowRuns and MoreRuns both 40, the shape is a blot from 1200 pixels of ink on. A solid
    // square of that side has 1600.
    const bool isBlot = f.Ink >= 3 * f.MoreRuns * f.RowRuns / 4;
    const bool isEmptyBesideLongestRun = f.Ink - f.LongestRun <= f.Width * f.Height / 10;
    return !isBlot && !isEmptyBesideLongestRun && !isMostlyOneRun(f) && hasStackedBarsOrStems(f);
}

// Whether level strokes outweigh the upright ones more than they do in a letter. The more strokes there are, the
// stricter the test.
bool hasTooFewStems(CFeatures f, int64_t stems, int64_t bars, const CLimits& limits)
{
    const int64_t height = f.Height;
    // By the normal limit of 5, a square fragment fails once the bars reach 2.5 times the stems,
    // and one at least two heights wide once they reach 1.25 times. The aggressive limit of 7
    // moves these to 3.5 and 1.75.
    if (limits.Headline.MaxBarsToStems * stems * height <= 2 * bars * std::min(f.Width, 2 * height))
        return true;
    // For a square fragment this refuses twice as many bars as stems, while the next test, which
    // needs fewer row runs to apply, allows up to about 2.2 times.
    if (f.RowRuns >= 3 * f.LongerSide && 2 * stems * height <= bars * std::min(f.Width, 3 * height))
        return true;
    if (2 * f.RowRuns >= 5 * f.LongerSide && 20 * stems * height <= 9 * bars * std::min(f.Width, 3 * height))
        return true;
    if (f.Runs < 4 * f.LongerSide)
        return false;
    // The mean length of a column run, hence the thickness of a level stroke. Thicker bars raise
    // the left side below and can only lower the right one, so heavy type is refused less readily.
    const int64_t barHeight = rational(f.Ink, f.ColumnRuns).RoundAwayFromZero();
    return 6 * (barHeight + height) * stems <= 2 * bars * std::min(f.Width, 4 * (height - barHeight));
}

// Large type is often printed with pinholes, so each hole is taken to be one missing pixel and discounted.
bool StrokeRuleForBit128(CFeatures f, const CLimits& limits)
{
    constexpr int MinPenWidth = 41;
    // A pinhole splits one row run and one column run. A solid square of side 50 with one pinhole
    // has 2499 pixels and 51 runs each way, which the discount turns back into 2500 and 50.
    const int64_t filledInk = f.Ink + f.Holes;
    const int64_t stems = f.RowRuns - f.Holes;
    const int64_t bars = f.ColumnRuns - f.Holes;

    const bool hasShortOutline =
        4 * (stems + bars) < 26 * (f.LongerSide - f.Ink / f.Runs) && (f.Runs - f.Holes) * f.Height < 30 * f.Ink;
    // The density is taken of the longer side times the height, so that a narrow letter is not a
    // blot for being solid. An "I" of 20 by 100 has 2000 pixels against a normal limit of 7500.
    const bool isBlot = filledInk >= scaleDown(f.LongerSide * f.Height, limits.Headline.FilledDensityLimit)
        || filledInk >= 2 * stems * std::max(stems, bars) / 3;
    const bool isThinForItsLongestRun = std::min(f.LongestRun, 2 * f.Height) * (bars + f.RowRuns) >= 20 * f.Ink;
    return f.PenWidth >= MinPenWidth && hasShortOutline && !isBlot && !hasTooFewStems(f, stems, bars, limits)
        && !isThinForItsLongestRun && !isMostlyOneRun(f) && hasStackedBarsOrStems(f);
}

// Possible text: anything from two points to four inches high that is made of strokes.
bool TextRule4(CFeatures f, const CLimits& limits)
{
    const bool hasSize = f.Height >= f.Resolution / 35 && f.Height <= 4 * f.Resolution && f.Elongation >= ratio(1, 10);
    const bool hasInk = f.StemWidthInUnits <= 30 && f.StemWidthToHeight <= ratio(5, 4) && f.Density >= ratio(1, 20)
        && f.GapToHeight <= limits.PossibleText.MaxGapToHeight;
    const bool hasStrokes = f.RowRunsToWidth >= ratio(1, 2) && isWithin(f.ColumnToRowRuns, ratio(1, 10), 4)
        && f.RunsPerColumn <= limits.PossibleText.MaxRunsPerColumn;
    // Letters break up the runs along a line of text, so a run longer than eight heights points to
    // a drawn line.
    const bool isRule = f.LongestRunToHeight > 8 || f.LongestToMeanRun > 20;
    return hasSize && hasInk && hasStrokes && !isRule && f.HolesPerPixel <= ratio(1, 8) && f.HolesPerSquare <= 30;
}

// Plausible body text: drawn with a fine pen. The smallest sizes count only as whole words.
bool TextRule16(CFeatures f, const CLimits& limits)
{
    // At 200 dpi the divisions give 8 and 6: heights of 6 and 7 pixels need an elongation above 4,
    // and anything lower fails.
    if (f.Height < f.Resolution / 25 && (f.Height < f.Resolution / 30 || f.Elongation <= 4))
        return false;
    if (f.StemWidthInUnits > limits.Body.MaxStemWidthInUnits || f.Density < ratio(1, 10))
        return false;
    // From nine tenths of black on, only a single upright stroke still passes as a letter.
    return f.Density < ratio(9, 10) || isUprightBar(f);
}

bool hasHolesOfBodyText(CFeatures f, const CLimits& limits)
{
    const auto& body = limits.Body;
    // A single letter has up to two holes.
    if (f.Holes > 2
        && (f.HolesPerSquare > body.MaxHolesPerSquare || f.HolesPerInnerSquare > body.MaxHolesPerInnerSquare
            || (f.Elongation <= 4 && f.HolesPerStem >= body.HolesPerStemLimit)))
        return false;
    // Unlike the test above, these apply to a fragment with one or two holes as well.
    return f.HolesPerInnerStem <= body.MaxHolesPerInnerStem && f.HolesPerRun < body.HolesPerRunLimit
        && !isPorous(f, body.PorosityLimit);
}

// Probable body text, up to 24 points.
bool TextRule64(CFeatures f, const CLimits& limits)
{
    const auto& body = limits.Body;
    // A taller fragment is not lost: calculateTextMask keeps its plausible body text bit and tries
    // the headline rules.
    if (f.Height > f.Resolution / 3)
        return false;
    // Accepts a bar before the tests of pen, stems, outline and holes below. The least width is 2
    // pixels at 100 dpi, where the division gives 1, and 3 at 240 dpi.
    if (isUprightBar(f) && f.Elongation >= ratio(1, 8) && f.Width >= std::max(f.Resolution / 70, 2))
        return true;

    const bool hasPen =
        isWithin(f.StemWidthToHeight, ratio(1, 20), body.MaxStemWidthToHeight) && f.BarHeightToHeight >= ratio(1, 20);
    const bool hasStems = isWithin(f.RowRunsToWidth, ratio(1, 2), body.MaxRowRunsToWidth)
        && (f.Elongation < 2 || isWithin(f.RowRunsToWidth, ratio(2, 3), body.MaxRowRunsToWidthOfWord))
        && f.RowRunsToSide <= body.MaxRowRunsToSide;
    const bool hasOutline = isWithin(f.ColumnToRowRuns, body.MinColumnToRowRuns, body.MaxColumnToRowRuns)
        && isWithin(f.RunsToSide, 1, body.MaxRunsToSide);
    return hasPen && hasStems && hasOutline && hasHolesOfBodyText(f, limits) && StrokeRuleForBit64(f, limits);
}

// The even texture of a row of letters, at any size.
bool hasTextureOfWord(CFeatures f)
{
    return f.RowRunsToWidth >= 1 && f.BarHeightToHeight <= ratio(1, 2) && f.GapToHeight <= ratio(5, 8)
        && f.RunsToSide <= 4 && f.ColumnToRowRuns <= 1 && f.RunsPerColumn <= 2;
}

// A word of body text.
bool TextRule256(CFeatures f, const CLimits& limits)
{
    // With normal limits the elongation must be from 3 to 16; the aggressive ones lift the upper
    // end only.
    const bool hasLength = f.Elongation >= 3 && (f.Elongation <= 16 || !limits.Body.IsWordLengthLimited);
    return hasLength && hasTextureOfWord(f) && f.StemWidthToHeight <= ratio(55, 100) && f.RowRunsToWidth <= ratio(5, 2)
        && f.BarHeightToHeight >= ratio(1, 15);
}

// A single letter.
bool TextRule8(CFeatures f)
{
    const bool hasStems = isWithin(f.RowRunsToSide, ratio(95, 100), ratio(24, 10))
        && isWithin(f.RowRunsToWidth, ratio(9, 10), 10) && f.ColumnToRowRuns <= ratio(5, 2);
    const bool hasInk = isWithin(f.InkToSquare, ratio(1, 10), ratio(69, 100))
        && isWithin(f.StemWidthToHeight, ratio(1, 20), ratio(2, 5)) && f.Ink < f.MoreRuns * f.RowRuns / 2;
    // Serves body text and headlines alike. An elongation of at most 2 keeps letters apart from
    // words, which need at least 3 in TextRule256 and 2.5 in TextRule512, so no fragment satisfies
    // both kinds of rule.
    return f.Elongation <= 2 && hasStems && hasInk && f.HolesPerSquare <= ratio(32, 10) && f.HolesPerInnerStem <= 2;
}

// A plausible headline: its strokes stand well apart.
bool TextRule32(CFeatures f, const CLimits& limits)
{
    return isWithin(f.RowRunsToWidth, limits.Headline.MinRowRunsToWidth, 10) && f.StemsPerUnit <= ratio(4, 10)
        && f.RunsPerColumn >= ratio(1, 2);
}

bool hasStemsOfHeadline(CFeatures f)
{
    const bool isNarrow = f.Elongation < ratio(1, 2);
    const bool isHeavy = f.Elongation >= ratio(3, 4) && f.Height >= f.Resolution / 4 && f.Density >= ratio(3, 4);
    // Long or heavy shapes get the narrower range of 1 to 4 in place of the wider one below.
    if ((f.Elongation >= 2 || isHeavy) && !isWithin(f.RowRunsToWidth, 1, 4))
        return false;
    // A narrow letter has many rows for few columns. An "I" 10 wide and 60 high with one run in
    // each row has a ratio of 6, which only the limit of 7 lets through.
    return isWithin(f.RowRunsToWidth, ratio(9, 10), isNarrow ? 7 : 5) && f.RowRunsToSide <= ratio(23, 5)
        && isWithin(f.ColumnToRowRuns, isNarrow ? ratio(1, 6) : ratio(1, 4), 3);
}

bool hasHolesOfHeadline(CFeatures f)
{
    constexpr int PorosityLimit = 450;
    // Up to 18 points, a fragment with more than two holes faces these tighter limits; larger type
    // has only those below.
    if (f.Holes > 2 && f.Height <= f.Resolution / 4 && (f.HolesPerInnerStem > 2 || f.HolesPerRun > ratio(1, 5)))
        return false;
    return f.HolesPerRun <= ratio(1, 4) && f.HolesPerPixel <= ratio(1, 25) && !isPorous(f, PorosityLimit);
}

// A probable headline, from nine points to three inches.
bool TextRule128(CFeatures f, const CLimits& limits)
{
    // From an eighth to a third of an inch the sizes overlap with body text, and a fragment there
    // gets this far only if a body text rule has refused it.
    const bool hasSize = f.Height >= f.Resolution / 8 && f.Height <= 3 * f.Resolution;
    // The filled density is not tested below an elongation of 1, since an upright letter can be
    // almost solid.
    const bool hasInk = isWithin(f.StemWidthToHeight, ratio(1, 20), ratio(78, 100)) && f.Density >= ratio(1, 10)
        && (f.Elongation < 1 || f.Ink + f.Holes < scaleDown(f.Height * f.Width, limits.Headline.FilledDensityLimit));
    const bool hasOutline =
        rational(f.ColumnRuns, f.LongerSide) < limits.Headline.ColumnRunsToSideLimit && isWithin(f.RunsToSide, 1, 6);
    return hasSize && hasInk && hasOutline && hasStemsOfHeadline(f) && hasHolesOfHeadline(f)
        && StrokeRuleForBit128(f, limits);
}

// A word of a headline.
bool TextRule512(CFeatures f)
{
    const bool hasSize = f.Height <= 4 * f.Resolution / 3 && isWithin(f.Elongation, ratio(5, 2), 16);
    const bool hasFewHoles = f.HolesPerSquare <= 2 && (f.Elongation > 4 || f.HolesPerStem <= 2);
    return hasSize && hasTextureOfWord(f) && hasFewHoles && f.RowRunsToWidth <= 3 && f.Density <= ratio(7, 10)
        && f.BarHeightToHeight >= ratio(1, 20);
}

// A dot or a dash of up to 24 points.
bool PunctuationRule(CFeatures f, const CLimits& limits)
{
    // Has no lower bound on size, so even a speck can count as punctuation.
    return f.LongerSide <= f.Resolution / 3 && isWithin(f.Elongation, ratio(1, 2), 20) && f.Density >= ratio(3, 10)
        && f.RunsPerRow <= limits.MaxRunsPerRowOfPunctuation && f.HolesPerSquare <= 2;
}

// Each step requires the one before, so a probable headline is also a plausible one, and the word
// and letter bits are given only to a probable one.
TTypeMask calculateHeadlineMask(CFeatures f, const CLimits& limits)
{
    using namespace TypeMask;
    if (!TextRule32(f, limits))
        return 0;
    if (!TextRule128(f, limits))
        return PlausibleHeadline;
    return PlausibleHeadline | ProbableHeadline | (TextRule512(f) ? HeadlineWord : TextRule8(f) ? Letter : 0);
}

// TextRule4 is the gate to every text bit. Headline rules are tried only where TextRule16 or
// TextRule64 fails, so probable body text never comes together with a headline bit.
TTypeMask calculateTextMask(CFeatures f, const CLimits& limits)
{
    using namespace TypeMask;
    if (!TextRule4(f, limits))
        return 0;
    if (!TextRule16(f, limits))
        return PossibleText | calculateHeadlineMask(f, limits);
    if (!TextRule64(f, limits))
        return PossibleText | PlausibleBodyText | calculateHeadlineMask(f, limits);
    return PossibleText | PlausibleBodyText | ProbableBodyText
        | (TextRule256(f, limits) ? BodyWord
                : TextRule8(f)    ? Letter
                                  : 0);
}

} // namespace

// Must hold before the features are built: the rules divide by the run counts, and a shape without
// ink or with an empty rectangle has no meaningful ratios. The raster is checked first because the
// properties are read from it.
bool CLegacyFragmentFeatures::CanMeasure(const CWordFragment& fragment)
{
    if (fragment.RasterInfo() == nullptr || fragment.Rect().IsEmpty())
        return false;
    const CRasterProperties& properties = fragment.Properties();
    return std::min({properties.BlackPixelCount, properties.HorizontalStrokeCount, properties.VerticalStrokeCount}) > 0;
}

// Width, height and the two run counts follow the fragment's orientation, so the rules need no
// separate case for vertical text.
CLegacyFragmentFeatures::CLegacyFragmentFeatures(const CWordFragment& fragment, int resolution) :
    Resolution(resolution), Width(fragment.Length()), Height(fragment.Thickness()),
    Ink(fragment.Properties().BlackPixelCount), Holes(fragment.Properties().LoopCount),
    RowRuns(fragment.Properties().StrokeCount(fragment.Orientation())),
    ColumnRuns(fragment.Properties().StrokeCount(Across(fragment.Orientation()))),
    LongestRun(fragment.Properties().MaxHorizontalStroke)
{}

TTypeMask CalculateLegacyTypeMask(const CLegacyFragmentFeatures& features, bool isAggressive)
{
    const CLimits& limits = isAggressive ? AggressiveLimits : NormalLimits;
    // The bits are joined, so a short dash may be possible text and punctuation at once. Zero
    // means neither, and RecheckLargeFragments later turns it into Other.
    return calculateTextMask(features, limits) | (PunctuationRule(features, limits) ? TypeMask::Punctuation : 0);
}

} // namespace Pagora
