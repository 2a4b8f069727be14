/*
 * Scores how well two fragments would merge into one CJK letter, for two successive passes. The
 * first calculator tries the pair along both axes and multiplies qualities for the gap, the
 * alignment and the squareness of the result. The second looks for particular arrangements at a
 * known letter size, and multiplies their score by one for the shape and component count of the
 * union. In both, WorstQuality means that the pair is not to be merged, and one poor factor pulls
 * down the whole product.
 */
#include "ObjectsExtraction/Src/Cjk/CjkLettersMergeQuality.h"

#include "Platform/Objects/FuzzyInterval.h"

namespace Pagora::CjkMerging {

namespace {

using Korv::rational;

// The first pass refuses a larger part with more components than this. The second counts both
// parts together and starts to lower the quality at half of it.
constexpr int MaxLetterComponents = 8;
constexpr int MaxPartElongation = 5;

// Levels of text quality. An undefined one is below them all.
constexpr CQuality FaintText{205};
constexpr CQuality DoubtfulText{341};
constexpr CQuality SureText{768};
// What the gap must beat when a part may be text by itself.
constexpr CQuality TightGap{818};

// Reads the raster info without a test, so callers must have ruled out null: isLetterPart does so
// in its first condition, and the second calculator before it scores a pair.
int countComponents(const CWordFragment& fragment)
{
    return fragment.RasterInfo()->ComponentCount();
}

// The shared rows must reach 15/16 of the greater height, less one pixel for rounding. Heights of
// 32 and 30 need an overlap of 29.
bool areLevel(const CSRect& a, const CSRect& b)
{
    return Overlap(a.Rows(), b.Rows()) >= std::max(a.Height(), b.Height()) * 15 / 16 - 1;
}

// Applied to the larger part alone, so a small dot or a very thin stroke can still join it. A part
// of 50 by 10 passes the last condition and one of 51 by 10 does not.
bool isLetterPart(const CWordFragment& fragment)
{
    return fragment.RasterInfo() != nullptr && countComponents(fragment) <= MaxLetterComponents
        && fragment.TextQuality() != WorstQuality
        && fragment.Rect().LongerSide() <= MaxPartElongation * fragment.Rect().ShorterSide();
}

// Keeps a sure character from absorbing a stray mark. Qualities of 800 and 300 are refused, 800
// and 341 are not; an undefined quality counts as non-text.
bool isTextWithNonText(const CWordFragment& a, const CWordFragment& b)
{
    return std::max(a.TextQuality(), b.TextQuality()) >= SureText
        && std::min(a.TextQuality(), b.TextQuality()) < DoubtfulText;
}

// What may be text by itself takes only a close partner, and none that is much smaller.
bool acceptsPartner(const CWordFragment& part, const CSRect& partner, TOrientation axis, CQuality gapQuality)
{
    // PairQuality asks this in both directions, so each part can refuse the other. A part 40 thick
    // that may be text takes a partner 20 thick, but not one of 19.
    return part.TextQuality() < FaintText
        || (gapQuality > TightGap && part.Rect().Thickness(axis) <= 2 * partner.Thickness(axis));
}

// The ranges are those across the axis of the merge.
CQuality calculateAlignmentQuality(CInterval larger, CInterval smaller)
{
    // Answered before sizes are compared, so that a small part within the range of a large one is
    // not marked down for being small.
    if (larger.Contains(smaller))
        return BestQuality;
    const int overlap = SignedOverlap(larger, smaller);
    const int minSize = std::min(larger.Length(), smaller.Length());
    const int maxSize = std::max(larger.Length(), smaller.Length());
    // Each ramp can spoil the result alone. Lengths of 40 and 20 that overlap by 10 still do well
    // on all three: the sizes are as 1 to 2, the overlap is 1/5 of the hull of 50 and 1/2 of the
    // smaller length. Ranges that lie apart have a negative overlap and fail.
    const CQuality areAlike = RisingRamp(rational(minSize, maxSize), rational(1, 4), rational(3, 8));
    const CQuality overlapInBoth = RisingRamp(rational(overlap, Hull(larger, smaller).Length()), 0, rational(1, 5));
    const CQuality overlapInOne = RisingRamp(rational(overlap, minSize), 0, rational(1, 2));
    return MultiplyQualities(areAlike, MultiplyQualities(overlapInBoth, overlapInOne));
}

// A tall result is marked down on both axes, a wide one just for a horizontal merge, since
// stacking parts is not what makes a letter wide. A result of 60 by 30 is at the far end of the
// usual range, 2, but within the range for parts side by side, which ends at 5/2.
CQuality calculateSquareness(const CSRect& letter, TOrientation axis, bool areSideBySide)
{
    constexpr CRationalRange Elongation{{4, 3}, 2};
    constexpr CRationalRange SideBySideElongation{{3, 2}, {5, 2}};
    const CQuality isNotTall = CalculateFallingQuality({letter.Height(), letter.Width()}, Elongation);
    if (axis == TOrientation::Vertical)
        return isNotTall;
    return MultiplyQualities(isNotTall,
        CalculateFallingQuality({letter.Width(), letter.Height()}, areSideBySide ? SideBySideElongation : Elongation));
}

// The share is taken of the fragment's box. For a rectangular fragment of 800 pixels, 700 inside
// the place is already the bottom of the ramp, and the top needs the full 800.
CQuality calculateInsideQuality(const CWordFragment& fragment, const CSRect& place)
{
    const int64_t inside = fragment.IsRectangular() ? (fragment.Rect() & place).Area()
                                                    : fragment.OwnRegion()->GetAreaInside(place.ToRect());
    return RisingRamp(rational(inside, fragment.Rect().Area()), rational(7, 8), 1);
}

// A ring in the square that ends with the stroke.
CQuality TallStrokeQuality(const CSRect& stroke, const CWordFragment& other)
{
    // The ring has to be a single component with exactly one hole.
    if (countComponents(other) != 1 || other.Components().front()->Properties().LoopCount != 1)
        return WorstQuality;
    // The square is as wide as the stroke is tall and reaches left from its right edge. A stroke
    // in columns 100 to 105 that is 40 tall gives columns 65 to 105, so a ring to the right of the
    // stroke fails.
    return calculateInsideQuality(other, {stroke.Right - stroke.Height(), stroke.Top, stroke.Right, stroke.Bottom});
}

// A part that is centred just above the bar.
CQuality BarQuality(const CSRect& bar, const CWordFragment& other)
{
    const CSRect& rect = other.Rect();
    // Rows count downwards, so this refuses a part that reaches or overlaps the top of the bar.
    if (rect.Bottom >= bar.Top)
        return WorstQuality;
    const int offset = std::abs(bar.Columns().Center() - rect.Columns().Center());
    // The place is the bar moved up by its own height. With a bar 60 wide, a part 30 wide is a
    // third of the way up the width ramp, which runs from 15 to 60, and it fails once the centres
    // are 15 apart.
    return MultiplyQualities(calculateInsideQuality(other, bar.Shifted(0, -bar.Height())),
        RisingRamp(rect.Width(), bar.Width() / 4, bar.Width()), FallingRamp(offset, 0, rect.Width() / 2));
}

} // namespace

CQuality CCjkLettersMergeQualityCalculator::CalculateQuality(
    const CMergeableWordFragment& first, const CMergeableWordFragment& second, CQuality minQuality)
{
    // The tests below are not symmetrical, so the pair is first put in order by area. On a tie the
    // first one counts as the larger.
    const bool isSecondLarger = second.Rect().Area() > first.Rect().Area();
    const CWordFragment& larger = (isSecondLarger ? second : first).Fragment();
    const CWordFragment& smaller = (isSecondLarger ? first : second).Fragment();
    Korv::Assert(larger.Orientation() == smaller.Orientation());
    if (Gap(first.Rect().Rows(), second.Rect().Rows()) > maxVerticalGap || larger.IsInverted() != smaller.IsInverted()
        || !isLetterPart(larger) || isTextWithNonText(larger, smaller))
        return WorstQuality;
    // Two parts may be offset both sideways and in height, so both axes are tried and the better
    // score counts.
    return std::max(PairQuality(larger, smaller, TOrientation::Vertical, minQuality),
        PairQuality(larger, smaller, TOrientation::Horizontal, minQuality));
}

// The gap may be an eighth of the lesser height and one pixel more: 6 pixels for heights of 40.
bool CCjkLettersMergeQualityCalculator::areSideBySide(const CSRect& a, const CSRect& b) const
{
    return allowSideBySide && areLevel(a, b)
        && Gap(a.Columns(), b.Columns()) <= std::min(a.Height(), b.Height()) / 8 + 1;
}

// For parts that follow each other along the axis.
CQuality CCjkLettersMergeQualityCalculator::PairQuality(
    const CWordFragment& larger, const CWordFragment& smaller, TOrientation axis, CQuality minQuality) const
{
    const CSRect& a = larger.Rect();
    const CSRect& b = smaller.Rect();
    const bool isSideBySide = axis == TOrientation::Horizontal && areSideBySide(a, b);
    // Once either part is likely to be text by itself, a mere small gap is no longer enough: the
    // boxes must intersect or the parts stand side by side.
    const bool isEitherText = std::max(larger.TextQuality(), smaller.TextQuality()) > HalfQuality;
    if (isEitherText && !a.Intersects(b) && !isSideBySide)
        return WorstQuality;

    const CQuality gapQuality = calculateGapQuality(a, b, axis);
    // The other factors cannot raise the product above the gap quality, so a gap that does not
    // beat the minimum ends the work early.
    if (gapQuality <= minQuality || !acceptsPartner(smaller, a, axis, gapQuality)
        || !acceptsPartner(larger, b, axis, gapQuality))
        return WorstQuality;

    const CQuality quality = MultiplyQualities(gapQuality, calculateAlignmentQuality(a.Across(axis), b.Across(axis)),
        calculateSquareness(a | b, axis, isSideBySide));
    // A score that merely equals the minimum is also turned into a refusal.
    return quality > minQuality ? quality : WorstQuality;
}

CQuality CCjkLettersMergeQualityCalculator::calculateGapQuality(
    const CSRect& a, const CSRect& b, TOrientation axis) const
{
    // The tolerated gap grows with the smallest of the three sizes, so a thin stroke does not
    // reach far. A size of 30 gives a unit of 5, unless the minimum unit is larger, and the
    // quality runs out at a gap of 13.
    const int maxLength = std::max(a.Length(axis), b.Length(axis));
    const int size = std::min({maxLength, a.Thickness(axis), b.Thickness(axis)});
    const int gapUnit = std::max(rational(size, 6).Ceil(), minGapUnit);
    const int gap = Gap(a.Along(axis), b.Along(axis));
    const CQuality quality = FallingRamp(gap, 0, 13 * gapUnit / 5);

    // Two of a size may well be two characters.
    const bool areAlike = 9 * std::abs(a.Length(axis) - b.Length(axis)) <= a.Length(axis) + b.Length(axis);
    // Lengths of 40 and 32 are just alike, as 9 * 8 equals their sum of 72. Such a pair meets a
    // second limit: for a length of 30 the quality starts to fall at a gap of 9 and is gone at 11.
    if (!areAlike)
        return quality;
    return MultiplyQualities(quality, FallingRamp(rational(gap, maxLength), rational(3, 10), rational(11, 30)));
}

CCjkLettersPostMergeQualityCalculator::CCjkLettersPostMergeQualityCalculator(int letterSize, bool allowSideBySide) :
    letterSize(letterSize), allowSideBySide(allowSideBySide)
{
    Korv::Assert(letterSize >= 1);
}

CQuality CCjkLettersPostMergeQualityCalculator::CalculateQuality(
    const CMergeableWordFragment& first, const CMergeableWordFragment& second, CQuality /*minQuality*/)
{
    const CWordFragment& a = first.Fragment();
    const CWordFragment& b = second.Fragment();
    // Must come first, because the steps below count components.
    if (a.RasterInfo() == nullptr || b.RasterInfo() == nullptr)
        return WorstQuality;
    return MultiplyQualities(calculateUnionQuality(a, b), calculatePairQuality(a, b));
}

bool CCjkLettersPostMergeQualityCalculator::areSideBySide(const CSRect& a, const CSRect& b) const
{
    // The letter size caps the gap for tall parts: with a size of 30 and heights of 40 it may be 7
    // pixels, not 9.
    return allowSideBySide && areLevel(a, b)
        && Gap(a.Columns(), b.Columns()) <= std::min({letterSize, a.Height(), b.Height()}) / 5 + 1;
}

// For a letter size of 30, the height must be from 15 to 75 pixels, and a stroke 5 wide must be at
// least 20 tall.
bool CCjkLettersPostMergeQualityCalculator::IsTallStroke(const CWordFragment& fragment) const
{
    const CSRect& rect = fragment.Rect();
    return countComponents(fragment) == 1 && rect.Height() >= std::max(letterSize / 2, 4 * rect.Width())
        && rect.Height() <= 5 * letterSize / 2;
}

// For a letter size of 30, a bar 14 tall must be from 18 to 42 wide. Two components are allowed,
// so a bar broken once still counts.
bool CCjkLettersPostMergeQualityCalculator::IsBar(const CWordFragment& fragment) const
{
    const CSRect& rect = fragment.Rect();
    return countComponents(fragment) <= 2 && rect.Width() >= std::max(letterSize / 2, 9 * rect.Height() / 7)
        && rect.Width() <= 3 * rect.Height();
}

CQuality CCjkLettersPostMergeQualityCalculator::calculatePairQuality(
    const CWordFragment& a, const CWordFragment& b) const
{
    // The first case that fits settles the score. A tall stroke is thus scored by the ring test
    // alone, even if the two parts also stand side by side.
    if (IsTallStroke(a))
        return TallStrokeQuality(a.Rect(), b);
    if (IsTallStroke(b))
        return TallStrokeQuality(b.Rect(), a);
    if (areSideBySide(a.Rect(), b.Rect()))
        return BestQuality;
    if (IsBar(a))
        return BarQuality(a.Rect(), b);
    return IsBar(b) ? BarQuality(b.Rect(), a) : WorstQuality;
}

CQuality CCjkLettersPostMergeQualityCalculator::calculateUnionQuality(
    const CWordFragment& a, const CWordFragment& b) const
{
    // Widths in heights.
    constexpr CBasicFuzzyInterval<rational> LetterShape({1, 2}, {3, 4}, 1, 2);
    // Full quality runs from 3/4 to 2 here, but ends at 1 for other pairs. A union of 30 by 20,
    // with a ratio of 3/2, is therefore ideal for parts side by side and only middling otherwise.
    constexpr CBasicFuzzyInterval<rational> SideBySideShape({1, 2}, {3, 4}, 2, 4);
    const CSRect letter = a.Rect() | b.Rect();
    const auto& shape = areSideBySide(a.Rect(), b.Rect()) ? SideBySideShape : LetterShape;
    // Up to 4 components in the two parts together cost nothing, 6 are halfway down the ramp, and
    // 8 rule the merge out.
    return MultiplyQualities(shape.GetQuality({letter.Width(), letter.Height()}),
        FallingRamp(countComponents(a) + countComponents(b), MaxLetterComponents / 2, MaxLetterComponents));
}

} // namespace Pagora::CjkMerging
