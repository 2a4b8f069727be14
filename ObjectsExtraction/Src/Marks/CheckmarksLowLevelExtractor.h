// The limits and measuring tools that the square and the round checkmark extractors share: the shape test, the
// mostly-overlapping test, the stroke projections of a rectangle and the search for a border in a projection.
#pragma once

#include "Inc/SRect.h"
#include "Platform/Image/Image.h"
#include "Platform/Objects/Quality.h"
#include "Toolset/Statistics/HistogramObject.h"

#include <optional>

namespace Pagora {

// The row projection holds, for each row, one more than the pixels of each stroke inside the rectangle; the column
// projection how many strokes cover each column. Both are made by the caller over the rectangle's rows and columns.
void CalculateRunProjections(
    const Image::IImage& image, const CSRect& rect, CHistogramObject& rows, CHistogramObject& columns);

// |a - b| over the smaller of the two, which counts as at least 1.
Korv::rational RelativeDifference(int a, int b);

// Which end of a range a border lies at.
enum class TBorderSide { Start, End };

// A border of a mark in a projection: its height and the cells [SpanStart, SpanEnd) that it covers.
struct CProjectionPeak {
    int Peak = 0;
    int SpanStart = 0;
    int SpanEnd = 0;

    int Span() const { return SpanEnd - SpanStart; }
};

class CCheckmarksLowLevelExtractorBase {
public:
    CCheckmarksLowLevelExtractorBase(const Image::IImage& image, Korv::rational minSideRatio);

    int Resolution() const { return static_cast<int>(resolution); }
    const Image::IImage& PageImage() const { return *image; }
    CSRect PageRect() const { return CSRect(Korv::CSize{image->GetInfo().Width, image->GetInfo().Height}); }

    // The shorter side of a mark is at least MinSide, its longer side at most MaxSide, in pixels.
    Korv::rational MinSide() const { return minSideRatio * resolution; }
    Korv::rational MaxSide() const { return MaxSideRatio * resolution; }

    // A box or a circle is not much taller than wide, and between a twelfth of an inch or so and half an inch.
    bool IsCandidateShape(const CSRect& rect) const;
    // Whether each of the two spans covers most of the larger of the two.
    bool AreMostlyOverlapping(const CSRect& a, const CSRect& b) const;

    // The highest cell of [from, to), which must not be empty, and the band of cells around it that stand well above
    // the rest of the range; nothing when the range is flat or blank.
    std::optional<CProjectionPeak> FindProjectionPeak(
        const CHistogramObject& projection, int from, int to, TBorderSide side) const;

private:
    static constexpr Korv::rational MaxSideRatio{1, 2};
    static constexpr Korv::rational MaxHeightToWidth{13, 10};
    static constexpr Korv::rational MaxWidthToHeight{5, 2};
    static constexpr Korv::rational OverlapRatio{9, 10};
    // The border is the band of cells that reach this share of the peak.
    static constexpr Korv::rational PeakLevelRatio{4, 5};
    // A projection whose mean is nearly its peak has no border that stands out.
    static constexpr Korv::rational MaxMeanToPeak{9, 10};

    // In inches; that of a square may be a little shorter than that of a round mark.
    Korv::rational minSideRatio;
    unsigned resolution;
    Korv::CPtr<const Image::IImage> image;
};

} // namespace Pagora
