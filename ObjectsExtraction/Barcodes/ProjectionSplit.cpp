#include "ObjectsExtraction/Barcodes/ProjectionSplit.h"

#include "Toolset/Statistics/NumericalTools.h"

namespace Pagora {

namespace {

// Ink above this share of the cross extent, in hundredths, makes a piece.
constexpr int PieceLevelPercent = 5;
// More simple pieces than this are the bars of one code, not separate codes.
constexpr int MaxSimplePieces = 4;
// Gap levels, in tenths of the profile's maximum.
constexpr int HighGapLevelTenths = 2;
constexpr int LowGapLevelTenths = 1;
// Gaps this close to the widest, in tenths of it, separate codes.
constexpr int SeparatingGapTenths = 8;
// A piece is longer than this.
constexpr int MinPieceLength = 10;

} // namespace

CProfilePieces SplitProjection(TOrientation /*orientation*/, const CHistogramObject& profile, int crossExtent)
{
    CProfilePieces pieces =
        SplitProjectionSimple(profile, RoundedDivide(int64_t{crossExtent} * PieceLevelPercent, 100));
    if (std::ssize(pieces) > MaxSimplePieces) {
        const int maximum = profile[profile.GetMaxPosition()];
        SplitProjectionByGaps(profile, RoundedDivide(int64_t{maximum} * HighGapLevelTenths, 10),
            RoundedDivide(int64_t{maximum} * LowGapLevelTenths, 10), pieces);
    }
    return pieces;
}

CProfilePieces SplitProjectionSimple(const CHistogramObject& profile, int threshold)
{
    Korv::Assert(threshold >= 0);
    CProfilePieces pieces;
    for (int position = profile.Begin(); position < profile.End();) {
        if (profile[position] <= threshold) {
            ++position;
            continue;
        }
        const int start = position;
        while (position < profile.End() && profile[position] > threshold)
            ++position;
        pieces.push_back({start, position});
    }
    return pieces;
}

void SplitProjectionByGaps(const CHistogramObject& profile, int high, int low, CProfilePieces& pieces)
{
    const int count = profile.End();
    CProfilePieces gaps;
    int widest = 0;
    for (int position = 0; position < count;) {
        if (GetProfileValue(profile, position) >= low) {
            ++position;
            continue;
        }
        const int start = position;
        while (position < count && GetProfileValue(profile, position) < low)
            ++position;
        // The white at the ends is margin, not a gap between codes.
        if (start != 0 && position != count) {
            gaps.push_back({start, position});
            widest = std::max(widest, position - start);
        }
    }
    if (gaps.empty())
        return;
    // The width of a gap is compared with a level of the profile, which the tuning relies on.
    const int minGap = RoundedDivide(int64_t{widest} * SeparatingGapTenths, 10);
    if (minGap < high)
        return;

    pieces.clear();
    int start = 0;
    int previousEnd = 0;
    for (const CInterval gap : gaps) {
        const int width = gap.Length();
        if (width <= minGap)
            continue;
        if (gap.Begin - previousEnd >= MinPieceLength)
            pieces.push_back({start, std::min(gap.Begin + width / 2, count)});
        start = std::max(gap.End - width / 2, 0);
        if (start < 1)
            start = 0;
        previousEnd = gap.End;
    }
    if (start != 0 && count - previousEnd >= MinPieceLength)
        pieces.push_back({start, count});
}

} // namespace Pagora
