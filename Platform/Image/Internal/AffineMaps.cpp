/*
 * Builds the affine maps for scaling, shifting, mirroring and rotating images, and applies them to
 * pixels, rectangles and regions. Maps work on the plane, where pixel x covers [x, x + 1) and has
 * its centre at x + 0.5. Computed coordinates become ints through Floor and Ceil, which share one
 * tolerance and one clamp. MapRegion combines the rest: it maps corners forward to find the rows
 * and outward runs, and maps pixel centres back through the inverse for the other rounding.
 */
#include "Platform/Image/Internal/AffineMaps.h"

#include "Platform/Image/Region.h"

#include <cmath>
#include <numbers>

namespace Image {

namespace {

using Korv::CRect;
using TCorners = std::array<CPlanePoint, 4>;

// In pixels: far above what a chain of maps loses, far below what a ratio of two image sides can differ by.
constexpr double Tolerance = 1e-7;
// Keeps the difference of any two coordinates within an int.
constexpr double MaxCoordinate = 1e9;

int toCoordinate(double whole)
{
    // Only a map that holds no number, or whose terms cancel out as infinities, gives none; a host may pass one.
    if (std::isnan(whole))
        Korv::GenerateCheck(ERR_COORDINATE_NOT_A_NUMBER);
    // Casting a double that an int cannot hold is undefined, so the clamp comes first. It would
    // let a NaN through, which is why that is ruled out above.
    return static_cast<int>(std::clamp(whole, -MaxCoordinate, MaxCoordinate));
}

int roundAwayFromZero(double value)
{
    // The tolerance inside Floor and Ceil also covers halves: 2.49999999 gives 3, and -2.5 gives
    // -3.
    return value < 0 ? Ceil(value - 0.5) : Floor(value + 0.5);
}

// The cosine and the sine, exact for quarter turns.
CPlanePoint direction(const Korv::rational& degrees)
{
    // Indexed by clockwise quarter turns. std::cos of a quarter turn gives a tiny number instead
    // of 0, and MapRegion's test for upright maps compares with exact zeros.
    constexpr CPlanePoint Quarters[] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    if (const std::optional<int> turns = CountQuarterTurns(degrees))
        return Quarters[*turns];
    const double radians = degrees.ToDouble() * std::numbers::pi / 180;
    return {std::cos(radians), std::sin(radians)};
}

// In order around the mapped rectangle.
TCorners mapCorners(const CAffineMap& map, const CRect& rect)
{
    const auto corner = [&](double x, double y) { return Apply(map, {x, y}); };
    return {corner(rect.Left, rect.Top), corner(rect.Right, rect.Top), corner(rect.Right, rect.Bottom),
        corner(rect.Left, rect.Bottom)};
}

// The pixels [Begin, End) along one axis.
struct CRange {
    int Begin;
    int End;
};

// The pixels whose centres c have low <= slope * c + offset < high.
CRange findCentersBetween(double slope, double offset, int low, int high)
{
    // Over the whole coordinate range such a slope changes the value by less than 1, so the value
    // counts as constant: either every pixel fits or none does. This also keeps a zero slope out
    // of the divisions below.
    if (std::abs(slope) * MaxCoordinate < 1) {
        const int everywhere = Floor(offset);
        const int reach = low <= everywhere && everywhere < high ? toCoordinate(MaxCoordinate) : 0;
        return {-reach, reach};
    }
    // Solves slope * (x + 0.5) + offset = bound for the pixel x. With slope 2, offset 0 and bounds
    // 0 and 5, the solutions are -0.5 and 2, which gives pixels 0 and 1; the centre of pixel 2
    // maps to 5, which is excluded.
    const double atLow = (low - offset) / slope - 0.5;
    const double atHigh = (high - offset) / slope - 0.5;
    // A falling slope swaps the ends. The high bound stays exclusive and the low one inclusive,
    // hence Floor + 1 on both sides: slope -1, offset 4 and bounds 0 and 4 give [0, 4).
    return slope > 0 ? CRange{Ceil(atLow), Ceil(atHigh)} : CRange{Floor(atHigh) + 1, Floor(atLow) + 1};
}

// The pixels of row y whose centres map back into the rectangle.
CRange findCentersInRow(const CAffineMap& inverse, const CRect& rect, int y)
{
    const CPlanePoint rowStart = Apply(inverse, {0, y + 0.5});
    const CRange byColumns = findCentersBetween(inverse.XX, rowStart.X, rect.Left, rect.Right);
    const CRange byRows = findCentersBetween(inverse.YX, rowStart.Y, rect.Top, rect.Bottom);
    // Begin can lie at or past End, which means that the row has no such pixel.
    return {std::max(byColumns.Begin, byRows.Begin), std::min(byColumns.End, byRows.End)};
}

// The pixels of row y that a parallelogram overlaps.
CRange findOverlapInRow(const TCorners& corners, int y)
{
    double left = HUGE_VAL;
    double right = -HUGE_VAL;
    for (size_t i = 0; i < corners.size(); ++i) {
        const auto [top, bottom] = std::minmax(
            corners[i], corners[(i + 1) % corners.size()], [](CPlanePoint a, CPlanePoint b) { return a.Y < b.Y; });
        // Horizontal edges would divide by zero below, and their ends belong to the neighbouring
        // edges anyway.
        if (bottom.Y < y || top.Y > y + 1 || top.Y == bottom.Y)
            continue;
        // Along an edge x changes linearly, so its extremes within the row are at the ends of the
        // part clipped to [y, y + 1].
        for (const double end : {std::max<double>(top.Y, y), std::min<double>(bottom.Y, y + 1)}) {
            const double x = std::lerp(top.X, bottom.X, (end - top.Y) / (bottom.Y - top.Y));
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    return {Floor(left), Ceil(right)};
}

// The pixels whose centres map back into the rectangle, under a map that keeps rectangles upright.
CRect findCentersInUprightRect(const CAffineMap& inverse, const CRect& rect)
{
    // In an upright map one coefficient of each pair is zero, so the sum picks the other. If XX is
    // zero, the source columns depend on the target rows, and the ranges come out swapped until
    // they are transposed.
    const CRange fromColumns = findCentersBetween(inverse.XX + inverse.XY, inverse.DX, rect.Left, rect.Right);
    const CRange fromRows = findCentersBetween(inverse.YX + inverse.YY, inverse.DY, rect.Top, rect.Bottom);
    const CRect centers(fromColumns.Begin, fromRows.Begin, fromColumns.End, fromRows.End);
    return inverse.XX == 0 ? centers.Transposed() : centers;
}

} // namespace

int Floor(double value)
{
    return toCoordinate(std::floor(value + Tolerance));
}

int Ceil(double value)
{
    return toCoordinate(std::ceil(value - Tolerance));
}

CAffineMap ScalingMap(Korv::CSize source, Korv::CSize target)
{
    // The sides are divisors, and a zero target side would leave a map without an inverse.
    Korv::Assert(source.Width > 0 && source.Height > 0 && target.Width > 0 && target.Height > 0);
    return {.XX = static_cast<double>(target.Width) / source.Width,
        .YY = static_cast<double>(target.Height) / source.Height};
}

CAffineMap ShiftMap(Korv::CPoint origin)
{
    return {.DX = static_cast<double>(-origin.X), .DY = static_cast<double>(-origin.Y)};
}

// Mirrors the plane about the image's middle, not pixel indices: at width 10, the centre 0.5 goes
// to 9.5, so pixel 0 becomes pixel 9 without a correction by one.
CAffineMap MirrorMap(Korv::CSize size, TMirrorDirection direction)
{
    if (direction == TMirrorDirection::LeftRight)
        return {.XX = -1, .DX = static_cast<double>(size.Width)};
    return {.YY = -1, .DY = static_cast<double>(size.Height)};
}

CAffineMap RotationMap(Korv::CSize source, Korv::CSize target, const Korv::rational& degrees)
{
    const auto [cos, sin] = direction(degrees);
    // Dividing by 2.0 keeps the half pixel in the centre of an odd side.
    const CAffineMap centerToOrigin{.DX = -source.Width / 2.0, .DY = -source.Height / 2.0};
    return centerToOrigin.Then(
        {.XX = cos, .XY = -sin, .DX = target.Width / 2.0, .YX = sin, .YY = cos, .DY = target.Height / 2.0});
}

std::optional<int> CountQuarterTurns(const Korv::rational& degrees)
{
    if (degrees.Denominator() != 1 || degrees.Numerator() % 90 != 0)
        return std::nullopt;
    // The remainder of a negative number is not positive, so 4 is added: -90 gives -1 and then 3,
    // while 450 gives 1.
    return static_cast<int>((degrees.Numerator() / 90 % 4 + 4) % 4);
}

Korv::CSize RotatedSize(Korv::CSize size, const Korv::rational& degrees)
{
    // For 100 x 50, a quarter turn gives exactly 50 x 100, and 45 degrees gives 106.07 rounded up
    // to 107 on both sides.
    const auto [cos, sin] = direction(degrees);
    return {Ceil(size.Width * std::abs(cos) + size.Height * std::abs(sin)),
        Ceil(size.Width * std::abs(sin) + size.Height * std::abs(cos))};
}

Korv::CPoint MapPixel(const CAffineMap& map, Korv::CPoint pixel)
{
    const CPlanePoint center = Apply(map, {pixel.X + 0.5, pixel.Y + 0.5});
    return {Floor(center.X), Floor(center.Y)};
}

CRect MapRect(const CAffineMap& map, const CRect& rect, TRounding rounding)
{
    const auto [a, b, c, d] = mapCorners(map, rect);
    // A turn or a mirroring can make any corner the leftmost or the topmost, so all four are
    // compared.
    const auto [left, right] = std::minmax({a.X, b.X, c.X, d.X});
    const auto [top, bottom] = std::minmax({a.Y, b.Y, c.Y, d.Y});
    // An empty rectangle must not be rounded outward: one with both sides at 2.5 would become [2,
    // 3).
    if (rounding == TRounding::Outward && !rect.IsEmpty())
        return {Floor(left), Floor(top), Ceil(right), Ceil(bottom)};
    const CRect result(
        roundAwayFromZero(left), roundAwayFromZero(top), roundAwayFromZero(right), roundAwayFromZero(bottom));
    // Turning a rectangle of zero width but some height can give its bounding box an area; only
    // the corner is kept, so that empty stays empty.
    return rect.IsEmpty() && !result.IsEmpty() ? CRect(result.TopLeft(), {}) : result;
}

Korv::CPtr<IRegion> MapRegion(const CAffineMap& map, const IRegion& region, TRounding rounding)
{
    const bool keepsUpright = (map.XY == 0 && map.YX == 0) || (map.XX == 0 && map.YY == 0);
    const bool isOutward = rounding == TRounding::Outward;
    const CAffineMap inverse = map.Inverse();
    std::vector<CRect> mapped;
    for (const CRect& rect : region.GetRects()) {
        // These bounds serve both roundings, since a centre inside the mapped shape also lies
        // inside its bounding box.
        const CRect bounds = MapRect(map, rect, TRounding::Outward);
        if (keepsUpright) {
            mapped.push_back(isOutward ? bounds : findCentersInUprightRect(inverse, rect));
            continue;
        }
        const TCorners corners = mapCorners(map, rect);
        for (int y = bounds.Top; y < bounds.Bottom; ++y) {
            // Centres are tested against half-open source ranges, so rectangles that share a side
            // neither claim the same centre nor leave one out between them. Outward runs may
            // overlap.
            const CRange run = isOutward ? findOverlapInRow(corners, y) : findCentersInRow(inverse, rect, y);
            mapped.emplace_back(run.Begin, y, run.End, y + 1);
        }
    }
    const auto result = CreateRegionObject();
    result->SetRects(mapped);
    return result;
}

} // namespace Image
