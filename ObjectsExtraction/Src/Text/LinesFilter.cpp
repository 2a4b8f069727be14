/*
 * Removes from the lists of horizontal and vertical lines what does not look like text. Each list
 * is first cleared of implausible lines, then rated and rid of weak and conflicting ones. Only
 * then are the two compared with each other, and the survivors are tested for proportion and white
 * margins. The modes in the setup choose the thresholds and can switch off single tests. Apart
 * from this path, FindLargeNonTextFragments picks out big words that are poor as text.
 */
#include "ObjectsExtraction/Src/Text/LinesFilter.h"

#include "Inc/Points.h"
#include "ObjectsExtraction/Src/Model/Params/LineFragmentsParams.h"
#include "ObjectsExtraction/Src/Text/Lines/CrossingLines.h"
#include "ObjectsExtraction/Src/Text/Lines/LineMargins.h"
#include "ObjectsExtraction/Src/Text/Lines/LineRules.h"
#include "Toolset/Statistics/Histogram.h"
#include "Toolset/Statistics/NumericalTools.h"

namespace Pagora {

namespace {

// The least lengths of a line, in thicknesses.
constexpr Korv::rational ShortLineFactor = 2;
constexpr Korv::rational XShortLineFactor = 3;
// Below 1, so a hieroglyph line may be slightly shorter than it is thick: at a thickness of 100 a
// length of 92 is enough. Such a line must still pass the test for sure text in isTooShort.
const Korv::rational HieroglyphShortLineFactor = Korv::rational::FromDouble(0.913398137101758);

constexpr CPoints MinLineThickness{4};
// Text this sure may be thicker than it is long.
constexpr CQuality SureTextQuality{960};
// A line of raster words needs a better word than this.
constexpr CQuality DoubtfulWordQuality{366};

// The least verdicts of the classifier.
constexpr CQuality MinLineQuality{269};
constexpr CQuality MinXLineQuality{409};

// The lengths, in thicknesses, over which a row of hieroglyphs becomes believable.
const Korv::rational ProportionRampStart = Korv::rational::FromDouble(1.8858461646296805);
// The ramp ends at about 1.89 + 2.24 = 4.13 thicknesses. Beyond that the proportion no longer
// lowers the rating.
const Korv::rational ProportionRampWidth = Korv::rational::FromDouble(2.2427952104122797);
constexpr CQuality MinProportionQuality{606};

constexpr CPoints MinPictureSide{32};
constexpr CQuality MaxPictureTextQuality{384};

template<class Test>
bool hasWord(const CLineFragment& line, Test&& test)
{
    return std::ranges::any_of(line.Words(), [&](const CWordFragment* word) { return test(*word); });
}

// Letters may be broken or joined, so both the components and the strokes in a row are counted.
int estimateLetterCount(const CLineFragment& line, TOrientation orientation)
{
    // Words without raster information add nothing. A word with 5 components and 8 strokes in a
    // row counts as (5 + 8 + 1) / 2 = 7 letters, the average rounded up.
    int count = 0;
    for (const CWordFragment* word : line.Words()) {
        if (const CRasterObjectInfo* info = word->RasterInfo()) {
            const int strokesInRow =
                RoundedDivide(info->Properties().StrokeCount(orientation), word->Rect().Thickness(orientation) + 1);
            count += (info->ComponentCount() + strokesInRow + 1) / 2;
        }
    }
    return count;
}

// The line's rectangle is a quick first test. A word must meet the region as well, so a region
// that touches only the space between words does not count.
bool liesOnRegion(const CLineFragment& line, const Image::IRegion& region)
{
    return region.Intersects(line.Rect().ToRect())
        && hasWord(line, [&](const CWordFragment& word) { return region.Intersects(word.Rect().ToRect()); });
}

// Whether a deep valley of ink runs down the middle third of the line.
bool IsTwoColumnVerticalLine(const CLineFragment& line)
{
    Korv::Assert(line.IsVertical());
    const int width = line.Rect().Width();
    // Clamped, so that a component reaching outside the line's rectangle cannot index outside the
    // profile.
    const auto columnOf = [&](int x) { return std::clamp(x - line.Rect().Left, 0, width); };
    std::vector<int> profile(width + 1);
    for (const CWordFragment* word : line.Words()) {
        // One word without raster information leaves the profile incomplete, so the line is then
        // not taken for two columns.
        if (word->RasterInfo() == nullptr)
            return false;
        for (const CRasterComponent* component : word->Components()) {
            // A component adds its whole pixel count to every column it spans, so the profile
            // shows where components lie and how heavy they are, not the exact ink of a column.
            for (int x = columnOf(component->Rect().Left); x < columnOf(component->Rect().Right); ++x)
                profile[x] += component->Properties().BlackPixelCount;
        }
    }
    CValley valley;
    return FindDeepestValley(profile, valley) && width / 3 < valley.Bottom && valley.Bottom < 2 * width / 3
        && GetValleyDepth(profile, valley.LeftWall, valley.Bottom, valley.RightWall) > profile[valley.Bottom];
}

// Two or three square blots make a row in any direction, so the shorter a line, the surer its text must be.
bool isTooStubbyForItsQuality(const CLineFragment& line)
{
    const CSRect kernel = line.CalculateRoughKernelRect();
    const CSRect rect = kernel.IsEmpty() ? line.Rect() : kernel;
    // Must come before the proportion, which divides by the thickness.
    if (rect.Thickness(line.Orientation()) <= 0)
        return true;
    const Korv::rational proportion(rect.Length(line.Orientation()), rect.Thickness(line.Orientation()));
    // At a proportion of 3 the ramp is about half way up, so the text quality counts for about
    // half. At 1.89 or less no text quality is enough.
    const CQuality byProportion =
        RisingRamp(proportion, ProportionRampStart, ProportionRampStart + ProportionRampWidth);
    return MultiplyQualities(line.TextQuality(), byProportion) < MinProportionQuality;
}

} // namespace

// Only the addresses of the two images are kept, so both must outlive the filter.
CLinesFilter::CLinesFilter(
    const Image::IImage& page, const Image::IImage& transposedPage, const CLinesFilterSetup& setup) :
    CDebugInfoLogger(setup.Resolution),
    page(&page), transposedPage(&transposedPage), setup(setup),
    params(Korv::MakeObject<CLineFragmentsFilteringParams>())
{}

void CLinesFilter::Filter(
    const Image::IRegion* excluded, CLineFragmentsList& horizontal, CLineFragmentsList& vertical) const
{
    CRatedLines rows = filterOneOrientation(excluded, horizontal, TOrientation::Horizontal);
    CRatedLines columns = filterOneOrientation(excluded, vertical, TOrientation::Vertical);
    // Both lists must be complete and rated by now, because rows and columns compete here. The
    // proportion and margin tests come after, so a line that they drop has still taken part in
    // this contest.
    RemoveDominatedLines(rows, columns);
    SelectAmongCrossingLines(
        rows, columns, {.IsOnlyXInfo = setup.IsOnlyXInfo, .HieroglyphFilterRules = followsHieroglyphRules()});

    for (CRatedLines* lines : {&rows, &columns})
        RemoveByProportionQuality(*lines);
    const CLineMarginsChecker margins(*page, *transposedPage, Resolution());
    for (CRatedLines* lines : {&rows, &columns})
        RemoveLinesWithoutMargins(*lines, margins);
}

// What is implausible goes before the rest is rated, since the features of a line depend on the lines around it.
CRatedLines CLinesFilter::filterOneOrientation(
    const Image::IRegion* excluded, CLineFragmentsList& lines, TOrientation orientation) const
{
    // IsTwoColumnVerticalLine asserts a vertical line, so the orientation must be part of this
    // condition.
    const bool dropsTwoColumns = orientation == TOrientation::Vertical && followsHieroglyphRules();
    lines.DeleteIf([&](const CLineFragmentListNode& node) {
        const CLineFragment& line = node.Object();
        return IsRejectedLine(line, orientation) || (excluded != nullptr && liesOnRegion(line, *excluded))
            || (dropsTwoColumns && IsTwoColumnVerticalLine(line));
    });

    const CLineModelChoice kindOfPage{.IsOnlyXInfo = setup.IsOnlyXInfo, .IsCjk = setup.IsCjk};
    CRatedLines rated(lines, CLineFeaturesCalculator::CalculateLineQualities(kindOfPage, lines));
    // Weak lines go before the conflicts are settled, so they cannot win against better ones,
    // unless the mode keeps them.
    RemoveLowQualityLines(rated);
    RemoveSameDirectionConflicts(rated, kindOfPage);
    return rated;
}

void CLinesFilter::RemoveLowQualityLines(CRatedLines& lines) const
{
    if (keepsLowQualityLines())
        return;
    const CQuality minQuality = setup.IsOnlyXInfo ? MinXLineQuality : MinLineQuality;
    lines.DropIf([&](const CLineFragment& line) { return lines.QualityOf(line) < minQuality; });
}

void CLinesFilter::RemoveByProportionQuality(CRatedLines& lines) const
{
    if (followsHieroglyphRules() && !keepsLowQualityLines())
        lines.DropIf(isTooStubbyForItsQuality);
}

void CLinesFilter::RemoveLinesWithoutMargins(CRatedLines& lines, const CLineMarginsChecker& margins) const
{
    if (!keepsLinesWithoutMargins())
        lines.DropIf([&](const CLineFragment& line) { return margins.HasNoWhiteMargin(line); });
}

// The tests run from general to raster-only. A single word with X information exempts the whole
// line from everything after the length test, since the remaining tests rely on word quality and
// letter shapes of raster text.
bool CLinesFilter::IsRejectedLine(const CLineFragment& line, TOrientation orientation) const
{
    if (isTooShort(line, orientation))
        return true;
    if (hasWord(line, [](const CWordFragment& word) { return word.XInfo() != nullptr; }))
        return false;
    if (!hasWord(line, [](const CWordFragment& word) { return word.TextQuality() > DoubtfulWordQuality; }))
        return true;

    const int thickness = line.Rect().Thickness(orientation);
    if (thickness <= 0 || (!keepsThinLines() && thickness < MinLineThickness.ToPixels(Resolution())))
        return true;
    // Letters are not half as wide again as they are high.
    return estimateLetterCount(line, orientation) <= 2 * line.Rect().Length(orientation) / (3 * thickness);
}

bool CLinesFilter::isTooShort(const CLineFragment& line, TOrientation orientation) const
{
    const int length = line.Rect().Length(orientation), thickness = line.Rect().Thickness(orientation);
    // A line shorter than it is thick survives only with sure text, or when only X information is
    // used and short lines are kept.
    if (length < thickness && line.TextQuality() < SureTextQuality && !(setup.IsOnlyXInfo && keepsShortLines()))
        return true;

    // Applies even where short lines are kept: in this mode a lone X word needs at least two
    // characters.
    const CWordFragment* lone = FindLoneWord(line);
    if (setup.IsOnlyXInfo && lone != nullptr && lone->XInfo() != nullptr && CountXCharacters(*lone) < 2)
        return true;

    // One X word of the best quality exempts the line from the factor test, but not from the two
    // tests above.
    const auto isSureXText = [](const CWordFragment& word) {
        return word.XInfo() != nullptr && word.TextQuality() == BestQuality;
    };
    return !keepsShortLines() && !hasWord(line, isSureXText) && IsTooShortForThickness(length, thickness);
}

bool CLinesFilter::IsTooShortForThickness(int length, int thickness) const
{
    // The factor for X information goes before the hieroglyph one. At a thickness of 20 the least
    // length is 60 with X information only, 19 under the hieroglyph rules and 40 otherwise. The
    // rationals keep the fraction that an integer product would lose.
    const Korv::rational rasterFactor = followsHieroglyphRules() ? HieroglyphShortLineFactor : ShortLineFactor;
    return Korv::rational(length) < (setup.IsOnlyXInfo ? XShortLineFactor : rasterFactor) * thickness;
}

// Returns positions in the given span, in ascending order, and nothing when the option is off.
// Both limits are inclusive: a shorter side of exactly the minimum and a text quality of exactly
// 384 still qualify.
std::vector<int> CLinesFilter::FindLargeNonTextFragments(std::span<const CWordFragment* const> words) const
{
    std::vector<int> indices;
    if (!params->GetOption0())
        return indices;
    const int minSide = MinPictureSide.ToPositivePixels(Resolution());
    for (int index = 0; index < std::ssize(words); ++index) {
        const CWordFragment& word = Korv::NotNull(words[index]);
        if (!word.IsRectangular() && word.Rect().ShorterSide() >= minSide
            && word.TextQuality() <= MaxPictureTextQuality)
            indices.push_back(index);
    }
    return indices;
}

} // namespace Pagora
