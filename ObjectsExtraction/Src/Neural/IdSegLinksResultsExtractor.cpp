#include "ObjectsExtraction/Src/Neural/IdSegLinksResultsExtractor.h"

#include "Toolset/Images/Regions.h"

#include <cmath>
#include <map>
#include <numeric>
#include <optional>
#include <set>
#include <tuple>

namespace Pagora {

namespace {

using Korv::CRect;
using Korv::rational;
using CSegment = CSegLinksNetModel::CSegment;

// A segment this sure starts a line; one this sure may join one, over links this strong.
constexpr CQuality SeedScore{542};
constexpr CQuality NeighbourScore{512};
constexpr CQuality LinkQuality{512};
// A segment, and a line by the mean of its segments, is vertical or inverted from these on.
constexpr CQuality VerticalQuality{716};
constexpr CQuality InvertedQuality{614};
// Lines from this quality on are never dropped for a conflict, and a conflict needs a difference of more than the gap.
constexpr CQuality ConflictCeiling{696};
constexpr int ConflictQualityGap = 50;
// Of a line's quality, for a crossing line to count against it.
constexpr rational CrossingQualityRatio(921, 1024);
// The offsets of a box, in anchor sides, are kept within this.
constexpr float MaxBoxOffset = 10;
// Two segments lie on one line when they share this much across ...
constexpr rational MinAcrossOverlap(6, 10);
// ... or, when they share less than this, ...
constexpr rational SureAcrossOverlap(7, 10);
// ... their centres lie at most this far apart across, in units of the thinner one.
constexpr rational MaxCentreShift(2, 10);
// Two segments that share this much along are one place of the line, with no order between them.
constexpr rational SamePlaceOverlap(8, 10);
// A line is a window of three thicknesses that moves on by two.
constexpr int WindowThicknesses = 3;
constexpr int WindowStepThicknesses = 2;
// Windows whose edges all stay this close to their means, in thicknesses, make a straight line of one rectangle.
constexpr rational StraightnessTolerance(1, 10);
// Where two lines of one orientation share a band between these shares of their thickness, they contradict.
constexpr rational MinContradictingShare(3, 10);
constexpr rational MaxContradictingShare(8, 10);
// A crossing counts when it is thicker than this share of the crossing line, and the crossings of two or three lines
// when they cover more than this share of the line.
constexpr rational CrossingShare(8, 10);
constexpr int MinCrossingCount = 2;
constexpr int SureCrossingCount = 4;
constexpr int CoveredTenths = 4;
// A line crosses a narrower one of the other orientation harmlessly when it spans this much of the other's width.
constexpr rational SpanningShare(8, 10);
// Lines of this many segments keep their score whole; a single segment keeps 716/1024 of it.
constexpr int FullLengthSegmentCount = 4;
constexpr int ShortLineFactor = 716;

enum class TSegmentsRelation { Unrelated, SamePlace, FirstBeforeSecond, SecondBeforeFirst };

bool isVertical(const CSegment& segment)
{
    return segment.VerticalQuality >= VerticalQuality;
}

// Along the line is x in the result.
CRect toLineFrame(const CRect& rect, bool vertical)
{
    return vertical ? CRect(rect.Top, rect.Left, rect.Bottom, rect.Right) : rect;
}

int halve(int value)
{
    return value / 2;
}

// The box that a segment stands for, from its square anchor.
CRect decodeSegmentRect(const CRect& anchor, bool vertical, float dx, float dy, float dw, float dh)
{
    Korv::Assert(anchor.Width() == anchor.Height());
    dx = std::clamp(dx, -MaxBoxOffset, MaxBoxOffset);
    dy = std::clamp(dy, -MaxBoxOffset, MaxBoxOffset);
    dw = std::clamp(dw, -MaxBoxOffset, MaxBoxOffset);
    dh = std::clamp(dh, -MaxBoxOffset, MaxBoxOffset);
    if (vertical) {
        std::swap(dx, dy);
        std::swap(dw, dh);
    }
    const auto side = static_cast<float>(anchor.Width());
    const int centreX = static_cast<int>(static_cast<float>(halve(anchor.Left + anchor.Right)) + side * dx);
    const int centreY = static_cast<int>(static_cast<float>(halve(anchor.Top + anchor.Bottom)) + side * dy);
    const int width = static_cast<int>(std::ceil(side * std::exp(dw)));
    const int height = static_cast<int>(std::ceil(side * std::exp(dh)));
    return CRect({centreX - halve(width), centreY - halve(height)}, {width, height});
}

struct CLineShape {
    Korv::CPtr<Image::IRegion> Region;
    int Thickness;
};

// The rectangles are in the line's frame. Each window covers the rectangles whose centres lie in it.
std::vector<CRect> buildLineWindows(std::vector<CRect>& rects, int thickness)
{
    std::ranges::stable_sort(rects, {}, [](const CRect& rect) { return halve(rect.Left + rect.Right); });
    const int start = rects.front().Left;
    const int end = rects.back().Right;
    std::vector<int> centres;
    std::vector<int64_t> loSums{0};
    std::vector<int64_t> hiSums{0};
    for (const CRect& rect : rects) {
        centres.push_back(halve(rect.Left + rect.Right));
        loSums.push_back(loSums.back() + rect.Top);
        hiSums.push_back(hiSums.back() + rect.Bottom);
    }
    // The number of rectangles whose centres lie at or before the value.
    const auto countUpTo = [&](int value) {
        return static_cast<int>(std::ranges::upper_bound(centres, value) - centres.begin());
    };
    // The mean of the sums over the rectangles after `prev` up to `last`.
    const auto mean = [](const std::vector<int64_t>& sums, int prev, int last) {
        return rational(sums[last + 1] - sums[prev + 1], last - prev).RoundAwayFromZero();
    };

    std::vector<CRect> windows;
    int pos = std::min(start + WindowThicknesses * thickness, end);
    int windowStart = start;
    int prev = -1;
    int last = countUpTo(pos) - 1;
    for (;;) {
        const int p = pos;
        const int clippedEnd = std::min(p, end);
        if (last - prev <= 0) {
            if (p >= end) {
                Korv::Assert(!windows.empty());
                windows.push_back({windowStart, windows.back().Top, clippedEnd, windows.back().Bottom});
                break;
            }
            pos = clippedEnd + WindowStepThicknesses * thickness;
            last = countUpTo(pos) - 1;
            continue;
        }
        windows.push_back({windowStart, mean(loSums, prev, last), clippedEnd, mean(hiSums, prev, last)});
        pos = clippedEnd + WindowStepThicknesses * thickness;
        windowStart = pos - WindowThicknesses * thickness;
        prev = countUpTo(windowStart) - 1;
        last = countUpTo(pos) - 1;
        if (p >= end)
            break;
    }
    Korv::Assert(windows.front().Left == start && windows.back().Right == end);
    return windows;
}

// Whether every value stays within the tolerance of the values' mean, with the bounds rounded inward.
bool isStraight(const std::vector<int>& values, const rational& tolerance)
{
    const rational mean(std::accumulate(values.begin(), values.end(), int64_t{0}), std::ssize(values));
    const int low = (mean - tolerance).Ceil();
    const int high = (mean + tolerance).Floor();
    return std::ranges::all_of(values, [&](int value) { return low <= value && value <= high; });
}

CLineShape buildLineRegion(std::vector<CRect> rects, int pieceCount, bool vertical)
{
    Korv::Assert(!rects.empty() && std::ssize(rects) == pieceCount);
    for (CRect& rect : rects)
        rect = toLineFrame(rect, vertical);
    const int64_t thicknessSum = std::accumulate(
        rects.begin(), rects.end(), int64_t{0}, [](int64_t sum, const CRect& rect) { return sum + rect.Height(); });
    const int thickness = rational(thicknessSum, std::ssize(rects)).RoundAwayFromZero();
    Korv::Assert(thickness > 0);

    std::vector<CRect> windows = buildLineWindows(rects, thickness);
    std::vector<int> tops;
    std::vector<int> bottoms;
    for (const CRect& window : windows) {
        tops.push_back(window.Top);
        bottoms.push_back(window.Bottom);
    }
    const rational tolerance = StraightnessTolerance * thickness;
    if (isStraight(tops, tolerance) && isStraight(bottoms, tolerance))
        windows = {{windows.front().Left, std::ranges::min(tops), windows.back().Right, std::ranges::max(bottoms)}};

    Korv::CPtr<Image::IRegion> region = CreateRegionFromRects(windows);
    if (vertical)
        region->Transpose();
    return {std::move(region), thickness};
}

CQuality calculateLineQuality(std::span<const CQualityPerPiece> scores)
{
    const CQuality score = CombineQualities(scores);
    const auto count = static_cast<int>(scores.size());
    int lengthQuality = WorstQuality.Value();
    if (count >= FullLengthSegmentCount)
        lengthQuality = BestQuality.Value();
    else if (count > 1)
        lengthQuality = (count - 1) * BestQuality.Value() / (FullLengthSegmentCount - 1);
    const int factor = lengthQuality - lengthQuality * ShortLineFactor / BestQuality.Value() + ShortLineFactor;
    return CQuality(factor * score.Value() / BestQuality.Value());
}

struct CSegLinksLine {
    // On the page.
    Korv::CPtr<Image::IRegion> Region;
    // The mean extent of its segments across the line.
    int Thickness = -1;
    CQuality Quality;
    bool IsVertical = false;
    bool IsInverted = false;

    CRect BoundingRect() const { return Region->GetBoundingRect(); }
    int Length() const { return toLineFrame(BoundingRect(), IsVertical).Width(); }
};

// The mean thickness of the band that the two share, measured along the given line.
int getBandThickness(int64_t area, const CRect& band, const CSegLinksLine& along)
{
    return rational(area, toLineFrame(band, along.IsVertical).Width()).RoundAwayFromZero();
}

// Whether two lines can both be text: they meet little, or cross as a line crosses a narrower one.
bool areLinesCompatible(const CSegLinksLine& first, const CSegLinksLine& second)
{
    if (!first.BoundingRect().Intersects(second.BoundingRect()))
        return true;
    const Korv::CPtr<Image::IRegion> common = IntersectRegions(*first.Region, *second.Region);
    const int64_t area = common->GetArea();
    if (area == 0 || area * 10 < std::min(first.Region->GetArea(), second.Region->GetArea()))
        return true;
    const CRect band = common->GetBoundingRect();

    if (first.IsVertical == second.IsVertical) {
        const int shared = getBandThickness(area, band, first);
        return !(MinContradictingShare * std::min(first.Thickness, second.Thickness) < shared
            && shared < MaxContradictingShare * std::max(first.Thickness, second.Thickness));
    }
    const CSegLinksLine& verticalLine = first.IsVertical ? first : second;
    const CSegLinksLine& horizontalLine = first.IsVertical ? second : first;
    if (2 * band.Height() < verticalLine.Length() && 2 * band.Width() < horizontalLine.Length())
        return true;
    const bool isFirstBig = first.Region->GetArea() >= second.Region->GetArea();
    const CSegLinksLine& big = isFirstBig ? first : second;
    const CSegLinksLine& small = isFirstBig ? second : first;
    const int bandExtent = big.IsVertical ? band.Width() : band.Height();
    const int smallExtent = big.IsVertical ? small.BoundingRect().Width() : small.BoundingRect().Height();
    return big.Thickness <= 2 * smallExtent && SpanningShare * smallExtent <= bandExtent;
}

void removeCrossedLines(const std::vector<CSegLinksLine>& lines, std::vector<bool>& marked)
{
    for (size_t index = 0; index < lines.size(); ++index) {
        if (marked[index])
            continue;
        const CSegLinksLine& line = lines[index];
        const CQuality minQuality((CrossingQualityRatio * line.Quality.Value()).Trunc());
        int count = 0;
        const Korv::CPtr<Image::IRegion> crossings = CreateRegion();
        for (size_t other = 0; other < lines.size(); ++other) {
            const CSegLinksLine& crossing = lines[other];
            if (other == index || marked[other] || crossing.Quality < minQuality || areLinesCompatible(line, crossing))
                continue;
            const Korv::CPtr<Image::IRegion> common = IntersectRegions(*line.Region, *crossing.Region);
            if (CrossingShare * crossing.Thickness
                < getBandThickness(common->GetArea(), common->GetBoundingRect(), crossing)) {
                ++count;
                crossings->Unite(*common);
            }
        }
        if (count >= SureCrossingCount
            || (count >= MinCrossingCount && crossings->GetArea() * 10 > line.Region->GetArea() * CoveredTenths))
            marked[index] = true;
    }
}

void removeConflictingWeakLines(const std::vector<CSegLinksLine>& lines, std::vector<bool>& marked)
{
    std::vector<size_t> order(lines.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::ranges::stable_sort(order, {}, [&](size_t index) { return lines[index].Quality; });
    for (size_t position = 0; position < order.size(); ++position) {
        const size_t index = order[position];
        if (marked[index])
            continue;
        const CSegLinksLine& line = lines[index];
        if (line.Quality >= ConflictCeiling)
            break;
        for (size_t later = position + 1; later < order.size(); ++later) {
            const CSegLinksLine& other = lines[order[later]];
            if (!marked[order[later]] && std::abs(other.Quality.Value() - line.Quality.Value()) > ConflictQualityGap
                && !areLinesCompatible(line, other)) {
                marked[index] = true;
                break;
            }
        }
    }
}

} // namespace

// Groups the linked segments of one result group into lines.
class CIdSegLinksResultsExtractor::CGroupExtractor {
public:
    CGroupExtractor(
        const CSegLinksNetModel::CResultGroup& layers, const Image::ICompoundCoordinatesConverter* converter) :
        layers(layers),
        converter(converter)
    {}

    void ExtractLines(const CRect& pageRect, std::vector<CSegLinksLine>& lines)
    {
        for (int z = static_cast<int>(layers.size()) - 1; z >= 0; --z) {
            for (int y = 0; y < std::ssize(layers[z]); ++y) {
                for (int x = 0; x < std::ssize(layers[z][y]); ++x) {
                    if (getSegment({x, y, z}).Score >= SeedScore && !visited.contains({x, y, z})) {
                        if (std::optional<CSegLinksLine> line = buildLine({x, y, z}, pageRect))
                            lines.push_back(std::move(*line));
                    }
                }
            }
        }
    }

private:
    struct CAddress {
        int X;
        int Y;
        int Z;

        friend auto operator<=>(const CAddress&, const CAddress&) = default;
    };

    const CSegLinksNetModel::CResultGroup& layers;
    const Image::ICompoundCoordinatesConverter* const converter;
    std::set<CAddress> visited;
    std::map<CAddress, CRect> rects;

    bool exists(const CAddress& address) const
    {
        if (address.Z < 0 || address.Z >= std::ssize(layers))
            return false;
        const CSegLinksNetModel::CLayer& layer = layers[address.Z];
        const int columns = layer.empty() ? 0 : static_cast<int>(layer.front().size());
        return CRect(0, 0, columns, static_cast<int>(layer.size())).Contains(Korv::CPoint{address.X, address.Y})
            && address.X < std::ssize(layer[address.Y]);
    }

    const CSegment& getSegment(const CAddress& address) const
    {
        Korv::Assert(exists(address));
        return layers[address.Z][address.Y][address.X];
    }

    const CRect& getSegmentRect(const CAddress& address)
    {
        if (const auto known = rects.find(address); known != rects.end())
            return known->second;
        const CSegment& segment = getSegment(address);
        CRect anchor = segment.Anchor;
        if (converter != nullptr && converter->GetStepCount() >= 1) {
            anchor = converter->ToSource(anchor);
            const int side = std::min(anchor.Width(), anchor.Height());
            anchor = CRect({anchor.Left, anchor.Top}, Korv::CSize{side, side});
        }
        return rects[address] =
                   decodeSegmentRect(anchor, isVertical(segment), segment.Dx, segment.Dy, segment.Dw, segment.Dh);
    }

    TSegmentsRelation getSegmentsRelation(const CAddress& first, const CAddress& second, bool vertical)
    {
        const CRect a = toLineFrame(getSegmentRect(first), vertical);
        const CRect b = toLineFrame(getSegmentRect(second), vertical);
        const int alongOverlap = std::max(0, std::min(a.Right, b.Right) - std::max(a.Left, b.Left));
        if (alongOverlap == 0)
            return TSegmentsRelation::Unrelated;
        const int acrossOverlap = std::max(0, std::min(a.Bottom, b.Bottom) - std::max(a.Top, b.Top));
        const rational acrossShare(acrossOverlap, (a | b).Height());
        if (acrossShare < SureAcrossOverlap) {
            const int shift = std::abs(halve(a.Top + a.Bottom) - halve(b.Top + b.Bottom));
            if (rational(shift, std::min(a.Height(), b.Height())) > MaxCentreShift || acrossShare < MinAcrossOverlap)
                return TSegmentsRelation::Unrelated;
        }
        if (rational(alongOverlap, std::min(a.Width(), b.Width())) >= SamePlaceOverlap)
            return TSegmentsRelation::SamePlace;
        if (a.Left >= b.Left) {
            Korv::Assert(a.Right >= b.Right);
            return TSegmentsRelation::SecondBeforeFirst;
        }
        Korv::Assert(a.Right <= b.Right);
        return TSegmentsRelation::FirstBeforeSecond;
    }

    bool areSegmentsLinked(const CAddress& first, const CAddress& second)
    {
        const CSegment& a = getSegment(first);
        const CSegment& b = getSegment(second);
        const bool vertical = isVertical(a);
        if (b.Score < NeighbourScore || vertical != isVertical(b))
            return false;
        const auto areOrdered = [&](const CSegment& former, const CSegment& latter) {
            using TLink = CSegLinksNetModel::TLink;
            const TLink forward = vertical ? TLink::Down : TLink::Right;
            const TLink backward = vertical ? TLink::Up : TLink::Left;
            return former.Links[forward] >= LinkQuality && latter.Links[backward] >= LinkQuality;
        };
        switch (getSegmentsRelation(first, second, vertical)) {
        case TSegmentsRelation::Unrelated:
            return false;
        case TSegmentsRelation::SamePlace:
            return true;
        case TSegmentsRelation::FirstBeforeSecond:
            return areOrdered(a, b);
        case TSegmentsRelation::SecondBeforeFirst:
            return areOrdered(b, a);
        }
        Korv::GenerateInternalError();
    }

    // Breadth first, over the neighbours in the layer, the four cells below and the one above. A segment that two
    // walked ones reach may be appended twice.
    void growSegmentGroup(std::vector<CAddress>& group)
    {
        for (size_t index = 0; index < group.size(); ++index) {
            const CAddress entry = group[index];
            if (visited.contains(entry))
                continue;
            visited.insert(entry);
            getSegment(entry);
            const auto offer = [&](const CAddress& other) {
                if (exists(other) && !visited.contains(other) && areSegmentsLinked(entry, other))
                    group.push_back(other);
            };
            for (const Korv::CPoint offset : CSegLinksNetModel::LinkOffsets)
                offer({entry.X + offset.X, entry.Y + offset.Y, entry.Z});
            if (entry.Z > 0) {
                const int x = 2 * entry.X;
                const int y = 2 * entry.Y;
                for (const Korv::CPoint cell : {Korv::CPoint{x, y}, {x + 1, y}, {x + 1, y + 1}, {x, y + 1}})
                    offer({cell.X, cell.Y, entry.Z - 1});
            }
            if (entry.Z + 1 < std::ssize(layers))
                offer({entry.X / 2, entry.Y / 2, entry.Z + 1});
        }
    }

    std::optional<CSegLinksLine> buildLine(const CAddress& seed, const CRect& pageRect)
    {
        std::vector<CAddress> group{seed};
        growSegmentGroup(group);

        std::vector<CRect> segmentRects;
        std::vector<CQualityPerPiece> scores;
        std::vector<CQualityPerPiece> verticalQualities;
        std::vector<CQualityPerPiece> invertedQualities;
        for (const CAddress& address : group) {
            const CSegment& segment = getSegment(address);
            segmentRects.push_back(getSegmentRect(address));
            const int weight = rational(100 * segment.Score.Value(), BestQuality.Value()).RoundAwayFromZero();
            scores.push_back({segment.Score, 1});
            verticalQualities.push_back({segment.VerticalQuality, weight});
            invertedQualities.push_back({segment.InvertedQuality, weight});
        }
        const bool vertical = CombineQualities(verticalQualities) >= VerticalQuality;
        CLineShape shape = buildLineRegion(std::move(segmentRects), static_cast<int>(scores.size()), vertical);
        shape.Region->Intersect(pageRect);
        if (shape.Region->IsEmpty())
            return std::nullopt;
        return CSegLinksLine{std::move(shape.Region), shape.Thickness, calculateLineQuality(scores), vertical,
            CombineQualities(invertedQualities) >= InvertedQuality};
    }
};

CIdSegLinksResultsExtractor::CIdSegLinksResultsExtractor(int resolution, const CSegLinksNetModel& model) :
    CDebugInfoLogger(resolution), model(&model)
{}

CIdSegLinksResultsExtractor::~CIdSegLinksResultsExtractor() = default;

void CIdSegLinksResultsExtractor::Extract(const Image::IImage* image,
    const Image::ICompoundCoordinatesConverter* converter, CWordFragmentsList& horizontal,
    CWordFragmentsList& vertical) const
{
    const Image::IImage& pageImage = Korv::NotNull(image);
    CRect pageRect(GetImageRect(pageImage));
    if (converter != nullptr && converter->GetStepCount() >= 1)
        pageRect = converter->ToSource(pageRect, Image::TRounding::Outward);

    std::vector<CSegLinksLine> lines;
    for (const CSegLinksNetModel::CResultGroup& group : model->Run(pageImage, Resolution()))
        CGroupExtractor(group, converter).ExtractLines(pageRect, lines);

    std::vector<bool> marked(lines.size());
    removeCrossedLines(lines, marked);
    removeConflictingWeakLines(lines, marked);
    for (size_t index = 0; index < lines.size(); ++index) {
        if (marked[index])
            continue;
        const CSegLinksLine& line = lines[index];
        const TOrientation orientation = line.IsVertical ? TOrientation::Vertical : TOrientation::Horizontal;
        auto node = CreateWordFragmentNodeFromRect(CSRect(line.BoundingRect()), orientation, line.IsInverted);
        node->Object().SetTextQuality(line.Quality);
        node->Object().SetRegion(line.Region);
        (line.IsVertical ? vertical : horizontal).AddLast(std::move(node));
    }
}

} // namespace Pagora
