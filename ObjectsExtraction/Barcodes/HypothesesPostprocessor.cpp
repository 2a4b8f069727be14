/*
 * Changes and extends the caller's list of hypotheses in place, in a fixed order of stages.
 * Four-bar codes are marked and added first, because orienting them and leaving them uncut both
 * depend on their types. The hypotheses present at construction occupy the first initialCount
 * places throughout, and only these are cut or merged; everything new is appended behind them. The
 * cut-outs are matched to hypotheses by index, so they are prepared before cutting makes the list
 * grow.
 */
#include "ObjectsExtraction/Barcodes/HypothesesPostprocessor.h"

#include "ObjectsExtraction/Barcodes/FourBarCodes.h"
#include "Toolset/Images/ImageTransforms.h"
#include "Toolset/Images/Regions.h"

#include <climits>
#include <cmath>

namespace Pagora {

namespace {

// Pieces of one code are merged only when one is at least 3 / 2 times the other.
constexpr int MergeAreaRatioNumerator = 3;
constexpr int MergeAreaRatioDenominator = 2;
// And lie closer than this share of the larger one's shorter side.
constexpr double MaxMergeDistanceShare = 0.5;
// The types that merged pieces may have.
inline constexpr CBarcodeTypeSet MergedTypes = MergeableBarcodeTypes | AdditionalBarcodeTypes;
constexpr int LinearClass = 0;

} // namespace

// The requested types and the list are kept by reference, so both must outlive this object. The
// initial count is taken here, so the list must already hold the pass's hypotheses and must not be
// reordered before Run.
CBarcodeDetector::CHypothesesPostprocessor::CHypothesesPostprocessor(const Image::IImage& pageImage,
    const Image::IImage& maskImage, const Image::IRegion& componentsRegion, float marginRatio,
    const CBarcodeTypeSet& requestedTypes, bool isFramed, CBarcodeHypotheses& hypotheses) :
    CDebugInfoLogger(pageImage),
    pageImage(&pageImage), maskImage(&maskImage), marginRatio(marginRatio), requestedTypes(requestedTypes),
    isFramed(isFramed), hypotheses(hypotheses), initialCount(static_cast<int>(hypotheses.size())),
    componentsRegion(&componentsRegion)
{
    Korv::Assert(Image::IsBWImage(pageImage));
    Korv::Assert(Image::IsBWImage(maskImage));
}

CBarcodeDetector::CHypothesesPostprocessor::~CHypothesesPostprocessor() = default;

void CBarcodeDetector::CHypothesesPostprocessor::Run()
{
    markFourBarHypotheses();
    if (isFramed)
        addFrameBarHypotheses();
    orientLargeFourBarHypotheses();
    if (initialCount != 0) {
        prepareCuts();
        applyCuts();
        mergeHypotheses();
    }
    cuts.clear();
}

void CBarcodeDetector::CHypothesesPostprocessor::markFourBarHypotheses()
{
    // Four-bar types replace the hypothesis's former types rather than joining them, and applyCuts
    // later skips a hypothesis whose types equal exactly this set.
    if (!requestedTypes.Intersects(FourBarTypes))
        return;
    for (CBarcodeHypothesis& hypothesis : hypotheses) {
        if (hypothesis.Types == FourBarTypes)
            continue;
        if (IsFourBarImage(*CutImage(*pageImage, *hypothesis.Region, Image::WhiteColor)))
            hypothesis.Types = FourBarTypes;
    }
}

void CBarcodeDetector::CHypothesesPostprocessor::addFrameBarHypotheses()
{
    if (!requestedTypes.Intersects(FourBarTypes))
        return;
    const Image::CImageInfo pageSize{pageImage->GetWidth(), pageImage->GetHeight(), 0, 0};
    // Stretching the mask to the page's size first makes the bars come out in page pixels. Nearest
    // sampling brings in no gray values, which FindFrameBars would reject.
    const Korv::CPtr<Image::IImage> mask = StretchImage(*maskImage, pageSize, Image::TStretchMode::Nearest);
    Korv::Assert(Image::GetImageSize(*mask) == Image::GetImageSize(*pageImage));
    for (const Korv::CRect& bar : FindFrameBars(*mask, marginRatio)) {
        Korv::Assert(!bar.IsEmpty());
        hypotheses.push_back({.Region = CreateRegionFromRect(bar & getPageRect()), .Types = FourBarTypes});
    }
}

void CBarcodeDetector::CHypothesesPostprocessor::orientLargeFourBarHypotheses()
{
    const Korv::CRect page = getPageRect();
    for (CBarcodeHypothesis& hypothesis : hypotheses) {
        if (hypothesis.Types != FourBarTypes)
            continue;
        const Korv::CRect bounds = hypothesis.Region->GetBoundingRect();
        // Large means longer than half the page in at least one direction. On a page 1000 wide and
        // 1400 high, a code 60 wide and 1300 high gets the angle 0 when its left is 0, and 180
        // when its left is 930, since 1860 is not below 1000.
        if (2 * bounds.Height() <= page.Height() && 2 * bounds.Width() <= page.Width())
            continue;
        // A code this large runs along the page's edge, and its bars point away from the edge it lies on.
        if (bounds.Width() < bounds.Height())
            hypothesis.Angle = 2 * bounds.Left < page.Width() ? 0 : 180;
        else
            hypothesis.Angle = 2 * bounds.Top < page.Height() ? 90 : -90;
    }
}

void CBarcodeDetector::CHypothesesPostprocessor::mergeHypotheses()
{
    if (hypotheses.size() < 2 || !requestedTypes.Intersects(MergeableBarcodeTypes))
        return;
    // Takes an index and looks the hypothesis up afresh on each call, so it stays valid after the
    // list has grown.
    const auto isMergeable = [this](int index) {
        const CBarcodeHypothesis& hypothesis = hypotheses[index];
        return hypothesis.ClassRanking[0] == LinearClass && hypothesis.Types.Intersects(MergeableBarcodeTypes);
    };
    // Both loops stop at the initial count, so cut pieces, frame bars and hypotheses merged here
    // are not merged again.
    for (int first = 0; first + 1 < initialCount; ++first) {
        for (int second = first + 1; second < initialCount; ++second) {
            if (!isMergeable(first) || !isMergeable(second) || !canMergeHypotheses(first, second))
                continue;
            // The list grows below, so nothing may refer into it.
            const CBarcodeHypothesis firstHypothesis = hypotheses[first];
            const CBarcodeHypothesis secondHypothesis = hypotheses[second];
            // The angle, types and ranking come from the hypothesis with the larger bounding box,
            // or from the second when they are equal.
            const bool isFirstBase =
                firstHypothesis.Region->GetBoundingRect().Area() > secondHypothesis.Region->GetBoundingRect().Area();
            const CBarcodeHypothesis& base = isFirstBase ? firstHypothesis : secondHypothesis;
            // The union is made on a clone, because both original hypotheses stay in the list with
            // their own regions.
            const Korv::CPtr<Image::IRegion> region = secondHypothesis.Region->Clone();
            region->Unite(*firstHypothesis.Region);
            hypotheses.push_back({.Region = region,
                .Angle = base.Angle,
                .Types = base.Types & requestedTypes & MergedTypes,
                .ClassRanking = base.ClassRanking});
        }
    }
}

bool CBarcodeDetector::CHypothesesPostprocessor::canMergeHypotheses(int first, int second) const
{
    const Image::IRegion& firstRegion = Korv::NotNull(hypotheses[first].Region);
    const Image::IRegion& secondRegion = Korv::NotNull(hypotheses[second].Region);
    const int64_t firstArea = firstRegion.GetArea();
    const int64_t secondArea = secondRegion.GetArea();
    const int64_t big = std::max(firstArea, secondArea);
    const int64_t small = std::min(firstArea, secondArea);
    // Areas of 900 and 500 pass, as 1800 is not below 1500; areas of 900 and 700 fail, as 1800 is
    // below 2100.
    if (MergeAreaRatioDenominator * big < MergeAreaRatioNumerator * small)
        return false;

    const bool isFirstBigger = firstArea > secondArea;
    const Korv::CRect bigger = (isFirstBigger ? firstRegion : secondRegion).GetBoundingRect();
    const Korv::CRect smaller = (isFirstBigger ? secondRegion : firstRegion).GetBoundingRect();
    // The distance is squared until here. A region without outline points gives about 46341, which
    // is too far for any box whose shorter side is under 92681 pixels.
    const double distance = std::sqrt(static_cast<double>(GetMinPointDistance(firstRegion, secondRegion)));
    if (distance > MaxMergeDistanceShare * std::min(bigger.Width(), bigger.Height()))
        return false;
    // Pieces of one code lie one after the other along the bars, not beside each other across them.
    if (bigger.Width() <= bigger.Height())
        return !IntervalsOverlapStrongly(bigger.Top, bigger.Bottom, smaller.Top, smaller.Bottom);
    // A box wider than high is compared by its horizontal spans, and any other by its vertical
    // ones.
    return !IntervalsOverlapStrongly(bigger.Left, bigger.Right, smaller.Left, smaller.Right);
}

bool IntervalsOverlapStrongly(int firstStart, int firstEnd, int secondStart, int secondEnd)
{
    Korv::Assert(firstStart < firstEnd && secondStart < secondEnd);
    Korv::Assert(firstStart >= 0 && secondStart >= 0);
    const bool isSecondLonger = secondEnd - secondStart > firstEnd - firstStart;
    const CInterval longer = isSecondLonger ? CInterval{secondStart, secondEnd} : CInterval{firstStart, firstEnd};
    const CInterval shorter = isSecondLonger ? CInterval{firstStart, firstEnd} : CInterval{secondStart, secondEnd};
    // The ends are exclusive, so intervals that merely touch do not overlap.
    if (shorter.Begin >= longer.End || longer.Begin >= shorter.End)
        return false;
    if (longer.Contains(shorter))
        return true;
    // With containment ruled out, the shorter interval sticks out at one end only, and its start
    // tells which. For [0, 100) and [70, 130) the overlap is 30, and 120 > 100 makes it strong;
    // for [0, 100) and [80, 140) it is 20, and 80 is not enough.
    const int overlap = shorter.Begin >= longer.Begin ? longer.End - shorter.Begin : shorter.End - longer.Begin;
    return 4 * overlap > longer.Length();
}

// Compares every pair of outline points, so the cost grows with the product of the two counts. The
// squares are summed in 64 bits, and a result above INT_MAX is reported as INT_MAX.
int64_t GetMinPointDistance(const Image::IRegion& first, const Image::IRegion& second)
{
    int64_t least = INT_MAX;
    const std::vector<Korv::CPoint> secondPoints = second.GetOutlinePoints();
    for (const Korv::CPoint a : first.GetOutlinePoints()) {
        for (const Korv::CPoint b : secondPoints) {
            const int64_t dx = a.X - b.X;
            const int64_t dy = a.Y - b.Y;
            least = std::min(least, dx * dx + dy * dy);
        }
    }
    return least;
}

} // namespace Pagora
