#include "ObjectsExtraction/Barcodes/BarcodeMask.h"

#include "Platform/Image/ImageLines.h"
#include "Toolset/Dnn/DnnTools.h"
#include "Toolset/Images/ImageFunctions.h"
#include "Toolset/Images/ImageTransforms.h"
#include "Toolset/Statistics/NumericalTools.h"
#include "Toolset/Statistics/Projections.h"

#include <cmath>

namespace Pagora {

namespace {

constexpr int HistogramBinCount = 256;
// So many values keep the exact comparison of the splits within 128 bits: the square of 255 N^2 must fit. The largest
// plane is the barcodes head's, a quarter of the longest backbone image, below 8192 x 8192; the tiled pass's is about
// 2048 x 2048.
constexpr int64_t MaxOtsuValueCount = int64_t{1} << 27;
// Below these thresholds the network has seen nothing like a barcode.
constexpr float MinMaskThreshold = 0.1F;
constexpr Korv::CSize MeanWindow{3, 3};
constexpr int MaskLevel = 255;
constexpr int MaskBinarizationLevel = 127;
// A vector shorter than this has no direction to speak of.
constexpr double MinDirectionLength = 1e-8;
// A fifth of the profile at each end is its border.
constexpr int BorderShare = 5;

struct CVector {
    double X;
    double Y;
};

CVector getUnitVector(Korv::CPoint from, Korv::CPoint to)
{
    const CVector vector{static_cast<double>(to.X - from.X), static_cast<double>(to.Y - from.Y)};
    const double length = std::hypot(vector.X, vector.Y);
    return length <= MinDirectionLength ? vector : CVector{vector.X / length, vector.Y / length};
}

int64_t getSquaredLength(Korv::CPoint from, Korv::CPoint to)
{
    const int64_t dx = to.X - from.X;
    const int64_t dy = to.Y - from.Y;
    return dx * dx + dy * dy;
}

// The mean of the cells [from, to) of the profile, rounded; the sum of an empty range is 0.
int getRoundedMean(const CHistogramObject& profile, int from, int to)
{
    if (from >= to)
        return 0;
    return RoundHalfAwayFromZero(profile.GetMeanValue(from, to));
}

bool hasHeavyBorder(const CHistogramObject& profile)
{
    const int count = profile.Size();
    if (count < BorderShare)
        return false;
    const int border = count / BorderShare;
    const int middle = getRoundedMean(profile, border, count - border);
    const int first = getRoundedMean(profile, 0, border);
    const int last = getRoundedMean(profile, count - border, count - 1);
    return first > middle || last > middle;
}

// The splits are ranked by their between-class variance w0 w1 (u0 - u1)^2, exactly. Times N^2, which keeps the
// order, it is d^2 / (c (N - c)) with d = M c - m N, for the c values up to the bin, their weighted sum m, and the
// weighted sum M of all N values. As a `Korv::rational`, whose terms are 64-bit, the variance overflows on most planes
// of the whole-page pass (256 x 256), so the fraction is compared by its whole part and then by its proper remainder,
// in 128 bits. A long double would round, and could take a split over an earlier one that is exactly as good.
class CSplitVariance {
public:
    CSplitVariance() = default;
    CSplitVariance(int64_t difference, int64_t product)
    {
        Korv::Assert(product > 0);
        const TWide square = TWide{difference} * difference;
        whole = square / product;
        rest = static_cast<int64_t>(square % product);
        divisor = product;
    }

    bool operator>(const CSplitVariance& other) const
    {
        if (whole != other.whole)
            return whole > other.whole;
        return TWide{rest} * other.divisor > TWide{other.rest} * divisor;
    }

private:
    __extension__ using TWide = __int128;

    TWide whole = 0;
    int64_t rest = 0;
    int64_t divisor = 1;
};

} // namespace

Korv::rational CalculateOtsuThreshold(std::span<const float> values)
{
    std::array<int64_t, HistogramBinCount> bins{};
    for (const float value : values)
        ++bins[std::clamp(static_cast<int>(value * (HistogramBinCount - 1) + 0.5F), 0, HistogramBinCount - 1)];
    const auto total = static_cast<int64_t>(values.size());
    Korv::Assert(total <= MaxOtsuValueCount);
    int64_t weightedTotal = 0;
    for (int bin = 0; bin < HistogramBinCount; ++bin)
        weightedTotal += bin * bins[bin];

    int bin = 0;
    while (bin < HistogramBinCount && bins[bin] == 0)
        ++bin;
    if (bin == HistogramBinCount)
        return 0;
    int64_t count = bins[bin];
    int64_t weighted = bin * bins[bin];
    CSplitVariance bestVariance;
    int bestBin = 0;
    for (; bin < HistogramBinCount && count < total;) {
        const CSplitVariance variance(weightedTotal * count - weighted * total, count * (total - count));
        if (variance > bestVariance) {
            bestVariance = variance;
            bestBin = bin;
        }
        if (++bin < HistogramBinCount) {
            count += bins[bin];
            weighted += bin * bins[bin];
        }
    }
    return {bestBin, HistogramBinCount};
}

Korv::CPtr<Image::IImage> CreateBarcodeMask(const CBarcodeSegmentation& segmentation)
{
    const Korv::CSize size = segmentation.Size();
    const std::span<const float> plane = segmentation.MaskPlane();
    Korv::Assert(std::ssize(plane) == size.Area());
    const std::vector<float> means = DnnTools::BoxFilter(plane, size, MeanWindow);
    Korv::Assert(means.size() == plane.size());

    const auto planeThreshold = static_cast<float>(CalculateOtsuThreshold(plane).ToDouble());
    const auto meanThreshold = static_cast<float>(CalculateOtsuThreshold(means).ToDouble());
    if (planeThreshold < MinMaskThreshold || meanThreshold < MinMaskThreshold)
        return nullptr;

    const Korv::CPtr<Image::IImage> levels =
        CreateImageServices()->CreateImage(Image::TColorType::Gray, {size.Width, size.Height, 0, 0}, Image::WhiteColor);
    Image::CGrayImageWriter writer(*levels);
    for (int y = 0; y < size.Height; ++y) {
        const std::span<uint8_t> line = writer.Line(y);
        for (int x = 0; x < size.Width; ++x) {
            const size_t index = static_cast<size_t>(y) * size.Width + x;
            line[x] = plane[index] >= planeThreshold || means[index] >= meanThreshold ? MaskLevel : 0;
        }
    }
    return ConvertImageToBW(*levels, MaskBinarizationLevel);
}

double GetRotatedRectMargin(float marginRatio, const CRectCorners& corners)
{
    Korv::Assert(0 <= marginRatio && marginRatio < 0.5F);
    const auto shorterSide = static_cast<double>(
        std::min(getSquaredLength(corners[0], corners[1]), getSquaredLength(corners[1], corners[2])));
    return std::sqrt(shorterSide) * marginRatio / (1 - marginRatio);
}

CRectCorners ExpandRotatedRect(const CRectCorners& corners, float marginRatio)
{
    Korv::Assert(0 <= marginRatio && marginRatio < 0.5F);
    const double margin = GetRotatedRectMargin(marginRatio, corners);
    CRectCorners expanded;
    for (int i = 0; i < 4; ++i) {
        const Korv::CPoint corner = corners[i];
        const CVector fromPrevious = getUnitVector(corners[(i + 3) % 4], corner);
        const CVector fromNext = getUnitVector(corners[(i + 1) % 4], corner);
        expanded[i] = {RoundHalfAwayFromZero(corner.X + margin * (fromPrevious.X + fromNext.X)),
            RoundHalfAwayFromZero(corner.Y + margin * (fromPrevious.Y + fromNext.Y))};
    }
    return expanded;
}

double GetOutlineArea(const Zintrax::Geometry::CPolygon& outline)
{
    if (outline.Size() < 3)
        return 0;
    double doubled = 0;
    for (int i = 0; i < outline.Size(); ++i) {
        const Korv::CPoint a = outline[i];
        const Korv::CPoint b = outline[(i + 1) % outline.Size()];
        doubled += static_cast<double>(a.X) * b.Y - static_cast<double>(b.X) * a.Y;
    }
    return std::abs(doubled) / 2;
}

bool IsFramedMask(const Image::IImage& mask)
{
    const CProjections profiles = CalculateProjectionHistograms(mask);
    return hasHeavyBorder(profiles.Columns) && hasHeavyBorder(profiles.Rows);
}

} // namespace Pagora
