/*
 * Scales rasters and thins strokes directly on run-length lines. For scaling, two tables pair
 * source and new positions, one for rows and one for columns; each band of source lines becomes
 * one new line, which is then appended once or repeated. Thinning repeats a pass that intersects
 * neighbouring lines, and each pass costs one line of height. Both hand back the source itself
 * when there is nothing to change.
 */
#include "Image/RleResampling.h"

#include "Image/RleImage.h"

#include <numeric>

namespace Pagora {
namespace {

// Divides the longer of two lengths among the positions of the shorter: part k is [table[k], table[k + 1]).
std::vector<int> buildScaleTable(int length, int otherLength)
{
    const int shorter = std::min(length, otherLength);
    const int longer = std::max(length, otherLength);
    std::vector<int> table(shorter + 1);
    // Rounds k * longer / shorter to the nearest integer. Lengths 10 and 4 give 0, 3, 5, 8, 10.
    // The last entry is exactly `longer`, and since longer >= shorter no part is empty.
    for (int k = 0; k <= shorter; ++k)
        table[k] = (k * longer + shorter / 2) / shorter;
    return table;
}

class CRleImageResizer {
public:
    CRleImageResizer(const CRLEImageData& source, int newWidth, int newHeight) :
        lines(source.IndexLines()), width(source.GetWidth()), newWidth(newWidth), newHeight(newHeight),
        rows(buildScaleTable(source.GetHeight(), newHeight)), columns(buildScaleTable(width, newWidth))
    {}

    Korv::CPtr<CRLEImageData> Resize();

private:
    const std::vector<CRleLine> lines;
    // Must stay declared before `columns`, whose initializer reads it.
    const int width;
    const int newWidth;
    const int newHeight;
    const std::vector<int> rows;
    const std::vector<int> columns;
    // For each source column, the number of lines of the current band that are black there.
    std::vector<int> blackCounts;
    CRleLineBuffer newLine;

    void resampleBand(std::span<const CRleLine> band);
    void countBlackPixels(std::span<const CRleLine> band);
};

Korv::CPtr<CRLEImageData> CRleImageResizer::Resize()
{
    const bool repeatsLines = newHeight >= std::ssize(lines);
    std::vector<CRleStroke> words;
    for (size_t k = 0; k + 1 < rows.size(); ++k) {
        const int count = rows[k + 1] - rows[k];
        // When enlarging, `rows` holds new line numbers, so band k is source line k and `count` is
        // how often it is repeated. When shrinking, `rows` holds source line numbers and the band
        // is the lines between two entries.
        resampleBand(repeatsLines ? std::span(lines).subspan(k, 1) : std::span(lines).subspan(rows[k], count));
        for (int copies = repeatsLines ? count : 1; copies > 0; --copies)
            words.insert(words.end(), newLine.begin(), newLine.Line().NextLine());
    }
    return CRLEImageData::Create(words, newWidth, newHeight);
}

// Makes one new line of the source lines that it covers.
void CRleImageResizer::resampleBand(std::span<const CRleLine> band)
{
    newLine.Clear();
    const bool repeatsColumns = newWidth >= width;
    // With one line and no narrowing there is nothing to average, so stroke ends are mapped
    // through the table. An End equal to the width is valid, as the table has width + 1 entries.
    if (repeatsColumns && band.size() == 1) {
        for (const CRleStroke stroke : band.front())
            newLine.Add(columns[stroke.Start], columns[stroke.End]);
        return;
    }

    countBlackPixels(band);
    const int bandHeight = static_cast<int>(band.size());
    for (int k = 0; k + 1 < std::ssize(columns); ++k) {
        const int from = columns[k];
        const int to = columns[k + 1];
        // Here k is a source column and [from, to) its new columns; in the other branch k is the
        // new column and [from, to) its source columns. Doubling the count avoids fractions: of 3
        // lines by 2 columns, 3 black pixels suffice.
        if (repeatsColumns) {
            if (2 * blackCounts[k] >= bandHeight)
                newLine.Add(from, to);
        } else if (2 * std::accumulate(&blackCounts[from], &blackCounts[to], 0) >= (to - from) * bandHeight) {
            newLine.Add(k, k + 1);
        }
    }
}

void CRleImageResizer::countBlackPixels(std::span<const CRleLine> band)
{
    // Stores +1 at each start and -1 at each end, which the running sum turns into counts: [1, 3)
    // and [2, 4) at width 4 give 0, 1, 2, 1, 0. The extra element takes ends at the width.
    blackCounts.assign(width + 1, 0);
    for (const CRleLine line : band) {
        for (const CRleStroke stroke : line) {
            ++blackCounts[stroke.Start];
            --blackCounts[stroke.End];
        }
    }
    std::partial_sum(blackCounts.begin(), blackCounts.end(), blackCounts.begin());
}

} // namespace

Korv::CPtr<const CRLEImageData> ResizeRleImageData(const CRLEImageData& source, int newWidth, int newHeight)
{
    Korv::Assert(newWidth >= 1 && newWidth <= MaxImageSide && newHeight >= 1 && newHeight <= MaxImageSide);
    if (newWidth == source.GetWidth() && newHeight == source.GetHeight())
        return &source;
    // A zero side would make `buildScaleTable` divide by zero.
    Korv::Assert(source.GetWidth() >= 1 && source.GetHeight() >= 1);
    return CRleImageResizer(source, newWidth, newHeight).Resize();
}

CRleStroke* IntersectAdjacentRleLines(const CRleStroke* source, CRleStroke* target, int count)
{
    CRleLineBuffer common;
    for (int y = 0; y + 1 < count; ++y) {
        const CRleLine line(source);
        source = line.NextLine();
        CombineRleLines(line, CRleLine(source), TRleOperation::Intersection, common);
        target = CopyRleLine(common, target);
    }
    return target;
}

Korv::CPtr<const CRLEImageData> SmearRleLinesVertically(const CRLEImageData& source, int n)
{
    Korv::Assert(n >= 0);
    if (n == 0)
        return &source;
    if (n >= source.GetHeight())
        return nullptr;

    // An intersection has no more strokes than its operands together.
    const int capacity = static_cast<int>(std::min(
        int64_t{MaxRleLineWords(source.GetWidth())} * source.GetHeight(), int64_t{source.GetCapacity()} * (n + 1)));
    Korv::CPtr<CRLEImageData> result = CRLEImageData::Create(capacity);
    // A pass cannot write over its own input: [0, 10) met with [1, 2) and [4, 5) yields more
    // strokes than the first line had, so the output could overtake unread lines.
    Korv::CPtr<CRLEImageData> spare = n > 1 ? CRLEImageData::Create(capacity) : nullptr;
    IntersectAdjacentRleLines(source.Words(), result->Words(), source.GetHeight());
    // After each pass `result` holds the latest lines. Height 10 with n = 3 reads 10, 9 and 8
    // lines and leaves 7.
    for (int pass = 1; pass < n; ++pass) {
        IntersectAdjacentRleLines(result->Words(), spare->Words(), source.GetHeight() - pass);
        std::swap(result, spare);
    }

    const int height = source.GetHeight() - n;
    const CRleLinesBounds bounds = GetRleLinesBounds(result->Words(), height);
    // Without black pixels the bounds keep their initial values, INT_MAX and 0.
    if (bounds.MinStart >= bounds.MaxEnd)
        return nullptr;
    result->SetSize(source.GetWidth(), height);
    return result;
}

} // namespace Pagora
