/*
 * Rates how much a component looks like a solid dot or dash by multiplying seven ratings of its
 * shape, and gives the worst quality as soon as the product falls under the caller's threshold.
 * Components below a minimum size skip the ratings and count as perfect. The stricter test starts
 * from the same result and squares it for components that could be letters. Size limits become
 * pixels once, at construction, so an estimator fits only components of that resolution.
 */
#include "ObjectsExtraction/Src/Separators/DotQuality.h"

#include "Inc/Points.h"

namespace Pagora {

namespace {

using Korv::rational;

constexpr CPoints MinShapedSize{3, 2};
constexpr CPoints MinShapedSizeInAggressiveMode{2};
constexpr CPoints MaxHeightBelowLetters{2};

// A solid blob has one stroke along for each pixel of its thickness, and one across for each pixel of its length.
struct CDotShape {
    // Measured along the line, not along the longer side: an upright bar in a horizontal line has
    // a Length below its Thickness.
    int64_t Length;
    int64_t Thickness;
    int64_t Pixels;
    int64_t Loops;
    int64_t StrokesAlong;
    int64_t StrokesAcross;
};

CQuality rateLoops(const CDotShape& dot)
{
    return FallingRamp(dot.Loops, 1, 5);
}

// The bounds of the ramps are constants, so that no call reduces them anew.
CQuality rateProportion(const CDotShape& dot)
{
    constexpr rational TooThin(1, 9), ThickEnough(2, 3);
    return RisingRamp(rational(dot.Length, dot.Thickness), TooThin, ThickEnough);
}

CQuality rateStrokesAcross(const CDotShape& dot)
{
    constexpr rational TooManyPerPixel(5, 2);
    return FallingRamp(rational(dot.StrokesAcross, dot.Length), 1, TooManyPerPixel);
}

CQuality rateStrokesAlong(const CDotShape& dot)
{
    return FallingRamp(rational(dot.StrokesAlong, dot.Thickness), 1, 8);
}

// A dash is held against a square of its thickness, so that a slant costs it nothing.
CQuality rateDensity(const CDotShape& dot)
{
    const rational density(dot.Pixels, dot.Thickness * std::min(dot.Length, dot.Thickness));
    // The low end is negative, which no real density reaches, so a sparse component is marked down
    // here but not ruled out.
    constexpr rational TooSparse(-1, 2), DenseEnough(3, 4);
    return RisingRamp(density, TooSparse, DenseEnough);
}

// The longer a dash, the more ragged it may be.
CQuality rateComplexity(const CDotShape& dot)
{
    constexpr rational PlainComplexity(4, 3);
    // With length 6 and thickness 3 the limit is 2, so 15 strokes over 9 pixels, or 5/3, lie half
    // way between 4/3 and the limit.
    const rational limit = std::clamp<rational>({dot.Length, dot.Thickness}, PlainComplexity, 4);
    return FallingRamp(
        rational(dot.StrokesAlong + dot.StrokesAcross, dot.Length + dot.Thickness), PlainComplexity, limit);
}

CQuality rateFill(const CDotShape& dot)
{
    // A dash of 12 by 3 with 27 pixels has 9 per row of its thickness, just 3/4 of its length, and
    // gets the full rating.
    return RisingRamp(rational(dot.Pixels, dot.Thickness), rational(dot.Length, 16), rational(3 * dot.Length, 4));
}

} // namespace

CDotQualityEstimator::CDotQualityEstimator(int resolution, TOrientation orientation, bool isAggressiveMode) :
    orientation(orientation),
    minShapedSize((isAggressiveMode ? MinShapedSizeInAggressiveMode : MinShapedSize).ToPixels(resolution)),
    maxHeightBelowLetters(MaxHeightBelowLetters.ToPositivePixels(resolution))
{}

CQuality CDotQualityEstimator::EstimateDotQuality(const CRasterComponent& component, CQuality threshold) const
{
    return component.Rect().LongerSide() < minShapedSize ? BestQuality : CalculateDotQuality(component, threshold);
}

bool CDotQualityEstimator::IsDotRatherThanLetter(const CRasterComponent& component, CQuality threshold) const
{
    const CQuality quality = EstimateDotQuality(component, threshold);
    const bool isLetterLike = component.Rect().Height() > maxHeightBelowLetters
        && IsLetterLikeComponent(component.Rect(), component.Properties());
    // Taken as fractions of the best, 0.6 squared is 0.36, so a letter-like component fails a
    // threshold of one half that another shape would pass.
    return (isLetterLike ? MultiplyQualities(quality, quality) : quality) >= threshold;
}

CQuality CDotQualityEstimator::CalculateDotQuality(const CRasterComponent& component, CQuality threshold) const
{
    const CRasterProperties& properties = component.Properties();
    const CDotShape dot{.Length = component.Rect().Length(orientation),
        .Thickness = component.Rect().Thickness(orientation),
        .Pixels = properties.BlackPixelCount,
        .Loops = properties.LoopCount,
        .StrokesAlong = properties.StrokeCount(orientation),
        .StrokesAcross = properties.StrokeCount(Across(orientation))};

    CQuality quality = BestQuality;
    for (const auto rate :
        {rateLoops, rateProportion, rateStrokesAcross, rateStrokesAlong, rateDensity, rateComplexity, rateFill}) {
        quality = MultiplyQualities(quality, rate(dot));
        // Further ratings cannot raise the product again, so the rest need not be computed.
        if (quality < threshold)
            return WorstQuality;
    }
    return quality;
}

} // namespace Pagora
