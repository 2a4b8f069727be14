/*
 * Decides whether a rectangle holds a circular outline or disc by letting black pixels vote for
 * radii around a small block of possible centres. The constructor fixes the geometry and the pixel
 * count of each ring; Find then feeds in the strokes row by row. A ring that gathers half its
 * pixels is registered as a circle, and after all votes are in, the registered circles are checked
 * for sharp edges. An object serves one search, because votes and circles accumulate in it.
 */
#include "ObjectsExtraction/Src/Marks/PossibleCircles.h"

#include "Platform/Image/ImageLines.h"
#include "Toolset/Statistics/HistogramObject.h"

#include <cmath>
#include <optional>

namespace Pagora {
namespace {

struct CCircle {
    int X;
    int Y;
    int Radius;
};

// One voting search: every black pixel near the rectangle votes, for every possible centre, for the radius at its
// distance; a circle counts when most of its ring is black and the rings just outside and inside are much weaker.
class CPossibleCircles {
public:
    CPossibleCircles(const CSRect& rect);

    bool Find(const Image::IImage& image);

private:
    // In a squeezed rectangle under 16 pixels on either side this leaves no centres, and Find
    // answers false. At 16 there is one position on that axis.
    static constexpr int MinMaxRadius = 8;
    // How far inside the largest circle the strokes still vote.
    static constexpr int RingTolerance = 3;
    static constexpr Korv::rational WideRatio{8, 7};
    // A ring of an outline stands well above its neighbours on either side.
    static constexpr Korv::rational OuterDropRatio{2, 3};
    static constexpr Korv::rational StrongRingRatio{4, 5};
    static constexpr Korv::rational OutsideRingRatio{1, 7};
    static constexpr Korv::rational VoteRatio{1, 2};

    CSRect rect;
    Korv::rational scale = 1;
    // The squeezed rectangle, the centres considered, and the reach of the rings outward and for registration.
    CSRect scaled;
    CSRect centers;
    // Lies 3 pixels beyond `fit` on every side, so a registered radius r always has votes counted
    // for the rings r + 1 and r + 2 that hasSharpEdges reads.
    CSRect outer;
    CSRect fit;
    int maxRadius = 0;
    int innerRadius = 0;
    std::vector<int> ringPixels;
    // One histogram of radii per centre, row by row; empty until the centre gets its first vote.
    std::vector<std::optional<CHistogramObject>> votes;
    std::vector<CCircle> circles;

    static int distanceInside(int x, int y, const CSRect& bounds)
    {
        // The largest distance that can be walked from the point along both axes without leaving
        // the bounds, or 0 for a point outside.
        return std::max(std::min({x - bounds.Left, bounds.Right - x - 1, y - bounds.Top, bounds.Bottom - y - 1}), 0);
    }
    static int squareRoot(int64_t value) { return static_cast<int>(std::floor(std::sqrt(static_cast<double>(value)))); }

    void countRingPixels();
    void vote(int y, int from, int to);
    void voteForCenter(int cx, int cy, int y, int from, int to);
    void registerCircle(const CCircle& circle);
    int votesAt(int cx, int cy, int radius) const;
    Korv::rational ratio(int cx, int cy, int radius) const;
    bool hasSharpEdges(const CCircle& circle) const;
};

CPossibleCircles::CPossibleCircles(const CSRect& rect) : rect(rect)
{
    const int width = rect.Width();
    const int height = rect.Height();
    // A wide rectangle is squeezed horizontally to the proportions of a square, so that a flat
    // ellipse votes as a circle: 80 by 40 gets scale 1/2 and becomes 40 by 40. A tall one is left
    // as it is.
    if (Korv::rational(width) >= WideRatio * height)
        scale = Korv::rational(height, width);
    scaled = {rect.Left, rect.Top, rect.Left + (scale * width).Floor(), rect.Bottom};
    // For a squeezed 40 by 40 rectangle at the origin the radius is 18, rings vote from 15 up, and
    // the centres are the 5 by 5 block from 18 to 22.
    maxRadius = std::max(MinMaxRadius, std::min(scaled.Width(), scaled.Height()) / 2 - 2);
    innerRadius = std::max(maxRadius - RingTolerance, 1);
    centers = {
        scaled.Left + maxRadius, scaled.Top + maxRadius, scaled.Right - maxRadius + 1, scaled.Bottom - maxRadius + 1};
    outer = scaled.Inflated(RingTolerance + 1, RingTolerance + 1);
    fit = scaled.Inflated(1, 1);
    countRingPixels();
}

void CPossibleCircles::countRingPixels()
{
    // The pixels whose distance from a centre lies in [r, r + 1): those of one quadrant, axes included, four times,
    // less the four on the axes that two quadrants share.
    const int count = std::min((outer.Width() + 1) / 2, (outer.Height() + 1) / 2);
    // Covers every radius that can get a vote: an outer width of 48 gives rings 0 to 23, and no
    // centre is more than 23 inside it.
    for (int r = 0; r < count; ++r) {
        int quadrant = 0;
        for (int i = 0; i <= r; ++i) {
            for (int k = 0; i * i + k * k < (r + 1) * (r + 1); ++k)
                quadrant += i * i + k * k >= r * r;
        }
        // Ring 1 has 3 pixels in the quadrant and 4 * 3 - 4 = 8 in all, the neighbours of the
        // centre. Ring 0 comes out as 0, so it must not be used as a divisor.
        ringPixels.push_back(4 * quadrant - 4);
    }
}

bool CPossibleCircles::Find(const Image::IImage& image)
{
    if (centers.IsEmpty())
        return false;
    votes.resize(centers.Area());
    const Image::CRleImageReader reader(image);
    for (int y = rect.Top; y < rect.Bottom; ++y) {
        // Strokes inside the inner disc of every centre are no outline.
        const int dy = std::max({y - centers.Bottom + 1, centers.Top - y, 0});
        const bool hasInnerRange = dy <= innerRadius;
        const int reach = hasInnerRange ? squareRoot(innerRadius * innerRadius - dy * dy) : 0;
        const int innerStart = centers.Left - reach;
        const int innerEnd = centers.Right + reach - 1;
        for (const CRleStroke stroke : reader.Line(y)) {
            if (stroke.Start >= rect.Right)
                break;
            // Strokes are squeezed like the rectangle: at scale 1/2, [10, 16) relative to the left
            // edge becomes [5, 8). A one-pixel stroke may vanish, as [4, 5) becomes [2, 2) and
            // casts no vote.
            const int from = rect.Left + (scale * (stroke.Start - rect.Left)).Floor();
            const int to = rect.Left + (scale * (stroke.End - rect.Left)).Floor();
            if (from < scaled.Right && to > scaled.Left && (!hasInnerRange || from < innerStart || to > innerEnd))
                vote(y, from, to);
        }
    }

    // Starts with the circle registered last. Going backwards also keeps the index valid after an
    // erase.
    for (int i = std::ssize(circles) - 1; i >= 0; --i) {
        if (hasSharpEdges(circles[i]))
            return true;
        circles.erase(circles.begin() + i);
    }
    return false;
}

void CPossibleCircles::vote(int y, int from, int to)
{
    for (int cy = centers.Top; cy < centers.Bottom; ++cy) {
        for (int cx = centers.Left; cx < centers.Right; ++cx)
            voteForCenter(cx, cy, y, from, to);
    }
}

void CPossibleCircles::voteForCenter(int cx, int cy, int y, int from, int to)
{
    const int limit = distanceInside(cx, cy, outer);
    const int fitLimit = distanceInside(cx, cy, fit);
    const int64_t dy2 = int64_t{y - cy} * (y - cy);
    std::optional<CHistogramObject>& centerVotes = votes[(cy - centers.Top) * centers.Width() + cx - centers.Left];
    for (int x = from; x < to;) {
        const int64_t d2 = int64_t{x - cx} * (x - cx) + dy2;
        int runEnd = x + 1;
        while (runEnd < to && int64_t{runEnd - cx} * (runEnd - cx) + dy2 == d2)
            ++runEnd;
        const int count = runEnd - x;
        x = runEnd;
        // Squares are compared, so the root is taken only for pixels that do vote.
        if (d2 < int64_t{innerRadius} * innerRadius || d2 >= int64_t{limit} * limit)
            continue;
        if (!centerVotes)
            centerVotes.emplace(innerRadius, std::max(innerRadius, limit));
        const int radius = squareRoot(d2);
        int& cell = (*centerVotes)[radius];
        // A cell only grows, so it crosses the half mark once: a ring of 100 pixels registers with
        // its 50th vote and not again. The assertion in registerCircle relies on this.
        const bool wasBelowHalf = Korv::rational(cell) < VoteRatio * ringPixels[radius];
        cell += count;
        const bool isAtLeastHalf = Korv::rational(cell) >= VoteRatio * ringPixels[radius];
        // Smaller radii vote too, but only to serve as the inner rings in hasSharpEdges.
        if (radius >= maxRadius && radius <= fitLimit && wasBelowHalf && isAtLeastHalf)
            registerCircle({cx, cy, radius});
    }
}

// Keeps one circle per centre, the largest. A replacement goes to the end of the list and is
// therefore checked earlier.
void CPossibleCircles::registerCircle(const CCircle& circle)
{
    const auto same =
        std::ranges::find_if(circles, [&](const CCircle& known) { return known.X == circle.X && known.Y == circle.Y; });
    if (same != circles.end()) {
        Korv::Assert(same->Radius != circle.Radius);
        if (same->Radius > circle.Radius)
            return;
        circles.erase(same);
    }
    circles.push_back(circle);
}

int CPossibleCircles::votesAt(int cx, int cy, int radius) const
{
    Korv::Assert(centers.Contains(CSPoint(cx, cy)));
    const std::optional<CHistogramObject>& centerVotes =
        votes[(cy - centers.Top) * centers.Width() + cx - centers.Left];
    // Centres without votes and radii outside the histogram count as 0.
    return centerVotes && centerVotes->Range().Contains(radius) ? (*centerVotes)[radius] : 0;
}

Korv::rational CPossibleCircles::ratio(int cx, int cy, int radius) const
{
    Korv::Assert(0 <= radius && radius < std::ssize(ringPixels) && ringPixels[radius] > 0);
    return {votesAt(cx, cy, radius), ringPixels[radius]};
}

bool CPossibleCircles::hasSharpEdges(const CCircle& circle) const
{
    const auto [cx, cy, r] = circle;
    const int room = distanceInside(cx, cy, outer);
    const Korv::rational atRadius = ratio(cx, cy, r);
    if (!(room >= r + 1 && ratio(cx, cy, r + 1) < OuterDropRatio * atRadius && room >= r + 2
            && ratio(cx, cy, r + 2) < OutsideRingRatio))
        return false;

    // The outline may be thick: its darkest ring can lie up to two pixels further in.
    int d = r;
    Korv::rational best = atRadius;
    while (d > r - 2) {
        --d;
        const Korv::rational inward = ratio(cx, cy, d);
        if (inward <= best)
            break;
        best = inward;
    }
    // A very dark ring is enough without a look at the inner side, so a filled disc can pass as
    // well.
    if (best > StrongRingRatio)
        return true;
    // Rings further in get no votes and would look blank, so they may not count as proof of a
    // sharp inner edge.
    const int minInner = maxRadius - RingTolerance;
    return d - 1 >= minInner && ratio(cx, cy, d - 1) < OuterDropRatio * ratio(cx, cy, d) && d - 2 >= minInner
        && ratio(cx, cy, d - 2) < OutsideRingRatio;
}

} // namespace

bool FindPossibleCircles(const Image::IImage& image, const CSRect& rect)
{
    // Also keeps a rectangle of zero width and height from the constructor, where the width would
    // be a zero divisor.
    if (rect.IsEmpty())
        return false;
    return CPossibleCircles(rect).Find(image);
}

} // namespace Pagora
