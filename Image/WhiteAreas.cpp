/*
 * Turns each line of the rectangle into its white runs, joins these into areas from top to bottom,
 * and counts the areas whose bounding box spans all the columns.
 */
#include "Image/WhiteAreas.h"

#include "Image/ConnectedAreas.h"

namespace Pagora {
namespace {

void findWhiteRuns(CRleLine line, CInterval columns, int maxGap, CRleLineBuffer& white)
{
    white.Clear();
    int whiteStart = columns.Begin;
    for (const CRleStroke black : line.Crossing(columns.Begin, columns.End)) {
        // Black that reaches a side is kept however short. With columns [0, 20) and maxGap 2,
        // black [5, 7) and [10, 14) leave white [0, 10) and [14, 20).
        const bool isInner = columns.Begin < black.Start && black.End < columns.End;
        if (isInner && black.Length() <= maxGap)
            continue;
        white.Add(whiteStart, black.Start);
        whiteStart = black.End;
    }
    white.Add(whiteStart, columns.End);
}

} // namespace

int CountFullWidthWhiteAreas(const Image::IImage& image, const CSRect& rect, int maxGap)
{
    const Image::CRleImageReader reader(image);
    CConnectedAreasExtractor<CExtractionRectangularAreaData> extractor;
    CRleLineBuffer white;
    for (int y = rect.Top; y < rect.Bottom; ++y) {
        findWhiteRuns(reader.Line(y), rect.Columns(), maxGap, white);
        extractor.AddLine(white);
    }
    return static_cast<int>(std::count_if(extractor.Areas().begin(), extractor.Areas().end(),
        [&rect](const auto& area) { return area.Rect.Columns() == rect.Columns(); }));
}

} // namespace Pagora
