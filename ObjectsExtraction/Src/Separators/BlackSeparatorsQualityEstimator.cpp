/*
 * Rates a separator by multiplying a shape factor, taken from its length and thickness, by an
 * image factor read from the pixels. The image is consulted only if the shape leaves some quality.
 * There the lines beside the band are read from one image, and its breaks are counted in the
 * transposed one, where each row cuts across the band. Aggressive mode changes how breaks are
 * counted and how short the pieces may be.
 */
#include "ObjectsExtraction/Src/Separators/BlackSeparatorsQualityEstimator.h"

#include "Image/WhiteAreas.h"
#include "Platform/Image/ImageLines.h"

namespace Pagora {
namespace {

// The ends of the ramps, as multiples of the limits. They reach far beyond the values that occur, so that a separator
// just within a limit loses only a part of its quality.
constexpr int WorstLengthFactor = -6;
constexpr int BestLengthFactor = 4;
constexpr Korv::rational BestThicknessFactor{1, 4};
constexpr Korv::rational WorstThicknessFactor{10, 4};
constexpr int WorstRatioFactor = -1;
constexpr int BestRatioFactor = 2;

// The share of black in the line just beside a separator.
constexpr CRationalRange SideDensityRange{{1, 4}, 4};

// So much black, as a share of the thickness, may remain in a break.
constexpr Korv::rational MaxBreakResidue{1, 6};
constexpr Korv::rational MaxAggressiveBreakResidue{1, 7};
// A gap of a single line does not count as a break in aggressive mode.
constexpr int MinAggressiveBreakLines = 2;

// Each line of the rectangle is a cross-section. A break counts where the separator resumes after it.
int countBreaksByLines(const Image::IImage& image, const CSRect& rect, int maxResidue)
{
    Korv::Assert(maxResidue >= 0);
    const Image::CRleImageReader reader(image);
    int breakCount = 0;
    // Length of the current run of nearly white lines. A darker line resets it, so two gaps of one
    // line each never add up to a break.
    int openLines = 0;
    for (int y = rect.Top; y < rect.Bottom; ++y) {
        if (reader.Line(y).CountBlack(rect.Left, rect.Right - 1) <= maxResidue)
            ++openLines;
        else if (std::exchange(openLines, 0) >= MinAggressiveBreakLines)
            ++breakCount;
    }
    return breakCount;
}

} // namespace

CBlackSeparatorsQualityEstimator::CBlackSeparatorsQualityEstimator(const CBlackSeparatorLimits& limits,
    bool isAggressive, const Image::IImage& lineImage, const Image::IImage& crossImage) :
    limits(limits),
    isAggressive(isAggressive), lineImage(&lineImage), crossImage(&crossImage)
{}

void CBlackSeparatorsQualityEstimator::EstimateQualities(CBlackSeparatorsList& separators) const
{
    for (auto& node : separators)
        node.Object().SetQuality(EstimateQuality(node.Object()));
}

CQuality CBlackSeparatorsQualityEstimator::EstimateQuality(const CBlackSeparator& separator) const
{
    const CQuality shape = estimateShapeQuality(separator);
    return shape == WorstQuality ? shape : MultiplyQualities(shape, estimateImageQuality(separator));
}

CQuality CBlackSeparatorsQualityEstimator::estimateShapeQuality(const CBlackSeparator& separator) const
{
    const int length = separator.Length();
    const int thickness = separator.Thickness();
    // With a MinLength of 12 the length ramp runs from -72 to 48, and with a MaxThickness of 29
    // the thickness ramp falls from 7 to 72. For positive limits the length and ratio ramps start
    // below zero, so only excessive thickness can reach their worst end.
    return MultiplyQualities(
        RisingRamp(length, WorstLengthFactor * limits.MinLength, BestLengthFactor * limits.MinLength),
        FallingRamp(thickness, (BestThicknessFactor * limits.MaxThickness).Trunc(),
            (WorstThicknessFactor * limits.MaxThickness).Trunc()),
        RisingRamp(
            Korv::rational(length, thickness), WorstRatioFactor * limits.MinRatio, BestRatioFactor * limits.MinRatio));
}

CQuality CBlackSeparatorsQualityEstimator::estimateImageQuality(const CBlackSeparator& separator) const
{
    const Image::CRleImageReader reader(*lineImage);
    const CInterval along = separator.Along();
    const CInterval across = separator.Across();
    // The interval is half-open, so Begin - 1 and End are the lines just outside the band. Either
    // may lie beyond the image when the separator touches its edge.
    const int darkerSide = std::max(reader.LineOrEmpty(across.Begin - 1).CountBlack(along.Begin, along.End),
        reader.LineOrEmpty(across.End).CountBlack(along.Begin, along.End));
    const CQuality sides = CalculateFallingQuality({darkerSide, along.Length()}, SideDensityRange);
    // Breaks count only against a band with a dark side; a faint or broken rule on white ground
    // keeps its quality.
    if (sides == BestQuality)
        return sides;

    // Two breaks in a length of 120 make three pieces of 40 on average, gaps included.
    const int breakCount = countBreaks(separator);
    return breakCount == 0 ? sides : MultiplyQualities(sides, ratePieceLength(along.Length() / (breakCount + 1)));
}

int CBlackSeparatorsQualityEstimator::countBreaks(const CBlackSeparator& separator) const
{
    const CSRect rect = CSRect::FromRanges(TOrientation::Vertical, separator.Along(), separator.Across());
    // For a thickness of 10 the allowed residue rounds to 1 pixel in aggressive mode and to 2
    // otherwise.
    const Korv::rational thickness = separator.EstimateThickness();
    if (isAggressive)
        return countBreaksByLines(*crossImage, rect, Korv::RoundRational(thickness * MaxAggressiveBreakResidue));
    return CountFullWidthWhiteAreas(*crossImage, rect, Korv::RoundRational(thickness * MaxBreakResidue));
}

CQuality CBlackSeparatorsQualityEstimator::ratePieceLength(int length) const
{
    // With a MinLength of 12 the ramp spans 6 to 12 here, but 12 to 48 in normal mode.
    if (isAggressive)
        return RisingRamp(length, limits.MinLength / 2, limits.MinLength);
    return RisingRamp(length, limits.MinLength, BestLengthFactor * limits.MinLength);
}

} // namespace Pagora
