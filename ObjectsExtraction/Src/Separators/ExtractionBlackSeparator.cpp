/*
 * Follows a band down the scan by keeping running sums of its pixels and a short list of strips
 * that outline it. AddStroke extends both by one cross-section, and MergeData unites two bands
 * that turn out to be one. CBandContinuationRule reads the same sums to get the mean thickness and
 * centre, and so decides whether a stroke continues the band.
 */
#include "ObjectsExtraction/Src/Separators/ExtractionBlackSeparator.h"

#include "Toolset/Statistics/NumericalTools.h"

#include <cstdlib>

namespace Pagora {
namespace {

// How far an edge may stray from its expected place, as a share of the band's thickness.
constexpr Korv::rational EdgeTolerance{1, 12};
// A straight band's edge lies half its thickness from the centre, so the limits are 5/12 and 7/12:
// 10 to 14 pixels for a band 24 thick.
constexpr Korv::rational MinEdgeDistance = Korv::rational(1, 2) - EdgeTolerance;
constexpr Korv::rational MaxEdgeDistance = Korv::rational(1, 2) + EdgeTolerance;

// A strip may be so many times wider or narrower than the band is thick.
constexpr Korv::rational MaxStripWidthRatio{6, 5};

// This runs for nearly every stroke of the page, so the fractions are never reduced.
bool areWithinRatio(int64_t a, int64_t b, Korv::rational ratio)
{
    return a * ratio.Numerator() >= b * ratio.Denominator() && b * ratio.Numerator() >= a * ratio.Denominator();
}

void appendStrip(std::vector<CSRect>& strips, const CSRect& strip)
{
    if (!strips.empty() && strips.back().Bottom == strip.Top && strips.back().Columns() == strip.Columns())
        strips.back().Bottom = strip.Bottom;
    else
        strips.push_back(strip);
}

// The longest strip from line y down over which the two given ones do not change.
CSRect spanStrips(const CSRect& a, const CSRect& b, int y)
{
    if (a.Top > y) {
        Korv::Assert(b.Top <= y);
        return spanStrips(b, a, y);
    }
    if (b.Top > y)
        return {a.Left, y, a.Right, std::min(a.Bottom, b.Top)};
    return {std::min(a.Left, b.Left), y, std::max(a.Right, b.Right), std::min(a.Bottom, b.Bottom)};
}

void skipStripsAbove(std::span<const CSRect>& strips, int y)
{
    while (!strips.empty() && strips.front().Bottom <= y)
        strips = strips.subspan(1);
}

} // namespace

void CExtractionBlackSeparatorData::AddStroke(CRleStroke stroke, int overlap)
{
    // The base must take the stroke first, since the section below is placed on the last line of
    // the updated rect.
    CExtractionRasterComponentData::AddStroke(stroke, overlap);
    CenterSum += int64_t{stroke.Start + stroke.End} * stroke.Length();

    const CSRect section(stroke.Start, Rect.Bottom - 1, stroke.End, Rect.Bottom);
    if (!Strips.empty()) {
        const int thickness = (Properties.BlackPixelCount + Rect.Height() / 2) / Rect.Height();
        const CSRect extended = Strips.back() | section;
        // A slanting band widens its strip as it drifts, and a new strip starts when this goes too
        // far: at a thickness of 10, a width of 12 still fits and 13 does not. The one pixel
        // serves thin bands, where 2 against 3 would fail the ratio.
        if (std::abs(thickness - extended.Width()) <= 1
            || areWithinRatio(thickness, extended.Width(), MaxStripWidthRatio)) {
            Strips.back() = extended;
            return;
        }
    }
    Strips.push_back(section);
}

void CExtractionBlackSeparatorData::MergeData(const CExtractionBlackSeparatorData& other)
{
    CExtractionRasterComponentData::MergeData(other);
    CenterSum += other.CenterSum;
    Strips = MergeStrips(Strips, other.Strips);
}

std::vector<CSRect> CExtractionBlackSeparatorData::MergeStrips(std::span<const CSRect> a, std::span<const CSRect> b)
{
    Korv::Assert(!a.empty() && !b.empty());
    std::vector<CSRect> merged;
    merged.reserve(a.size() + b.size());
    int y = std::min(a.front().Top, b.front().Top);
    while (!a.empty() && !b.empty()) {
        const CSRect strip = spanStrips(a.front(), b.front(), y);
        appendStrip(merged, strip);
        y = strip.Bottom;
        skipStripsAbove(a, y);
        skipStripsAbove(b, y);
    }
    if (const std::span<const CSRect> rest = a.empty() ? b : a; !rest.empty()) {
        const CSRect& begun = rest.front();
        // The first strip left may have been used in part, so only its lines from y on are added.
        appendStrip(merged, {begun.Left, std::max<int>(begun.Top, y), begun.Right, begun.Bottom});
        for (const CSRect& strip : rest.subspan(1))
            appendStrip(merged, strip);
    }
    return merged;
}

bool CBandContinuationRule::IsStrokeContinuation(const CExtractionBlackSeparatorData& band, CRleStroke stroke) const
{
    // The band's mean thickness is pixels / length.
    const int64_t pixels = band.Properties.BlackPixelCount;
    const int64_t length = band.Rect.Height();
    if (!areWithinRatio(stroke.Length() * length, pixels, maxThicknessRatio))
        return false;

    // Rounding down here and up below keeps whole pixels from narrowing the tolerance.
    const int64_t nearest = pixels * MinEdgeDistance.Numerator() / (length * MinEdgeDistance.Denominator());
    const int64_t farthest =
        DivideRoundingUp<int64_t>(pixels * MaxEdgeDistance.Numerator(), length * MaxEdgeDistance.Denominator());
    const auto isExpected = [=](int64_t distance) { return nearest <= distance && distance <= farthest; };
    // CenterSum over twice the pixels is the centre column. One fitting edge is enough, so a
    // stroke that is ragged on one side still continues the band.
    return isExpected(band.CenterSum / (2 * pixels) - stroke.Start)
        || isExpected(stroke.End - DivideRoundingUp<int64_t>(band.CenterSum, 2 * pixels));
}

} // namespace Pagora
