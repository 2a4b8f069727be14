/*
 * Measures the black of an image from the strokes of its lines, without visiting single pixels.
 * Counts in a rectangle or a region go through one helper that adds up rows; the other functions
 * walk all rows of the image.
 */
#include "Toolset/Images/RleMeasures.h"

#include "Inc/RleLines.h"
#include "Platform/Image/Region.h"

#include <numeric>

namespace Pagora {

namespace {

int countBlackPixels(const Image::CRleImageReader& reader, const Korv::CRect& rect)
{
    int count = 0;
    for (int y = rect.Top; y < rect.Bottom; ++y)
        count += reader.Line(y).CountBlack(rect.Left, rect.Right);
    return count;
}

} // namespace

int CountBlackPixelsInShortRect(const Image::IImage& image, const CSRect& rect)
{
    const Image::CRleImageReader reader(image);
    Korv::Assert(GetImageRect(image).Contains(rect.ToRect()));
    return rect.IsEmpty() ? 0 : countBlackPixels(reader, rect.ToRect());
}

int CountBlackPixelsInRegion(const Image::IImage& image, const Image::IRegion& region)
{
    const Image::CRleImageReader reader(image);
    Korv::Assert(GetImageRect(image).Contains(region.GetBoundingRect()));
    int count = 0;
    // The sum relies on the region's rectangles not overlapping, or shared pixels would count
    // twice.
    for (const Korv::CRect& rect : region.GetRects())
        count += countBlackPixels(reader, rect);
    return count;
}

int64_t CountBlackRuns(const Image::IImage& image)
{
    const Image::CRleImageReader reader(image);
    int64_t count = 0;
    for (int y = 0; y < reader.Height(); ++y)
        count += reader.Line(y).StrokeCount();
    return count;
}

Korv::CRect GetBlackPixelsBoundingRect(const Image::IImage& image)
{
    const Image::CRleImageReader reader(image);
    Korv::CRect bounds;
    for (int y = 0; y < reader.Height(); ++y) {
        // Strokes run from left to right, so the first and the last give the extent of the row.
        // Blank rows add nothing.
        if (const CRleLine line = reader.Line(y); !line.IsEmpty())
            bounds |= {line.Front().Start, y, line.Back().End, y + 1};
    }
    return bounds;
}

std::vector<int> CountColumnRuns(const Image::CRleImageReader& reader)
{
    // Each run is counted where it starts, as the difference between neighbouring columns.
    std::vector<int> counts(reader.Width() + 1);
    for (int y = 0; y < reader.Height(); ++y) {
        // Compared with the row above, which is empty for the first row. A run that starts in
        // columns 2 to 4 of a 6-column image adds 1 at column 2 and takes 1 off at column 5; the
        // running sums are then 0, 0, 1, 1, 1, 0. The extra last element takes the ends that equal
        // the width.
        ForEachRleDifference(reader.LineOrEmpty(y - 1), reader.Line(y), [&](int start, int end, bool startsRuns) {
            counts[start] += startsRuns;
            counts[end] -= startsRuns;
        });
    }
    counts.pop_back();
    std::partial_sum(counts.begin(), counts.end(), counts.begin());
    return counts;
}

} // namespace Pagora
