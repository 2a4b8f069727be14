#include "ObjectsExtraction/Src/Text/Lines/LineMargins.h"

#include "Inc/Points.h"

namespace Pagora {

namespace {

constexpr CPoints InkLimit{2};
// A row with more ink is never clean.
constexpr CPoints MaxDirtInRow{2};
constexpr int MinMarginRows = 2;
constexpr int ThicknessPerMarginRow = 32;

} // namespace

CLineMarginsChecker::CLineMarginsChecker(
    const Image::IImage& page, const Image::IImage& transposedPage, int resolution) :
    rows{{Image::CRleImageReader(page), Image::GetImageResolution(page)},
        {Image::CRleImageReader(transposedPage), Image::GetImageResolution(transposedPage)}},
    inkLimit(InkLimit.ToPositivePixels(resolution))
{}

bool CLineMarginsChecker::HasNoWhiteMargin(const CLineFragment& line) const
{
    const int margin = std::max(MinMarginRows, line.Thickness() / ThicknessPerMarginRow);
    const auto isDirty = [&](TOrientation way, TSide side) {
        return ScanRowsBeyondLine(line, way, side, 2 * margin) < margin;
    };
    const TOrientation longWay =
        line.Rect().Height() <= line.Rect().Width() ? TOrientation::Horizontal : TOrientation::Vertical;
    return isDirty(longWay, TSide::Before) || isDirty(longWay, TSide::After)
        || (isDirty(Across(longWay), TSide::Before) && isDirty(Across(longWay), TSide::After));
}

// The clean rows that run the given way beside the line, counted outward until a band of ink.
int CLineMarginsChecker::ScanRowsBeyondLine(const CLineFragment& line, TOrientation way, TSide side, int reach) const
{
    const Image::CRleImageReader& reader = rows[way].Reader;
    const CInterval along = line.Rect().Along(way), across = line.Rect().Across(way);
    const int maxDirt =
        std::min({inkLimit / 4, along.Length() / 4, MaxDirtInRow.ToPositivePixels(rows[way].Resolution)});
    // The first row of the page does not count as a margin for what lies after it.
    const CInterval countedRows{side == TSide::Before ? 1 : 0, reader.Height()};

    int cleanCount = 0;
    int bandInk = 0;
    for (int distance = 0; distance < reach && bandInk < inkLimit; ++distance) {
        const int row = side == TSide::Before ? across.Begin - 1 - distance : across.End + distance;
        if (!countedRows.Contains(row))
            continue;
        const int black = reader.Line(row).CountBlack(along.Begin, along.End);
        const int ink = line.IsInverted() ? along.Length() - black : black;
        if (ink > maxDirt) {
            bandInk += ink;
        } else {
            bandInk = 0;
            ++cleanCount;
        }
    }
    return cleanCount;
}

} // namespace Pagora
