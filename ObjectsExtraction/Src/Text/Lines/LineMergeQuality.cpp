#include "ObjectsExtraction/Src/Text/Lines/LineMergeQuality.h"

#include "Platform/Objects/QualityUnion.h"
#include "Toolset/Statistics/NumericalTools.h"

namespace Pagora {

namespace {

// A ratio of the host's may have any terms. Doubles hold the products of ordinary ones exactly, and never overflow.
double timesNumerator(int value, Korv::rational ratio)
{
    return value * static_cast<double>(ratio.Numerator());
}

double timesDenominator(int value, Korv::rational ratio)
{
    return value * static_cast<double>(ratio.Denominator());
}

// A short line may well be thinner than a long one, for want of tall letters: the shorter, the more so.
int ScaleHeightDeficit(int deficit, int shorterLength, int longerLength, int height)
{
    Korv::Assert(deficit >= 0 && shorterLength <= longerLength && longerLength > 0);
    const int64_t length = std::min(shorterLength + std::max(0, shorterLength - 3 * height) / 2, longerLength);
    const int scaled = RoundedDivide(deficit * length * length, int64_t{longerLength} * longerLength);
    Korv::Assert(scaled <= deficit);
    return scaled;
}

} // namespace

struct CLineMergeQuality::CPair {
    const CLineFragment& Shorter;
    const CLineFragment& Longer;
    int MinHeight;
    int MaxHeight;
    int MaxLength;
    int Gap;
    int CrossOverlap;
};

CQuality CLineMergeQuality::CalculateMergeQuality(const CLineFragment& target, const CLineFragment& candidate) const
{
    const CInterval targetAlong = rules.Along(target.Rect()), candidateAlong = rules.Along(candidate.Rect());
    const CInterval targetAcross = rules.Across(target.Rect()), candidateAcross = rules.Across(candidate.Rect());
    if (Overlap(targetAcross, candidateAcross) < 1 || !isWithinMaxGap(targetAlong, candidateAlong))
        return WorstQuality;

    const bool isTargetShorter = targetAlong.Length() <= candidateAlong.Length();
    const int targetHeight = target.Height(), candidateHeight = candidate.Height();
    const CPair pair{.Shorter = isTargetShorter ? target : candidate,
        .Longer = isTargetShorter ? candidate : target,
        .MinHeight = std::min(targetHeight, candidateHeight),
        .MaxHeight = std::max(targetHeight, candidateHeight),
        .MaxLength = std::max(targetAlong.Length(), candidateAlong.Length()),
        .Gap = Gap(targetAlong, candidateAlong),
        .CrossOverlap = Overlap(targetAcross, candidateAcross)};

    CQuality quality = gapQuality(pair);
    if (quality < rules.MergeThreshold)
        return WorstQuality;
    quality = MultiplyQualities(quality, edgeQuality(pair, std::abs(targetAcross.Begin - candidateAcross.Begin)),
        edgeQuality(pair, std::abs(targetAcross.End - candidateAcross.End)));
    if (usesLengths)
        quality = MultiplyQualities(heightMatchQuality(pair), quality);
    if (quality < rules.MergeThreshold)
        return WorstQuality;

    const int thickness = Hull(targetAcross, candidateAcross).Length();
    if (rules.RelaxedMergeRules || rules.HieroglyphLineRules)
        quality = MultiplyQualities(quality, FallingRamp(thickness, pair.MinHeight, 6 * pair.MinHeight));
    if (keepsDigitGroupsApart)
        quality = MultiplyQualities(quality, FallingRamp(thickness, pair.MinHeight, 4 * pair.MinHeight));
    return quality;
}

CQuality CLineMergeQuality::CalculateCrossOverlapQuality(const CSRect& first, const CSRect& second) const
{
    const int thickness = std::max(rules.Across(first).Length(), rules.Across(second).Length());
    const CQuality quality =
        RisingRamp(5 * Overlap(rules.Across(first), rules.Across(second)), thickness, 3 * thickness);
    return quality < rules.MergeThreshold ? WorstQuality : quality;
}

bool CLineMergeQuality::isWithinMaxGap(CInterval target, CInterval candidate) const
{
    if (rules.MaxLineGap == ILineFragmentsBuilderingParams::NoGapLimit)
        return true;
    return SignedOverlap(target.Inflated(std::clamp(rules.MaxLineGap, -UINT16_MAX, UINT16_MAX)), candidate) >= 1;
}

// Best up to half the allowed gap, and half as good at the limit.
CQuality CLineMergeQuality::gapQuality(const CPair& pair) const
{
    const double gap = timesDenominator(pair.Gap, rules.MaxGapToHeightRatio);
    const double limitByHeight = timesNumerator(pair.MaxHeight, rules.MaxGapToHeightRatio);
    if (gap > limitByHeight)
        return WorstQuality;
    const CQuality byHeight = FallingRamp(2 * gap, limitByHeight, 3 * limitByHeight);
    if (!usesLengths)
        return byHeight;
    const double limitByLength = timesNumerator(pair.MaxLength, rules.MaxGapToHeightRatio);
    return MultiplyQualities(byHeight, FallingRamp(2 * gap, limitByLength, 3 * limitByLength));
}

// The shift is that between the upper edges of the two lines, or between the lower ones.
CQuality CLineMergeQuality::edgeQuality(const CPair& pair, int shift) const
{
    const double scaledShift = timesDenominator(shift, rules.MaxEdgeShiftToOverlapRatio);
    const double limit = timesNumerator(pair.CrossOverlap, rules.MaxEdgeShiftToOverlapRatio);
    if (!rules.RelaxedMergeRules && scaledShift > limit)
        return WorstQuality;
    return FallingRamp(edgeStrictness(pair) * scaledShift, 3 * limit, 8 * limit);
}

// The weight of a shift. The relaxed rules forgive more between close lines, and less between distant ones.
int CLineMergeQuality::edgeStrictness(const CPair& pair) const
{
    constexpr int Usual = 6, Least = 4, Range = 3;
    if (!rules.RelaxedMergeRules)
        return Usual;
    const auto rise = [&](int fromGap, int toGap) {
        return RoundedDivide(Range * RisingRamp(pair.Gap, fromGap, toGap), CQuality::Scale);
    };
    return Least + rise(0, pair.MinHeight)
        + (rules.HieroglyphLineRules ? rise(pair.MinHeight - 1, pair.MaxHeight + 1) : 0);
}

// Once a line is a few characters long, its height can be trusted, and whatever joins it must match.
CQuality CLineMergeQuality::heightMatchQuality(const CPair& pair) const
{
    int difference = pair.Shorter.Height() - pair.Longer.Height();
    if (difference < 0) {
        difference =
            ScaleHeightDeficit(-difference, rules.Along(pair.Shorter.Rect()).Length(), pair.MaxLength, pair.MaxHeight);
    }
    return UniteQualities(FallingRamp(pair.MaxLength, 3 * pair.MaxHeight, 4 * pair.MaxHeight),
        FallingRamp(difference, pair.MaxHeight / 9, 4 * pair.MaxHeight / 9));
}

} // namespace Pagora
