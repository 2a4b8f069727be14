#include "ObjectsExtraction/Src/Text/TextPropertiesCalculator.h"

#include "Toolset/Statistics/NumericalTools.h"
#include "Toolset/Statistics/OrderStatistics.h"
#include "Toolset/Structures/PositionSort.h"

namespace Pagora {

namespace {

// Rectangles turned so that their text runs horizontally, and sorted from the top.
using CRows = std::vector<CSRect>;

// No two 16-bit coordinates lie so far apart, so a limit beyond it changes nothing.
constexpr int64_t DistanceBound = 1 << 16;
constexpr int MinDistanceCount = 4;
// In line heights.
constexpr int MaxInterlineDistance = 8;

CSRect turned(const CSRect& rect, TOrientation orientation)
{
    return orientation == TOrientation::Horizontal ? rect : rect.Transposed();
}

int scaleLineHeight(int lineHeight, Korv::rational ratio)
{
    return std::min(lineHeight * ratio, Korv::rational(DistanceBound)).RoundAwayFromZero();
}

// Kernels vary far less within one font than whole words do.
bool haveSimilarHeights(const CSRect& a, const CSRect& b, bool areKernels)
{
    const int lower = std::min(a.Height(), b.Height());
    const int higher = std::max(a.Height(), b.Height());
    return areKernels ? 4 * higher < 5 * lower : higher < 2 * lower;
}

// The distances that have been measured between neighbours.
class CDistances {
public:
    // Both bounds are exclusive.
    CDistances(int minDistance, int maxDistance) : minDistance(minDistance), maxDistance(maxDistance) {}

    int MaxDistance() const { return maxDistance; }
    int64_t Count() const { return std::ssize(values); }
    int64_t TooCloseCount() const { return tooCloseCount; }

    // Tells whether the distance is within the bounds. The scans never measure beyond the upper one.
    bool Add(int distance)
    {
        Korv::Assert(0 <= distance && distance <= maxDistance);
        tooCloseCount += distance <= minDistance;
        if (distance <= minDistance || distance >= maxDistance)
            return false;
        values.push_back(distance);
        return true;
    }

    // The lower quartile, provided that `minShare` of the distances differ from it by no more than `spread` of it.
    int FindSupportedQuartile(Korv::rational spread, Korv::rational minShare)
    {
        if (Count() < MinDistanceCount)
            return UnknownTextSize;
        const int quartile = GetQuantile(values, {1, 4});
        const CInterval window = CInterval{quartile, quartile}.Inflated((quartile * spread).RoundAwayFromZero());
        const int64_t support = std::ranges::count_if(values, [&](int value) { return window.Contains(value); });
        return !window.IsEmpty() && support >= (Count() * minShare).Trunc() ? quartile : UnknownTextSize;
    }

private:
    int minDistance;
    int maxDistance;
    std::vector<int> values;
    int64_t tooCloseCount = 0;
};

struct CInterlineRules {
    bool AreKernels;
    bool MayLinesOverlap;
};

void measureInterlineDistances(const CRows& rects, CInterlineRules rules, CDistances& distances)
{
    for (auto above = rects.begin(); above != rects.end(); ++above) {
        int limit = distances.MaxDistance();
        for (auto below = above + 1; below != rects.end() && below->Top <= above->Bottom + limit; ++below) {
            if (Overlap(above->Columns(), below->Columns()) == 0
                || !haveSimilarHeights(*above, *below, rules.AreKernels))
                continue;
            if (Overlap(above->Rows(), below->Rows()) > 0
                && (!rules.MayLinesOverlap || above->Rows().Center() > below->Rows().Center()))
                continue;
            // Once the next line has been found, the one after it is out of reach.
            if (const int distance = Gap(above->Rows(), below->Rows()); distances.Add(distance))
                limit = std::min(limit, RoundedDivide(3 * distance, 2));
        }
    }
}

// Tests rectangles, whose tops never go back up, against the obstacles.
class CObstaclesSweep {
public:
    CObstaclesSweep(std::span<const CSRect> rects, TOrientation orientation)
    {
        for (const CSRect& rect : rects)
            obstacles.push_back(turned(rect, orientation));
        SortByPosition(obstacles, TSortEdge::Top);
    }

    bool Blocks(const CSRect& rect)
    {
        while (passed < obstacles.size() && obstacles[passed].Bottom <= rect.Top)
            ++passed;
        for (size_t i = passed; i < obstacles.size() && obstacles[i].Top <= rect.Bottom; ++i) {
            if (obstacles[i].Intersects(rect))
                return true;
        }
        return false;
    }

private:
    CRows obstacles;
    size_t passed = 0;
};

// Each word gives its narrowest gap to a word of its line that comes later in the order.
void measureWordGaps(const CRows& rects, bool areKernels, CObstaclesSweep obstacles, CDistances& gaps)
{
    for (auto word = rects.begin(); word != rects.end(); ++word) {
        int narrowest = gaps.MaxDistance();
        for (auto other = word + 1; other != rects.end() && 2 * other->Top <= word->Top + word->Bottom; ++other) {
            const int gap = Gap(word->Columns(), other->Columns());
            if (gap >= 1 && gap < narrowest && Overlap(word->Rows(), other->Rows()) > 0
                && (!areKernels || haveSimilarHeights(*word, *other, areKernels)) && !obstacles.Blocks(*word | *other))
                narrowest = gap;
        }
        gaps.Add(narrowest);
    }
}

} // namespace

// All that the estimates need of words or lines.
class CTextPropertiesCalculator::CSample {
public:
    const bool AreKernels;
    CByOrientation<CRows> Rects;

    template<class Fragment>
    CSample(std::span<const Fragment* const> fragments, bool useKernels) : AreKernels(useKernels)
    {
        for (const Fragment* fragment : fragments) {
            const CSRect rect = useKernels ? fragment->CalculateRoughKernelRect() : fragment->Rect();
            Rects[fragment->Orientation()].push_back(turned(rect, fragment->Orientation()));
        }
        for (const TOrientation orientation : BothOrientations)
            SortByPosition(Rects[orientation], TSortEdge::Top);
    }

    int MedianHeight() const
    {
        std::vector<CWeightedValue<int>> heights;
        for (const TOrientation orientation : BothOrientations) {
            for (const CSRect& rect : Rects[orientation])
                heights.push_back({rect.Height(), rect.Width()});
        }
        return heights.empty() ? UnknownTextSize : GetWeightedMedian(heights);
    }
};

int CTextPropertiesCalculator::EstimateLineHeight(CWords words, bool useKernels) const
{
    return CSample(words, useKernels).MedianHeight();
}

int CTextPropertiesCalculator::EstimateLineHeightByLines(CLines lines, bool useKernels) const
{
    return CSample(lines, useKernels).MedianHeight();
}

int CTextPropertiesCalculator::EstimateInterlineDistance(CWords words, bool useKernels, int lineHeight) const
{
    return estimateInterlineDistance(CSample(words, useKernels), lineHeight);
}

int CTextPropertiesCalculator::EstimateInterlineDistanceByLines(CLines lines, bool useKernels, int lineHeight) const
{
    return estimateInterlineDistance(CSample(lines, useKernels), lineHeight);
}

int CTextPropertiesCalculator::EstimateWordSpacing(
    CWords words, bool useKernels, CObstacles obstacles, int lineHeight) const
{
    return estimateWordSpacing(CSample(words, useKernels), obstacles, lineHeight);
}

int CTextPropertiesCalculator::EstimateWordSpacingByLines(
    CLines lines, bool useKernels, CObstacles obstacles, int lineHeight) const
{
    return estimateWordSpacing(CSample(lines, useKernels), obstacles, lineHeight);
}

int CTextPropertiesCalculator::estimateInterlineDistance(const CSample& sample, int lineHeight) const
{
    const bool mayLinesNearlyTouch = isOnlyXInfo || script == TTextGraphicsType::Arabic;
    CDistances distances(scaleLineHeight(lineHeight, {1, mayLinesNearlyTouch ? 20 : 4}),
        scaleLineHeight(lineHeight, MaxInterlineDistance));
    for (const TOrientation orientation : BothOrientations)
        measureInterlineDistances(sample.Rects[orientation], {sample.AreKernels, isOnlyXInfo}, distances);

    if (31 * distances.Count() < 100 * distances.TooCloseCount())
        return UnknownTextSize;
    return distances.FindSupportedQuartile({1, 4}, {1, isOnlyXInfo ? 3 : 4});
}

int CTextPropertiesCalculator::estimateWordSpacing(const CSample& sample, CObstacles obstacles, int lineHeight) const
{
    // A kernel is about half as high as its line; Arabic has gaps inside its words.
    const bool needsWideGap = sample.AreKernels || script == TTextGraphicsType::Arabic;
    CDistances gaps(
        scaleLineHeight(lineHeight, {1, needsWideGap ? 2 : 4}), scaleLineHeight(lineHeight, sample.AreKernels ? 2 : 4));
    for (const TOrientation orientation : BothOrientations)
        measureWordGaps(sample.Rects[orientation], sample.AreKernels, {obstacles, orientation}, gaps);

    // Many narrow gaps mean that the fragments are not whole words.
    if (gaps.Count() < (sample.AreKernels ? 1 : 5) * gaps.TooCloseCount())
        return UnknownTextSize;
    return gaps.FindSupportedQuartile({1, isOnlyXInfo ? 3 : 4}, {1, isOnlyXInfo ? 3 : 2});
}

} // namespace Pagora
