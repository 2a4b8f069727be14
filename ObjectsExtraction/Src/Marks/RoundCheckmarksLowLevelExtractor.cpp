/*
 * Looks for round marks in the rectangle of a word fragment, first as one mark and, only if that
 * fails, as a row of separate components. Both ways go through the same test: a ring is measured
 * on projections of an image drawn from its outline alone, and what is not a ring may still pass
 * as a filled disc. Rings are measured in coordinates local to their rectangle and shifted back to
 * the page before the candidate is handed on. Candidates become list nodes only once the whole
 * fragment or the row has been accepted.
 */
#include "ObjectsExtraction/Src/Marks/RoundCheckmarksLowLevelExtractor.h"

#include "ObjectsExtraction/Src/Marks/PossibleCircles.h"

#include <cmath>

namespace Pagora {
namespace {

struct CMiddleStatistics {
    int Mean;
    int Variance;
};

// The middle cells of a projection. The sums are divided by one more than the number of cells.
CMiddleStatistics CalculateMiddleStatistics(const CHistogramObject& projection, int from, int to)
{
    // The range is half-open and needs at least one cell; its end must lie below the projection's
    // own end, not on it.
    Korv::Assert(from >= projection.Begin() && to <= projection.End() - 1 && to > from);
    int sum = 0;
    int squares = 0;
    for (int x = from; x < to; ++x) {
        sum += projection[x];
        squares += projection[x] * projection[x];
    }
    // Three cells of 4 give a sum of 12 and a count of 4, so the mean is 3 and the variance 48 / 4
    // - 144 / 16 = 3. An even projection thus does not come out as zero, which matters when the
    // variance limits are changed.
    const double count = to - from + 1;
    return {static_cast<int>(std::floor(sum / count)),
        static_cast<int>(std::floor(squares / count - static_cast<double>(sum) * sum / (count * count)))};
}

// A border whose length is a sensible share of the side: neither a dot nor longer than the side.
CQuality CalculateBorderPeakQuality(Korv::rational share, const CRationalRange& lower, const CRationalRange& upper)
{
    // The two ranges leave a plateau between them: with the bounds 0 to 1/4 and 3/4 to 21/20, a
    // border half as long as the side lies above the first and below the second.
    return MultiplyQualities(CalculateRisingQuality(share, lower), CalculateFallingQuality(share, upper));
}

} // namespace

// The page raster is kept by reference, so it must outlive the extractor.
CRoundCheckmarksLowLevelExtractor::CRoundCheckmarksLowLevelExtractor(
    const Image::IImage& image, const CExtendedRleImage& pageRaster, const CRasterComponents& frameComponents) :
    CCheckmarksLowLevelExtractorBase(image, MinSideRatio),
    pageRaster(pageRaster), frameComponents(&frameComponents)
{}

// The list is touched only after a test has succeeded, so a false result leaves it as it was.
bool CRoundCheckmarksLowLevelExtractor::DetectRoundCheckmarks(const CSRect& fragmentRect, CCheckmarksList& rounds) const
{
    CRasterObjectInfo info;
    for (const CRasterComponent* component : frameComponents->GetNearbyRectObjects(fragmentRect))
        info.AddComponent(*component);

    CCheckmarkCandidate whole{.Type = TCheckmarkType::Round};
    if (TestWholeCandidate(fragmentRect, info, whole)) {
        whole.SetComponents(info);
        rounds.AddLast(CreateCheckmarkNode(whole));
        return true;
    }
    std::vector<CCheckmarkCandidate> marks;
    if (!SplitIntoMarks(fragmentRect, info, marks))
        return false;
    for (const CCheckmarkCandidate& mark : marks)
        rounds.AddLast(CreateCheckmarkNode(mark));
    return true;
}

// Nothing is written to the candidate unless the test succeeds, because the ring measurement fills
// it only after its quality has passed.
bool CRoundCheckmarksLowLevelExtractor::TestWholeCandidate(
    const CSRect& rect, const CRasterObjectInfo& info, CCheckmarkCandidate& candidate) const
{
    if (!IsCandidateShape(rect))
        return false;
    // The density limits keep the two kinds apart: in a 20 by 20 rectangle a ring may have at most
    // 177 black pixels and a disc needs at least 240, so a mark with 200 is neither.
    if (extractRing(rect, info, candidate))
        return true;
    if (!isDiscProfile(info.Properties(), rect) || !FindPossibleCircles(PageImage(), rect))
        return false;
    candidate.Rect = rect;
    // A ring must score above half, so a disc, which gets exactly half, ranks below every accepted
    // ring.
    candidate.Quality = HalfQuality;
    candidate.Type = TCheckmarkType::Round;
    candidate.SetComponents(info);
    return true;
}

bool CRoundCheckmarksLowLevelExtractor::SplitIntoMarks(
    const CSRect& fragmentRect, const CRasterObjectInfo& info, std::vector<CCheckmarkCandidate>& marks) const
{
    marks.clear();
    // A row of marks may be wide, but no taller than one of them.
    if (Korv::rational(fragmentRect.Height()) > MaxFragmentHeightToWidth * fragmentRect.Width()
        || Korv::rational(fragmentRect.ShorterSide()) < MinSide() || Korv::rational(fragmentRect.Height()) > MaxSide())
        return false;
    std::vector<const CRasterComponent*> components(info.Components().begin(), info.Components().end());
    // A single component that nearly fills the fragment is no row, and testing it alone would
    // nearly repeat the test of the whole.
    if (components.size() == 1 && AreMostlyOverlapping(components.front()->Rect(), fragmentRect))
        return false;
    // The gaps below are measured from left to right and make sense only in this order.
    std::ranges::stable_sort(components, {}, [](const CRasterComponent* component) { return component->Rect().Left; });

    const auto testAlone = [&](const CRasterComponent& component) -> std::optional<CCheckmarkCandidate> {
        CRasterObjectInfo alone;
        alone.AddComponent(component);
        // The type set here does not last, since both the ring and the disc branch set it to round
        // when they succeed.
        CCheckmarkCandidate candidate{.Type = TCheckmarkType::Square};
        if (!TestWholeCandidate(component.Rect(), alone, candidate))
            return std::nullopt;
        return candidate;
    };

    auto next = components.begin();
    // The step to the next component still runs after a hit, so the second scan starts just behind
    // the first mark. The width limit applies to this search only; later components are chosen by
    // their gap.
    for (; next != components.end() && marks.empty(); ++next) {
        if ((*next)->Rect().Width() > MinComponentWidth) {
            if (auto first = testAlone(**next))
                marks.push_back(std::move(*first));
        }
    }
    if (marks.empty())
        return false;

    // Relies on each candidate from testAlone holding exactly the component it was tested with.
    const CRasterComponent* last = marks.back().Components.front();
    std::optional<int> referenceGap;
    for (; next != components.end(); ++next) {
        const CRasterComponent& component = **next;
        const int gap = component.Rect().Left - last->Rect().Right;
        if (AreMostlyOverlapping(component.Rect(), last->Rect()) || gap <= 0)
            continue;
        // The first component clear of the mark sets the gap, even if it then fails the test
        // itself. The value stays fixed, so small deviations cannot add up along the row.
        if (!referenceGap)
            referenceGap = gap;
        // With a reference gap of 10, a gap of 13 is accepted and one of 14 is not. Gaps are
        // counted from the last accepted mark, so once one is too wide, the later ones are too
        // wide as well and the row has ended.
        if (std::abs(gap - *referenceGap) > GapTolerance)
            continue;
        if (auto mark = testAlone(component)) {
            last = &component;
            marks.push_back(std::move(*mark));
        }
    }
    return true;
}

bool CRoundCheckmarksLowLevelExtractor::IsRoundCheckmarkCandidateShape(
    const CRasterProperties& properties, const CSRect& rect)
{
    return Korv::rational(properties.BlackPixelCount, rect.Area()) <= MaxRingDensity
        && RingRunRatioRange.Contains({properties.HorizontalStrokeCount, rect.Width()})
        && RingRunRatioRange.Contains({properties.VerticalStrokeCount, rect.Height()});
}

bool CRoundCheckmarksLowLevelExtractor::isDiscProfile(const CRasterProperties& properties, const CSRect& rect)
{
    // The longest run must reach a third of the width, for example 7 pixels out of 21.
    return Korv::rational(properties.BlackPixelCount, rect.Area()) >= MinDiscDensity
        && DiscRunRatioRange.Contains({properties.HorizontalStrokeCount, rect.Width()})
        && DiscRunRatioRange.Contains({properties.VerticalStrokeCount, rect.Height()})
        && Korv::rational(properties.MaxHorizontalStroke, rect.Width()) >= MinDiscLongestRun;
}

bool CRoundCheckmarksLowLevelExtractor::extractRing(
    const CSRect& rect, const CRasterObjectInfo& info, CCheckmarkCandidate& candidate) const
{
    if (!IsRoundCheckmarkCandidateShape(info.Properties(), rect))
        return false;
    // A rectangle of 25 by 25 shrinks by 2 pixels on each side. A dot left in the image would
    // darken the middle of the projections, which has to be nearly empty for a ring.
    const CSRect inner =
        rect.Inflated(-(InnerMarginRatio * rect.Width()).Floor(), -(InnerMarginRatio * rect.Height()).Floor());
    std::vector<const CRasterComponent*> outline;
    for (const CRasterComponent* component : frameComponents->GetNearbyRectObjects(rect)) {
        if (!inner.Contains(component->Rect()))
            outline.push_back(component);
    }

    const Korv::CPtr<Image::IImage> image = pageRaster.CreateImage(rect, outline);
    const CSRect local(Korv::CSize{rect.Width(), rect.Height()});
    CHistogramObject rows(local.Rows());
    CHistogramObject columns(local.Columns());
    CalculateRunProjections(*image, local, rows, columns);
    if (!ExtractRoundCheckmark(local, rows, columns, candidate))
        return false;
    candidate.Rect = candidate.Rect.Shifted(rect.Left, rect.Top);
    // The components come from the info and not from the outline, so a dot that the info holds
    // stays part of the mark although it was not measured.
    candidate.SetComponents(info);
    return true;
}

bool CRoundCheckmarksLowLevelExtractor::ExtractRoundCheckmark(const CSRect& localRect, const CHistogramObject& rows,
    const CHistogramObject& columns, CCheckmarkCandidate& candidate) const
{
    const CSPoint center = localRect.Center();
    const auto left = FindProjectionPeak(columns, localRect.Left, center.X, TBorderSide::Start);
    const auto top = FindProjectionPeak(rows, localRect.Top, center.Y, TBorderSide::Start);
    const auto right = FindProjectionPeak(columns, center.X, localRect.Right, TBorderSide::End);
    const auto bottom = FindProjectionPeak(rows, center.Y, localRect.Bottom, TBorderSide::End);
    // Opposite borders must be apart, or one thick band across the centre could serve as both.
    if (!left || !top || !right || !bottom || right->SpanStart <= left->SpanEnd || bottom->SpanStart <= top->SpanEnd)
        return false;

    // The middle half of the image along each axis, which a ring crosses twice.
    const int imageWidth = localRect.Width();
    const int imageHeight = localRect.Height();
    // For a width of 20 these are the columns 5 to 14.
    const auto [columnMean, columnVariance] =
        CalculateMiddleStatistics(columns, localRect.Left + imageWidth / 4, localRect.Right - imageWidth / 4);
    const auto [rowMean, rowVariance] =
        CalculateMiddleStatistics(rows, localRect.Top + imageHeight / 4, localRect.Bottom - imageHeight / 4);
    // The ring between the outer edges of its borders.
    const int width = right->SpanEnd - left->SpanStart;
    const int height = bottom->SpanEnd - top->SpanStart;
    Korv::Assert(width >= 1 && height >= 1);

    const auto ratio = [](int part, int whole) { return Korv::rational(part, whole); };
    const auto peakQuality = [&](int peak, int side) {
        return CalculateBorderPeakQuality(ratio(peak, side), BorderPeakLowerRange, BorderPeakUpperRange);
    };
    // Wide marks are tolerated more than tall ones: 40 by 20 gives a ratio of 2, where the width
    // range only begins, while 20 by 40 also gives 2 but lies past the 3/2 that ends the height
    // range. Left and right peaks are compared with the height, top and bottom ones with the
    // width, as each border runs along that side. The middle is held against the weaker border of
    // each pair.
    const CQuality quality = MultiplyQualities(CalculateFallingQuality(ratio(width, height), WidthToHeightRange),
        CalculateFallingQuality(ratio(height, width), HeightToWidthRange), peakQuality(left->Peak, height),
        peakQuality(top->Peak, width), peakQuality(right->Peak, height), peakQuality(bottom->Peak, width),
        CalculateFallingQuality(RelativeDifference(left->Peak, right->Peak), BorderBalanceRange),
        CalculateFallingQuality(RelativeDifference(top->Peak, bottom->Peak), BorderBalanceRange),
        CalculateFallingQuality(ratio(left->Span(), width), BorderThicknessRange),
        CalculateFallingQuality(ratio(top->Span(), height), BorderThicknessRange),
        CalculateFallingQuality(ratio(right->Span(), width), BorderThicknessRange),
        CalculateFallingQuality(ratio(bottom->Span(), height), BorderThicknessRange),
        CalculateFallingQuality(ratio(columnMean, imageHeight), MiddleFillRange),
        CalculateFallingQuality(ratio(rowMean, imageWidth), MiddleFillRange),
        FallingRamp(columnVariance, MinMiddleVariance, MaxMiddleVariance),
        FallingRamp(rowVariance, MinMiddleVariance, MaxMiddleVariance),
        CalculateFallingQuality(ratio(columnMean, std::min(left->Peak, right->Peak)), MiddleToBorderRange),
        CalculateFallingQuality(ratio(rowMean, std::min(top->Peak, bottom->Peak)), MiddleToBorderRange));
    if (quality <= HalfQuality)
        return false;
    // Still in local coordinates; extractRing moves it to the page.
    candidate.Rect = {left->SpanStart, top->SpanStart, right->SpanEnd, bottom->SpanEnd};
    candidate.Quality = quality;
    candidate.Type = TCheckmarkType::Round;
    return true;
}

} // namespace Pagora
