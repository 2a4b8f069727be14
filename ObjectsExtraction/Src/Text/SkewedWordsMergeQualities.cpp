/*
 * Scores how well fragments of slanted words fit together, as products of qualities that mostly
 * fall as a measure grows, so one hopeless property sinks a pair. The general calculator tries the
 * cheap measures first and compares the hulls only for pairs that can still reach the caller's
 * minimum. The receipt calculator scores pairs by gap and alignment, then judges a whole group by
 * the shape of its merged fragment.
 */
#include "ObjectsExtraction/Src/Text/SkewedWordsMergeQualities.h"

#include "Toolset/Statistics/NumericalTools.h"
#include "Zintrax/Geometry/Distance.h"

#include <numbers>

namespace Pagora::SkewedWordsBuilderPrivate {

namespace {

// Lines bend most at the sides of a page, so the limits are laxer there.
class CSlopeLimit {
public:
    CSlopeLimit(int degreesAtSide, int degreesInside) : atSide(slopeOf(degreesAtSide)), inside(slopeOf(degreesInside))
    {}

    // The depth is 0 at a side and 1 well inside.
    double At(double depth) const { return atSide - depth * (atSide - inside); }

private:
    // Both are tangents, to be compared with rise over run, and At() blends the tangents rather
    // than the angles: halfway between 60 and 30 degrees is (1.73 + 0.58) / 2, about 49 degrees.
    double atSide;
    double inside;

    static double slopeOf(int degrees) { return std::tan(degrees * std::numbers::pi / 180); }
};

// The page's width over that of the strip along each side in which the limits change.
constexpr double SideStripsPerPage = 5;
// The length over the thickness of a number, up to which it is sure and from which it is none.
constexpr int SureNumberElongation = 6;
constexpr int MaxNumberElongation = 12;

// In 64 bits, so that the multiples which the callers take cannot overflow an int.
int64_t thinnerOf(const CMergeableWordFragment& a, const CMergeableWordFragment& b)
{
    return std::min(a.GetThickness(), b.GetThickness());
}

int thickerOf(const CMergeableWordFragment& a, const CMergeableWordFragment& b)
{
    return std::max(a.GetThickness(), b.GetThickness());
}

// For thicknesses of 10 and 30 the ramp runs from 20 to 40, so the pair is halfway down.
CQuality thicknessRatioQuality(const CMergeableWordFragment& a, const CMergeableWordFragment& b)
{
    return FallingRamp(thickerOf(a, b), 2 * thinnerOf(a, b), 4 * thinnerOf(a, b));
}

CQuality hullDistanceQuality(const CMergeableWordFragment& a, const CMergeableWordFragment& b)
{
    const int64_t limit = thinnerOf(a, b);
    // Hulls are no closer than the rectangles around them, so such a pair would score the worst
    // anyway and is spared the search. A thickness of 0 also ends here, before it could give the
    // ramp an empty range.
    if (Gap(a.Rect().Columns(), b.Rect().Columns()) >= limit || Gap(a.Rect().Rows(), b.Rect().Rows()) >= limit
        || a.Hull().IsEmpty() || b.Hull().IsEmpty())
        return WorstQuality;
    const double distance = Zintrax::Geometry::CalculatePolygonsDistance(a.Hull(), b.Hull()).GetRoot();
    return FallingRamp(RoundHalfAwayFromZero(distance), 0, limit);
}

} // namespace

CQuality CMergeQualityCalculator::CalculateQuality(
    const CMergeableWordFragment& first, const CMergeableWordFragment& second, CQuality minQuality)
{
    const bool isFirstLonger = first.GetLength() > second.GetLength();
    const CMergeableWordFragment& longer = isFirstLonger ? first : second;
    const CMergeableWordFragment& shorter = isFirstLonger ? second : first;

    // A further factor can only lower the product, so a pair already below the minimum is lost
    // whatever its hulls say.
    const CQuality quality =
        MultiplyQualities(overlapQuality(longer, shorter), directionQuality(longer.Rect(), shorter.Rect()),
            thicknessRatioQuality(longer, shorter), alignmentQuality(longer, shorter));
    // The distance of the hulls is by far the dearest to find.
    return quality < minQuality ? quality : MultiplyQualities(quality, hullDistanceQuality(longer, shorter));
}

CQuality CMergeQualityCalculator::overlapQuality(
    const CMergeableWordFragment& longer, const CMergeableWordFragment& shorter) const
{
    // Shared columns suggest that one lies above the other, though steep words share some. With a
    // line height of 20 and a thickness of 15, an overlap of 30 is the worst.
    const int overlap = Overlap(longer.Rect().Columns(), shorter.Rect().Columns());
    return FallingRamp(overlap, 0, 2 * std::min(lineHeight, longer.GetThickness()));
}

CQuality CMergeQualityCalculator::directionQuality(const CSRect& first, const CSRect& second) const
{
    static const CSlopeLimit SureSlope(60, 30);
    static const CSlopeLimit MaxSlope(80, 50);

    const int run = std::abs(first.Center().X - second.Center().X);
    if (run == 0)
        return WorstQuality;
    const double slope = static_cast<double>(std::abs(first.Center().Y - second.Center().Y)) / run;
    // On a page 1000 wide the strip is 200, so a pair centred at 100 gets the depth 5 * 100 / 1000
    // = 0.5.
    const int x = (first | second).Center().X;
    const double depth = std::clamp(SideStripsPerPage * std::min(x - page.Left, page.Right - x) / page.Width(), 0., 1.);
    return FallingRamp(slope, SureSlope.At(depth), MaxSlope.At(depth));
}

CQuality CMergeQualityCalculator::alignmentQuality(
    const CMergeableWordFragment& longer, const CMergeableWordFragment& shorter) const
{
    // The line fitted to a letter or two says little about where a word of a book goes on.
    const CQuality allowance = mode == TSkewedWordsMode::Receipt
        ? WorstQuality
        : FallingRamp(longer.GetLength(), 2 * lineHeight, 4 * lineHeight);

    const auto [left, right] = shorter.GetEndPoints();
    // The farther end decides, so a fragment that crosses the line at a tilt does not pass as
    // aligned. For a thickness of 10 the ramp runs from 5 to 15.
    const double distance = std::max(longer.GetDistanceToLine(left), longer.GetDistanceToLine(right));
    const int64_t thickness = thinnerOf(longer, shorter);
    return std::max(allowance, FallingRamp(distance, thickness / 2, 3 * thickness / 2));
}

CQuality CReceiptDigitsMergeQualityCalculator::CalculateQuality(
    const CMergeableWordFragment& first, const CMergeableWordFragment& second, CQuality /*minQuality*/)
{
    const CSRect& a = first.Rect();
    const CSRect& b = second.Rect();
    if (Overlap(a.Columns(), b.Columns()) > 0 || Overlap(a.Rows(), b.Rows()) == 0)
        return WorstQuality;

    const int thickness = thickerOf(first, second);
    const CQuality closeness = FallingRamp(Gap(a.Columns(), b.Columns()), thickness, 2 * int64_t{thickness});

    // Only the centre of the narrower one is tested, as a single digit has no dependable
    // direction. At equal widths the first gives the line.
    const bool isFirstNarrower = a.Width() < b.Width();
    const CMergeableWordFragment& wider = isFirstNarrower ? second : first;
    const double offset = wider.GetDistanceToLine((isFirstNarrower ? a : b).Center());
    const CQuality alignment = FallingRamp(offset, wider.GetThickness() / 2, wider.GetThickness());
    return MultiplyQualities(thicknessQuality(thickness), closeness, alignment);
}

CQuality CReceiptDigitsMergeQualityCalculator::CalculateComponentQuality(
    std::span<const CMergeableWordFragment* const> objects, CQuality /*minQuality*/)
{
    // Pairs show only neighbours, and a chain of them could run along a whole row. The group is
    // therefore merged step by step, starting from two, and measured as one: at a thickness of 20,
    // a length of 120 is sure and 240 is too long.
    Korv::Assert(objects.size() >= 2);
    auto number = Korv::MakeObject<CMergeableWordFragment>(*objects[0], *objects[1]);
    for (const CMergeableWordFragment* object : objects.subspan(2))
        number = Korv::MakeObject<CMergeableWordFragment>(*number, *object);

    const int64_t thickness = number->GetThickness();
    const CQuality shortness =
        FallingRamp(number->GetLength(), SureNumberElongation * thickness, MaxNumberElongation * thickness);
    return MultiplyQualities(shortness, thicknessQuality(number->GetThickness()));
}

} // namespace Pagora::SkewedWordsBuilderPrivate
