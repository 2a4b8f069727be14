// How much a row of dots looks like a drawn line: by the number and the shapes of the dots, and by their rhythm.
#include "ObjectsExtraction/Src/Separators/DottedSeparatorsLowLevelExtractor.h"
#include "Platform/Korv/Array.h"
#include "Toolset/Statistics/Histogram.h"
#include "Toolset/Structures/PositionSort.h"

namespace Pagora {

namespace {

using Korv::CountOf;
using Korv::rational;

// More dots may stray more, up to this number.
constexpr int MaxDotsForTolerance = 20;

// The dots in their order along the line, with the pieces of a broken one united. Positions are in half pixels.
class CRhythm {
public:
    explicit CRhythm(const CDottedSeparator& separator) :
        separator(separator), dotCount(GetDottedSeparatorDots(separator).Size())
    {
        const TOrientation orientation = separator.Orientation();
        CDots dots = GetDottedSeparatorDots(separator).GetObjects();
        SortByPosition(dots, StartEdge(orientation));
        for (const CRasterComponent* dot : dots) {
            if (!beats.empty() && Overlap(beats.back().Along(orientation), dot->Rect().Along(orientation)) > 0)
                beats.back() |= dot->Rect();
            else
                beats.push_back(dot->Rect());
        }
    }

    CQuality RateStraightness() const
    {
        int64_t thicknessSum = 0;
        for (const CSRect& beat : beats)
            thicknessSum += beat.Thickness(separator.Orientation());
        if (beats.size() == 1)
            thicknessSum *= 2;
        const int64_t thickness = thicknessSum / dotCount;
        return FallingRamp(varianceOfSteps(Across(separator.Orientation())), thickness / 2,
            4 * thickness * std::min(dotCount, MaxDotsForTolerance));
    }

    // A deviation of a tenth of the period is free; one of a whole period is too much even for a long line.
    CQuality RateRegularity() const
    {
        const int64_t period = 2 * separator.Length() / (dotCount - 1);
        const int64_t square = period * period;
        return FallingRamp(varianceOfSteps(separator.Orientation()), square / 100,
            square * std::min(dotCount, MaxDotsForTolerance) / MaxDotsForTolerance);
    }

    // Tight pairs far apart, such as quotation marks, pass for regular when only every second dot is compared.
    CQuality RateAlternation() const
    {
        if (beats.size() < 3)
            return BestQuality;
        const auto meanStep = [this](int first) {
            int sum = 0;
            int count = 0;
            for (int i = first; i + 1 < CountOf(beats); i += 2, ++count)
                sum += centre(i + 1, separator.Orientation()) - centre(i, separator.Orientation());
            return rational(sum, count);
        };
        const auto [shorter, longer] = std::minmax({meanStep(0), meanStep(1)});
        return FallingRamp(longer / shorter, 3, 12);
    }

private:
    const CDottedSeparator& separator;
    const int dotCount;
    std::vector<CSRect> beats;

    int centre(int beat, TOrientation direction) const
    {
        const CInterval range = beats[beat].Along(direction);
        return range.Begin + range.End;
    }

    // From each dot to the second next, so that a dash-dot line is as regular as a dotted one.
    double varianceOfSteps(TOrientation direction) const
    {
        const int maxStep = 2 * separator.Rect().Length(direction);
        std::vector<int> histogram(2 * maxStep + 1);
        for (int i = 0; i + 2 < CountOf(beats); ++i)
            ++histogram[maxStep + centre(i + 2, direction) - centre(i, direction)];
        return GetPositionVariance(histogram);
    }
};

} // namespace

CQuality CDottedSeparatorsLowLevelExtractor::EstimateQuality(const CDottedSeparator& separator) const
{
    const CRasterComponents& dots = GetDottedSeparatorDots(separator);
    const rational elongation(separator.Length(), separator.Thickness());
    if (dots.Size() < MinDotCount || elongation < MinLengthToThickness)
        return WorstQuality;

    // The least count and the least elongation each give three quarters, and twice as much gives all.
    const CQuality countQuality = RisingRamp(dots.Size(), -2 * MinDotCount, 2 * MinDotCount);
    const CQuality elongationQuality = RisingRamp(elongation, -2 * MinLengthToThickness, 2 * MinLengthToThickness);
    const CQuality dotsQuality =
        RisingRamp(rational(CountDotLikeDots(dots), dots.Size()), rational(1, 5), rational(4, 5));
    const CRhythm rhythm(separator);
    return MultiplyQualities(countQuality, dotsQuality, elongationQuality, rhythm.RateStraightness(),
        rhythm.RateRegularity(), rhythm.RateAlternation());
}

int CDottedSeparatorsLowLevelExtractor::CountDotLikeDots(const CRasterComponents& dots) const
{
    return static_cast<int>(std::count_if(dots.begin(), dots.end(),
        [this](const CRasterComponent* dot) { return dotEstimator.IsDotRatherThanLetter(*dot, SureDotQuality); }));
}

} // namespace Pagora
