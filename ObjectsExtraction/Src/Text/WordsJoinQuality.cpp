#include "ObjectsExtraction/Src/Text/WordsJoinQuality.h"

namespace Pagora {

namespace {

// A box around something else, and not a word or a letter that an accent or a loose piece lies in.
bool isFrameAround(const CWordFragment& outer, const CWordFragment& inner)
{
    return outer.Rect().Contains(inner.Rect()) && outer.Components().size() == 1 && outer.Properties().LoopCount < 2;
}

// Of the strokes along the line, in sixteenths.
struct CStrokeMeasures {
    static constexpr int64_t Unit = 16;

    // The mean length, which is the width of the pen.
    int64_t Thickness;
    // How many there are for each pixel of the longer side.
    int64_t Density;

    CStrokeMeasures(const CWordFragment& fragment, TOrientation orientation)
    {
        const int64_t strokeCount = fragment.Properties().StrokeCount(orientation);
        Thickness = Unit * fragment.Properties().BlackPixelCount / (strokeCount + 1);
        Density = Unit * strokeCount / std::max(1, fragment.Rect().LongerSide());
    }
};

// Falls once the pen is thinner than 3/4 of the other's. Half a pixel is added to both, for hairlines.
CQuality isNotMuchThinner(const CStrokeMeasures& own, const CStrokeMeasures& other)
{
    constexpr int64_t HalfPixel = CStrokeMeasures::Unit / 2;
    return RisingRamp(4 * (own.Thickness + HalfPixel), 0, 3 * (other.Thickness + HalfPixel));
}

// Falls from a third to a fifth of the other's density.
CQuality isNotMuchSparser(const CStrokeMeasures& own, const CStrokeMeasures& other)
{
    return RisingRamp(15 * (own.Density + 1), 3 * (other.Density + 1), 5 * (other.Density + 1));
}

} // namespace

CQuality CWordsJoinQuality::calculateForNeighbours(const CWordFragment& first, const CWordFragment& second) const
{
    if (first.Rect() == second.Rect())
        return BestQuality;
    if (isFrameAround(first, second) || isFrameAround(second, first))
        return WorstQuality;

    CQuality quality = calculateGeometryQuality(first.Rect(), second.Rect());
    if (quality >= minQuality && first.RasterInfo() != nullptr && second.RasterInfo() != nullptr)
        quality = applyStrokeQualities(quality, first, second);
    return quality >= minQuality ? quality : WorstQuality;
}

CQuality CWordsJoinQuality::calculateGeometryQuality(const CSRect& a, const CSRect& b) const
{
    const CInterval first = a.Across(orientation);
    const CInterval second = b.Across(orientation);
    const int thinner = std::min(first.Length(), second.Length());
    const int thicker = std::max(first.Length(), second.Length());
    const int shift = std::max(std::abs(first.Begin - second.Begin), std::abs(first.End - second.End));
    const int span = Hull(first, second).Length();
    const int64_t maxGap = scaledMaxGap(a, b);

    // Full up to half the widest gap, and down to a half at the widest.
    const CQuality closeness = FallingRamp(2 * scaledGap(a, b), maxGap, 3 * maxGap);
    // The ratio of the thicknesses, from 1/6 to 3/4.
    const CQuality likeness = RisingRamp(12 * thinner, 2 * thicker, 9 * thicker);
    // The edges may be a thickness apart, but not one and a half.
    const CQuality alignment = FallingRamp(2 * shift, 2 * thinner, 3 * thinner);
    // The common share of their span, from 1/4 to 1/2.
    const CQuality overlap = RisingRamp(4 * Overlap(first, second), span, 2 * span);
    return MultiplyQualities(closeness, likeness, alignment, overlap);
}

CQuality CWordsJoinQuality::applyStrokeQualities(
    CQuality quality, const CWordFragment& first, const CWordFragment& second) const
{
    const CStrokeMeasures a(first, orientation);
    const CStrokeMeasures b(second, orientation);
    return MultiplyQualities(
        quality, isNotMuchThinner(a, b), isNotMuchThinner(b, a), isNotMuchSparser(a, b), isNotMuchSparser(b, a));
}

} // namespace Pagora
