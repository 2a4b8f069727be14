// Gathers handwriting candidates into handwritten lines, and independent-object points into signature clusters, in
// the MultiClassObjects grid of the detector.
#include "ObjectsExtraction/Src/Neural/PixelLinkTools.h"
#include "ObjectsExtraction/Src/Neural/TextDetector.h"
#include "Toolset/Merging/BestFoundBuilder.h"
#include "Toolset/Merging/MapMergeableObjectsContainer.h"
#include "Toolset/Statistics/OrderStatistics.h"
#include "Zintrax/Geometry/FloatLine.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <unordered_map>

namespace Pagora {

namespace {

using THead = TObjectDetectionHeadType;
using Zintrax::Geometry::CFloatLine;

// Handwritten pieces this close join into a line, when the line through them runs along their text.
constexpr int HandwritingNeighbourhoodPoints = 40;
constexpr int HandwritingNeighbourhoodFactor = 100;
// Lower than the framework's bar, so that strongly overlapping pieces of a line still join.
constexpr CQuality MinHandwrittenLineMergeQuality{460};
// The angle between the line through two pieces and their text direction at which the merge quality vanishes.
constexpr double MaxDirectionAngleDegrees = 15;
// Of the smaller rotated rectangle, for two lines to overlap strongly.
constexpr int StrongOverlapTenths = 8;
// Signature pieces this close sideways and up or down join, however large the signature grows.
constexpr int SignatureHorizontalReachPoints = 40;
constexpr int SignatureVerticalReachPoints = 10;
// Weights of handwriting in the centroids never vanish.
constexpr double MinCentroidWeight = 1e-6;

// That many points in pixels of the grid, at least one.
int getReach(const CObjectDetectionHeadsResults& heads, int points)
{
    // Integer division rounds down: at resolution 100, 40 points give 4000 / 72 = 55 cells and 10
    // points give 13. At a very low resolution the quotient can drop to 0, which the lower bound
    // of 1 replaces so that pieces still have some reach.
    const int resolution = heads.Get(THead::MultiClassObjects).Resolution.RoundAwayFromZero();
    return std::max(1, points * resolution / 72);
}

// Starts from a fresh region and unites into that, so the candidates themselves stay unchanged. No
// indices give an empty region.
Korv::CPtr<Image::IRegion> uniteRegions(
    std::span<const Korv::CPtr<Image::IRegion>> candidates, std::span<const int> indices)
{
    Korv::CPtr<Image::IRegion> united = CreateRegion();
    for (const int index : indices)
        united->Unite(*candidates[index]);
    return united;
}

// The rectangle follows the slant of the text. An upright one round a slanted line would also take
// in much of the space above and below it and overstate overlaps.
Korv::CPtr<Image::IRegion> createRotatedRectRegion(const Image::IRegion& region)
{
    return CreateRegionFromQuadrangle(region.GetRotatedBoundingRect().Corners);
}

} // namespace

// A line under construction. It keeps the indices of its pieces instead of a united region,
// because the merge quality is worked out from single pieces and cached by index; the shapes are
// united only for the overlap test and for the final result.
class CTextDetector::CHandwrittenLine : public CRectangularObject {
public:
    // Indices into the handwriting candidates.
    const std::vector<int> Indices;

    CHandwrittenLine(std::vector<int> indices, const CSRect& rect) :
        CRectangularObject(rect), Indices(std::move(indices))
    {
        // findClosestCandidates starts from the front index of each line, so a line without pieces
        // must not exist.
        Korv::Assert(!Indices.empty() && !rect.IsEmpty());
    }
};

// A signature under construction. Unlike a handwritten line it carries its united region, since no
// later step asks which pieces it came from.
class CTextDetector::CSignatureCluster : public CRectangularObject {
public:
    const Korv::CPtr<Image::IRegion> Region;

    // The base class is initialised before the member, so the bounding rectangle is read while the
    // parameter still holds the region; only then is it moved.
    explicit CSignatureCluster(Korv::CPtr<Image::IRegion> region) :
        CRectangularObject(CSRect(Korv::NotNull(region).GetBoundingRect())), Region(std::move(region))
    {
        Korv::Assert(!Region->IsEmpty());
    }
};

class CTextDetector::CMergedHandwrittenLineCreator : public IMergedObjectCreator<CHandwrittenLine> {
public:
    // Each candidate starts in a line of its own, so the two index lists share nothing and can
    // simply be joined: {0, 3} and {5} give {0, 3, 5}. Both source lines are left as they were.
    Korv::CPtr<CHandwrittenLine> CreateMergedObject(
        const CHandwrittenLine& first, const CHandwrittenLine& second) override
    {
        std::vector<int> indices = first.Indices;
        indices.insert(indices.end(), second.Indices.begin(), second.Indices.end());
        return Korv::MakeObject<CHandwrittenLine>(std::move(indices), first.Rect() | second.Rect());
    }
};

class CTextDetector::CMergedSignatureClusterCreator : public IMergedObjectCreator<CSignatureCluster> {
public:
    // The rectangle is not passed on here; the constructor of the cluster takes it from the united
    // region.
    Korv::CPtr<CSignatureCluster> CreateMergedObject(
        const CSignatureCluster& first, const CSignatureCluster& second) override
    {
        return Korv::MakeObject<CSignatureCluster>(UniteRegions(*first.Region, *second.Region));
    }
};

// Closeness alone decides.
class CTextDetector::CSignatureClusterMergeQualityCalculator : public IMergeQualityCalculator<CSignatureCluster> {
public:
    // The margins given to the container in buildSignatureClusters are the only filter: any pair
    // that it offers as neighbours gets the best quality.
    CQuality CalculateQuality(const CSignatureCluster&, const CSignatureCluster&, CQuality) override
    {
        return BestQuality;
    }
};

// Two lines join where their closest pieces lie in one text line of the TextLines head, and the line through those
// pieces runs along the text direction of both.
class CTextDetector::CHandwrittenLineMergeQualityCalculator : public IMergeQualityCalculator<CHandwrittenLine> {
public:
    // Keeps references only, so all three arguments must outlive the calculator. The candidates
    // must also keep their order and shape meanwhile, because the caches below are keyed by
    // candidate index and never refreshed.
    CHandwrittenLineMergeQualityCalculator(
        const CRegions& candidates, const CObjectDetectionHeadsResults& heads, const CRegions& groups) :
        candidates(candidates),
        heads(heads), groups(groups)
    {}

    CQuality CalculateQuality(
        const CHandwrittenLine& first, const CHandwrittenLine& second, CQuality minQuality) override
    {
        // The closest pieces stand for the whole lines, so a long line that bends slowly is judged
        // by its end next to the other line and not by its overall direction.
        const auto [i, j] = findClosestCandidates(first, second);
        const int group = getGroup(i);
        // The test for -1 is needed besides the comparison: two pieces that lie in no text line
        // would otherwise count as being in the same one.
        if (group != getGroup(j) || group == -1)
            return WorstQuality;
        const CQuality quality = calculateDirectionQuality(i, j);
        // Returning here spares the overlap test, which has to unite the pieces of both lines.
        if (quality >= minQuality)
            return quality;
        // Strong overlap lifts a poor direction just to the bar that was passed in, never above
        // it, so such a pair does not get ahead of pairs whose direction fits better.
        return overlapStrongly(first, second) ? minQuality : quality;
    }

private:
    using CDirection = std::pair<double, double>;

    const CRegions& candidates;
    const CObjectDetectionHeadsResults& heads;
    const CRegions& groups;
    // Must stay declared after heads: members are initialised in order of declaration, and this
    // initialiser reads that reference.
    const CGridMapping toProperties{
        *heads.Get(THead::MultiClassObjects).Converter, heads.Get(THead::ObjectProperties).Converter.Get()};
    // By candidate index, each filled on first use.
    std::unordered_map<int, CDirection> directions;
    std::unordered_map<int, CFPoint> centroids;
    std::unordered_map<int, int> candidateGroups;

    // Compares all pairs by the distance of their centroids, not of their edges. The first of
    // equally close pairs is kept. Every call walks the full product of the two lists, which the
    // centroid cache makes bearable as lines grow.
    std::pair<int, int> findClosestCandidates(const CHandwrittenLine& first, const CHandwrittenLine& second)
    {
        double best = std::numeric_limits<double>::max();
        std::pair<int, int> closest{first.Indices.front(), second.Indices.front()};
        for (const int i : first.Indices) {
            for (const int j : second.Indices) {
                const double distance = GetSquaredDistance(getCentroid(i), getCentroid(j));
                if (distance < best) {
                    best = distance;
                    closest = {i, j};
                }
            }
        }
        Korv::Assert(0 <= closest.first && closest.first < std::ssize(candidates));
        Korv::Assert(0 <= closest.second && closest.second < std::ssize(candidates));
        return closest;
    }

    const Image::IRegion& getCandidate(int index) const
    {
        Korv::Assert(0 <= index && index < std::ssize(candidates));
        return Korv::NotNull(candidates[index]);
    }

    // The text line that shares most with the candidate, the first of equals; -1 for none.
    int getGroup(int index)
    {
        // A result of -1 is cached too, so a piece without a text line is not searched for again.
        if (const auto known = candidateGroups.find(index); known != candidateGroups.end())
            return known->second;
        const Image::IRegion& candidate = getCandidate(index);
        int best = -1;
        int64_t bestArea = 0;
        for (int group = 0; group < std::ssize(groups); ++group) {
            if (!groups[group]->Intersects(candidate))
                continue;
            // The strict comparison, starting from 0, keeps the first of equals: shared areas of
            // 30, 50 and 50 choose the second group.
            if (const int64_t area = groups[group]->GetAreaInside(candidate); area > bestArea) {
                bestArea = area;
                best = group;
            }
        }
        return candidateGroups[index] = best;
    }

    // Weighted by the square of the handwriting score, so that the surest pixels decide.
    CFPoint getCentroid(int index)
    {
        if (const auto known = centroids.find(index); known != centroids.end())
            return known->second;
        const Image::IRegion& candidate = getCandidate(index);
        Korv::Assert(!candidate.IsEmpty());
        const CHeadOutput& classes = heads.Get(THead::MultiClassObjects);
        double sumX = 0;
        double sumY = 0;
        double sumWeights = 0;
        for (const Korv::CPoint pixel : GetRegionPixels(candidate)) {
            // The floor keeps the sum of weights above zero. Where all scores are 0, each pixel
            // gets the same tiny weight and the centroid becomes the plain mean of the pixels.
            const double weight =
                std::max<double>(getValue(classes, MultiClassChannel::Handwriting, pixel), MinCentroidWeight);
            // Scores of 0.9 and 0.3 weigh 0.81 and 0.09, that is nine to one. With the first pixel
            // at X = 10 and the second at X = 20, the centroid lies at (8.1 + 1.8) / 0.9 = 11.
            const double squared = weight * weight;
            sumX += pixel.X * squared;
            sumY += pixel.Y * squared;
            sumWeights += squared;
        }
        Korv::Assert(sumWeights != 0);
        return centroids[index] = {sumX / sumWeights, sumY / sumWeights};
    }

    // Of the text, by the ObjectProperties head; horizontal where the head says nothing.
    CDirection getDirection(int index)
    {
        if (const auto known = directions.find(index); known != directions.end())
            return known->second;
        const Image::IRegion& candidate = getCandidate(index);
        const CHeadOutput& classes = heads.Get(THead::MultiClassObjects);
        const CHeadOutput& properties = heads.Get(THead::ObjectProperties);
        std::vector<CWeightedValue<float>> alongX;
        std::vector<CWeightedValue<float>> alongY;
        for (const Korv::CPoint pixel : GetRegionPixels(candidate)) {
            const float score = getValue(classes, MultiClassChannel::Handwriting, pixel);
            // The two heads have grids of their own. The score is read at the pixel of the
            // candidate, the direction at the mapped one, which can fall outside the properties
            // grid and is then left out.
            const Korv::CPoint mapped = toProperties.Map(pixel);
            if (!properties.IsInsideRegion(mapped.Y, mapped.X))
                continue;
            const float weight = getScoreWeight(score);
            // Without the absolute value, pixels that point to opposite ends of the same text
            // would pull the median towards zero.
            alongX.push_back({std::abs(getValue(properties, PropertiesChannel::DirectionX, mapped)), weight});
            alongY.push_back({std::abs(getValue(properties, PropertiesChannel::DirectionY, mapped)), weight});
        }
        Korv::Assert(alongX.size() == alongY.size());
        CDirection direction{1, 0};
        // The medians are taken for each axis apart, so the pair need not have length 1;
        // getAngleQuality divides the lengths out. Both can also be 0, which
        // calculateDirectionQuality catches.
        if (!alongX.empty())
            direction = {GetWeightedMedian(alongX), GetWeightedMedian(alongY)};
        return directions[index] = direction;
    }

    static CQuality getAngleQuality(const CFloatLine& line, const CFloatLine& other)
    {
        // Dividing by both lengths makes the scale of the lines irrelevant. The clamp matters
        // because rounding can push the quotient just past 1 or -1, where acos gives no number.
        const double cosine = std::clamp((line.A() * other.A() + line.B() * other.B())
                / (std::hypot(line.A(), line.B()) * std::hypot(other.A(), other.B())),
            -1.0, 1.0);
        double angle = 0;
        // A cosine that equals 1 up to rounding leaves the angle at exactly 0 and so gets the best
        // quality.
        if (std::abs(cosine - 1) > std::numeric_limits<double>::epsilon() * std::max(std::abs(cosine), 1.0)) {
            angle = std::acos(cosine) * 180 / std::numbers::pi;
            // Lines have no sense of direction, so 170 degrees count as 10.
            angle = std::min(angle, 180 - angle);
        }
        if (angle <= 0)
            return BestQuality;
        if (angle >= MaxDirectionAngleDegrees)
            return WorstQuality;
        // Falls evenly from 0 to 15 degrees: 5 degrees give 10 / 15 * 1024, cut to 682, and 9
        // degrees give 409. The bar of 460 is thus met up to a little over 8 degrees.
        return CQuality(static_cast<int>((MaxDirectionAngleDegrees - angle) / MaxDirectionAngleDegrees * 1024));
    }

    // A ring round a dot has the dot's centroid, and a head may give no direction: such a pair gets no line to
    // compare, and so no quality.
    CQuality calculateDirectionQuality(int i, int j)
    {
        const CFPoint first = getCentroid(i);
        const CFPoint second = getCentroid(j);
        const auto [firstX, firstY] = getDirection(i);
        const auto [secondX, secondY] = getDirection(j);
        // The end points serve only the check below: a direction of (0, 0) makes the end fall on
        // the centroid, and no line is defined by a single point.
        const CFPoint firstEnd = first + CFPoint{firstX, firstY};
        const CFPoint secondEnd = second + CFPoint{secondX, secondY};
        if (!CFloatLine::IsDefined(first, second) || !CFloatLine::IsDefined(first, firstEnd)
            || !CFloatLine::IsDefined(second, secondEnd))
            return WorstQuality;
        const CFloatLine between(first, second);
        // The worse of the two counts, so both texts must run along the connecting line. Angles of
        // 3 and 12 degrees give 819 and 204, hence 204.
        return std::min(getAngleQuality(between, CFloatLine::CreateByPointAndVector(first, {firstX, firstY})),
            getAngleQuality(between, CFloatLine::CreateByPointAndVector(second, {secondX, secondY})));
    }

    bool overlapStrongly(const CHandwrittenLine& first, const CHandwrittenLine& second) const
    {
        // The shapes below are built anew on each call, so pairs with separate rectangles leave
        // before that work.
        if (!first.Rect().Intersects(second.Rect()))
            return false;
        const Korv::CPtr<Image::IRegion> firstShape = createRotatedRectRegion(*uniteRegions(candidates, first.Indices));
        const Korv::CPtr<Image::IRegion> secondShape =
            createRotatedRectRegion(*uniteRegions(candidates, second.Indices));
        const auto common = static_cast<int32_t>(firstShape->GetAreaInside(*secondShape));
        // Multiplied out to stay in integers. It is enough that one test holds, and the smaller
        // shape meets its own first: with an area of 100, a common area of 81 passes (810 > 800)
        // and 80 does not.
        return common * 10 > static_cast<int32_t>(secondShape->GetArea()) * StrongOverlapTenths
            || common * 10 > static_cast<int32_t>(firstShape->GetArea()) * StrongOverlapTenths;
    }
};

// Splits the points into groups connected by sides or corners, using a flood fill with its own
// stack instead of recursion. Each group becomes one region, in the order in which its first point
// appears in the input. Points at (3, 3) and (4, 4) join; (3, 3) and (5, 3) stay apart unless a
// marked cell links them.
CTextDetector::CRegions CTextDetector::buildSignatureCandidates(std::span<const Korv::CPoint> points) const
{
    const Korv::CSize gridSize = gridConverter().GetTargetSize();
    const Korv::CRect gridRect(gridSize);
    CRowBitSets marked(gridSize.Height);
    for (const Korv::CPoint point : points)
        marked.Set(point);
    CRowBitSets visited(gridSize.Height);

    CRegions candidates;
    std::vector<Korv::CPoint> stack;
    for (const Korv::CPoint start : points) {
        // Skips points that an earlier fill has reached, and repeated points as well.
        if (visited.Has(start))
            continue;
        std::vector<Korv::CPoint> component;
        stack.assign(1, start);
        // Cells are marked when pushed, not when popped; otherwise a cell with several marked
        // neighbours could be stacked, and collected, more than once.
        visited.Set(start);
        while (!stack.empty()) {
            const Korv::CPoint point = stack.back();
            stack.pop_back();
            component.push_back(point);
            for (const Korv::CPoint neighbour : GetEightNeighbours(point)) {
                // The bounds test has to come first: at the border a neighbour may have row -1 or
                // a row past the last bit set.
                if (gridRect.Contains(neighbour) && marked.Has(neighbour) && !visited.Has(neighbour)) {
                    visited.Set(neighbour);
                    stack.push_back(neighbour);
                }
            }
        }
        candidates.push_back(CreateRegionFromPoints(component));
    }
    return candidates;
}

void CTextDetector::scaleTextLineComponents(CRegions& components) const
{
    // getGroup intersects text lines with candidates directly, so both must lie in the same grid.
    // The fixed factor of 2 is right only for this ratio of resolutions.
    Korv::Assert(head(THead::MultiClassObjects).Resolution == head(THead::TextLines).Resolution * 2);
    // The regions are changed in place, so a second call on the same components would enlarge them
    // by 4 in all.
    for (const Korv::CPtr<Image::IRegion>& component : components)
        component->Scale(2, 2);
}

// Every candidate starts as a line of one piece, neighbouring lines are merged while their quality
// reaches the bar, and the pieces of each resulting line are united at the end. The candidates
// must not be empty, as the constructor of the line asserts, and the groups must already be scaled
// to their grid.
CTextDetector::CRegions CTextDetector::buildHandwrittenLines(const CRegions& candidates, const CRegions& groups) const
{
    const int reach = getReach(*heads, HandwritingNeighbourhoodPoints);
    const CNeighbourhoodMargin margin{HandwritingNeighbourhoodFactor, 0, reach};
    CMergedHandwrittenLineCreator creator;
    CMapMergeableObjectsContainer<CHandwrittenLine> container(creator, CMergeableNeighbourhoodParams(margin, margin));
    for (int index = 0; index < std::ssize(candidates); ++index) {
        container.AddObject(
            Korv::MakeObject<CHandwrittenLine>(std::vector<int>{index}, CSRect(candidates[index]->GetBoundingRect())));
    }
    // Comes after the loop, when all pieces are in the container and can be found as neighbours of
    // one another.
    container.FindAllNeighbours();

    // Made afresh for each call, since its caches are valid for this list of candidates only.
    CHandwrittenLineMergeQualityCalculator calculator(candidates, *heads, groups);
    CBestFoundBuilder<CHandwrittenLine>(calculator, MinHandwrittenLineMergeQuality).Build(container);

    CRegions lines;
    for (const Korv::CPtr<CHandwrittenLine>& line : container.GetObjects())
        lines.push_back(uniteRegions(candidates, line->Indices));
    return lines;
}

// Replaces the candidates by the clusters built from them. The reach is wider sideways than up or
// down, as a signature runs along its line: at resolution 144 it is 80 cells against 20.
void CTextDetector::buildSignatureClusters(CRegions& candidates) const
{
    const int sideways = getReach(*heads, SignatureHorizontalReachPoints);
    const int upOrDown = getReach(*heads, SignatureVerticalReachPoints);
    CMergedSignatureClusterCreator creator;
    CMapMergeableObjectsContainer<CSignatureCluster> container(
        creator, CMergeableNeighbourhoodParams({1, sideways, sideways}, {1, upOrDown, upOrDown}));
    // The cluster shares the region of the candidate; a merge makes a new region and leaves this
    // one alone.
    for (const Korv::CPtr<Image::IRegion>& candidate : candidates)
        container.AddObject(Korv::MakeObject<CSignatureCluster>(candidate));
    container.FindAllNeighbours();

    CSignatureClusterMergeQualityCalculator calculator;
    CBestFoundBuilder<CSignatureCluster>(calculator).Build(container);

    // The clusters hold counted references to their regions, so emptying the list does not destroy
    // what is put back into it.
    candidates.clear();
    for (const Korv::CPtr<CSignatureCluster>& cluster : container.GetObjects())
        candidates.push_back(cluster->Region);
}

} // namespace Pagora
