/*
 * Builds profiles by adding up image lines inside a rectangle. Black-and-white images go through
 * stroke ends and a final running sum, gray ones are added pixel by pixel, and row counts are
 * taken line by line.
 */
#include "Toolset/Statistics/Projections.h"

#include "Platform/Image/ImageLines.h"

namespace Pagora {

namespace {

// A stroke only marks its two ends, whatever its length; the running sum fills in the columns between them.
void addBlackPixels(const Image::CRleImageReader& reader, const Korv::CRect& rect, CHistogramObject& columns)
{
    for (int y = rect.Top; y < rect.Bottom; ++y) {
        for (const CRleStroke stroke : reader.Line(y).Crossing(rect.Left, rect.Right)) {
            // In columns [5, 20) a stroke [3, 7) adds 1 at 5 and takes 1 away at 7, so the running
            // sum counts it in columns 5 and 6. One that reaches the right edge needs no closing
            // mark.
            columns.AddClamped(stroke.Start, 1);
            if (stroke.End < rect.Right)
                --columns[stroke.End];
        }
    }
    // Until this call the cells hold differences, not counts, so it must run once, after the last
    // line.
    columns.MakeCumulative();
}

void addGrayValues(const Image::CGrayImageReader& reader, const Korv::CRect& rect, CHistogramObject& columns)
{
    for (int y = rect.Top; y < rect.Bottom; ++y) {
        const auto line = reader.Line(y);
        for (int x = rect.Left; x < rect.Right; ++x)
            columns[x] += line[x];
    }
}

} // namespace

CProjections CalculateProjectionHistograms(const Image::IImage& image)
{
    const Image::CRleImageReader reader(image);
    CProjections projections{CalculateProjectionHistogram(image), {0, reader.Height()}};
    for (int y = 0; y < reader.Height(); ++y)
        projections.Rows[y] = reader.Line(y).CountBlack();
    return projections;
}

CHistogramObject CalculateProjectionHistogram(const Image::IImage& image, const Korv::CRect& rect)
{
    const Korv::CRect area = rect.IsNull() ? GetImageRect(image) : rect;
    Korv::Assert(GetImageRect(image).Contains(area));
    CHistogramObject columns(area.Left, area.Right);
    if (IsBWImage(image))
        addBlackPixels(Image::CRleImageReader(image), area, columns);
    else
        addGrayValues(Image::CGrayImageReader(image), area, columns);
    return columns;
}

} // namespace Pagora
