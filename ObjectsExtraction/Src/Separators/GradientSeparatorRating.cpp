/*
 * Judges tone-change separators in two passes over the same list. The first maps each rectangle
 * into the gradient image and averages the edge strength found there; the second turns that
 * strength into a quality factor, so it needs the strengths already set. The yardstick is drawn
 * from the page's own separators when they are long enough together, and otherwise from the
 * typical strength passed in.
 */
#include "ObjectsExtraction/Src/Separators/GradientSeparatorRating.h"

#include "ObjectsExtraction/Src/Separators/SeparatorLists.h"
#include "Platform/Image/ImageLines.h"
#include "Toolset/Statistics/OrderStatistics.h"

namespace Pagora {
namespace {

// Differs from a mean of 0, which counts as measured. Scoring finds it by equality and keeps it
// out of the median.
constexpr int NotMeasured = -1;
// From white to black in all three channels.
constexpr int MaxStrength = 3 * 255;
constexpr CQuality UnmeasuredFactor{256};

// The strength that earns the best quality, as a multiple of the typical one.
constexpr Korv::rational MinReference{1, 2};
constexpr Korv::rational MaxReference{2};
constexpr Korv::rational DefaultReference{3, 2};

// The row just below the rectangle counts too.
int measureStrength(const Image::CRleImageReader& reader, const CGradientRleImageData& data, const CSRect& rect)
{
    int64_t sum = 0;
    int64_t pixelCount = 0;
    for (int y = std::max<int>(rect.Top, 0); y <= rect.Bottom && y < reader.Height(); ++y) {
        const CRleLine line = reader.Line(y);
        const std::span<const CGradientRleImageStrokeData> records = data.GetLine(y);
        for (const CRleStroke& stroke : line.Crossing(rect.Left, rect.Right)) {
            const int64_t pixels = Overlap({stroke.Start, stroke.End}, rect.Columns());
            // A record belongs to the stroke at the same index of the full line, so the loop must
            // hold references into that line, not copies. The record's strength is spread over the
            // whole stroke: 3000 over 10 pixels is 300 each, and 4 pixels of overlap add 1200.
            sum += pixels * std::min(records[&stroke - line.begin()].Strength / stroke.Length(), MaxStrength);
            pixelCount += pixels;
        }
    }
    return pixelCount == 0 ? NotMeasured : static_cast<int>(sum / pixelCount);
}

// The page's own median, if its separators are long enough together to tell.
int estimateReferenceStrength(int typical, int pageLength, const CGradientSeparatorsList& separators)
{
    std::vector<CWeightedValue<int>> sample;
    int64_t totalLength = 0;
    for (const CGradientSeparatorListNode& separator : separators) {
        Korv::Assert(separator->Length() > 0);
        sample.push_back({separator->Strength(), separator->Length()});
        totalLength += separator->Length();
    }
    // With a positive page length, an empty list also returns here, so the quantile below gets a
    // non-empty sample.
    if (totalLength < pageLength)
        return (DefaultReference * typical).Trunc();
    // Long separators weigh more than short ones. With a typical strength of 40, a median of 100
    // is cut to 80 and one of 10 is raised to 20.
    return std::clamp(
        GetWeightedQuantile(sample, {1, 2}), (MinReference * typical).Trunc(), (MaxReference * typical).Trunc());
}

} // namespace

void MeasureGradientStrengths(const CGradientRleImage& image, Korv::rational scale, CGradientSeparatorsList& separators)
{
    SortByPosition(separators, TSortEdge::Top);
    const Image::CRleImageReader reader(Korv::NotNull(image.GetImage()));
    const CGradientRleImageData& data = Korv::NotNull(image.GetData());
    for (CGradientSeparatorListNode& separator : separators) {
        const CSRect rect = ScaleRectByRational(separator.Rect(), scale);
        // A bottom of 0 still passes, because row 0 is then the row just below. A rectangle
        // outside these bounds keeps the strength it had.
        if (rect.Top < reader.Height() && rect.Bottom >= 0)
            separator->SetStrength(measureStrength(reader, data, rect));
    }
}

void ScoreGradientSeparators(const CGradientStrengths& strengths, int pageLength, CGradientSeparatorsList& separators)
{
    Korv::Assert(0 <= strengths.Low && strengths.Low <= strengths.Typical);
    CGradientSeparatorsList bornDigital, unmeasured;
    // Born-digital separators leave first, so that one without a strength is not lowered as
    // unmeasured.
    separators.MoveIf(bornDigital, [](const auto& separator) { return separator->XInfo() != nullptr; });
    separators.MoveIf(unmeasured, [](const auto& separator) { return separator->Strength() == NotMeasured; });

    const int reference = estimateReferenceStrength(strengths.Typical, pageLength, separators);
    for (CGradientSeparatorListNode& separator : separators)
        LowerQuality(separator.Object(), RisingRamp(separator->Strength(), strengths.Low, reference));
    for (CGradientSeparatorListNode& separator : unmeasured)
        LowerQuality(separator.Object(), UnmeasuredFactor);

    separators.Append(bornDigital);
    separators.Append(unmeasured);
}

} // namespace Pagora
