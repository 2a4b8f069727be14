#include "ObjectsExtraction/Barcodes/FourBarCodes.h"

#include "ObjectsExtraction/Barcodes/ProjectionSplit.h"
#include "Platform/Image/ImageLines.h"
#include "Platform/Korv/Rational.h"
#include "Toolset/Images/ImageTransforms.h"
#include "Toolset/Statistics/NumericalTools.h"
#include "Toolset/Statistics/Projections.h"

#include <algorithm>
#include <array>
#include <limits>

namespace Pagora {

namespace {

constexpr int FourBars = 4;
// A bar rises above this share of the profile's mean.
constexpr int BarMeanDivisor = 5;
// The wide bars are this many times as long as the narrow ones.
constexpr Korv::rational MinWideToNarrow{8, 5};
constexpr Korv::rational MaxWideToNarrow{18, 5};
// The bars are at least twice as long as the code is wide.
constexpr int MinLengthToWidth = 2;
// A border bar is at least so many cells wide; a shorter profile has none.
constexpr int MinBorderBarCells = 9;

int countLongStrokes(const Image::IImage& image)
{
    const Image::CRleImageReader reader(image);
    int count = 0;
    for (int y = 0; y < reader.Height(); ++y)
        count += static_cast<int>(std::ranges::count_if(reader.Line(y), [](CRleStroke s) { return s.Length() > 1; }));
    return count;
}

// The bars become upright: their strokes along the lines are the shorter ones.
Korv::CPtr<const Image::IImage> orientFourBarImage(const Image::IImage& image)
{
    Korv::CPtr<const Image::IImage> transposed = TransposeBWImage(image);
    if (countLongStrokes(*transposed) > countLongStrokes(image))
        return transposed;
    return &image;
}

float getMarginFactor(float marginRatio)
{
    Korv::Assert(0 <= marginRatio && marginRatio < 0.5F);
    return marginRatio > std::numeric_limits<float>::epsilon() ? marginRatio / (1 - marginRatio) : 0.F;
}

int getMargin(int length, float factor)
{
    return RoundHalfAwayFromZero(static_cast<float>(length) * factor);
}

// A bar rises above the high level and lasts until the profile falls below the low one.
struct CBarLevels {
    int Low;
    int High;
};

// From the first cell below the half that rises above the high level to the first after it that falls below the low
// one, or to the half.
std::optional<CInterval> findLowBorderBar(CHistogramView cells, int half, const CBarLevels& levels)
{
    int start = 0;
    while (start < half && cells[start] <= levels.High)
        ++start;
    int end = start + 1;
    while (end < half && cells[end] >= levels.Low)
        ++end;
    end = std::min(end, half);
    if (end - start < MinBorderBarCells)
        return std::nullopt;
    return CInterval{start, end};
}

// Scanning down from the last cell: from the first cell above the half that falls below the low level, which is
// included, to the last one that rises above the high level, which is not.
std::optional<CInterval> findHighBorderBar(CHistogramView cells, int half, const CBarLevels& levels)
{
    int last = static_cast<int>(cells.size()) - 1;
    while (last > half && cells[last] <= levels.High)
        --last;
    last = std::max(last, half);
    int before = last - 1;
    while (before > half && cells[before] >= levels.Low)
        --before;
    before = std::max(before, half);
    if (last - before < MinBorderBarCells)
        return std::nullopt;
    return CInterval{before, last};
}

} // namespace

bool IsFourBarImage(const Image::IImage& image)
{
    Korv::Assert(Image::IsBWImage(image));
    const Korv::CPtr<const Image::IImage> upright = orientFourBarImage(image);
    if (upright->GetHeight() < MinLengthToWidth * upright->GetWidth())
        return false;
    const CHistogramObject profile = CalculateProjectionHistogram(*upright);
    return HasFourBarProfile(profile, profile.Begin(), profile.End() - 1);
}

bool HasFourBarProfile(const CHistogramObject& profile, int first, int last)
{
    const int threshold = RoundHalfAwayFromZero(profile.GetMeanValue(profile.Begin(), profile.End()) / BarMeanDivisor);
    std::array<int, FourBars> lengths{};
    int runCount = 0;
    int runLength = 0;
    // A run's length is recorded one position longer than it is, and the ratios are tuned to that.
    const auto closeRun = [&] {
        lengths[runCount++] = runLength + 1;
        runLength = 0;
    };
    for (int position = first; position <= last; ++position) {
        const int value = GetProfileValue(profile, position);
        if (value >= threshold) {
            if (runCount == FourBars)
                return false;
            ++runLength;
            if (position == last)
                closeRun();
        } else if (runLength > 0) {
            closeRun();
        }
    }
    if (runCount != FourBars)
        return false;
    std::ranges::sort(lengths, std::greater());
    const Korv::rational wide{lengths[0] + lengths[1], 2};
    const Korv::rational narrow{lengths[2] + lengths[3], 2};
    return MinWideToNarrow * narrow <= wide && wide <= MaxWideToNarrow * narrow;
}

CBorderBars FindBorderBars(const CHistogramObject& profile, int half, float marginRatio)
{
    const float factor = getMarginFactor(marginRatio);
    if (profile.Size() < MinBorderBarCells)
        return {};
    const CHistogramView cells = profile.Cells();
    const int maximum = cells[profile.GetMaxPosition() - profile.Begin()];
    const CBarLevels levels{.Low = maximum / 4, .High = 3 * maximum / 4};
    const auto widen = [&](CInterval bar) {
        const int margin = getMargin(bar.Length(), factor);
        return CInterval{std::max(0, bar.Begin - margin), std::min(bar.End + margin, profile.Size())};
    };
    CBorderBars bars;
    if (const std::optional<CInterval> low = findLowBorderBar(cells, half, levels))
        bars.Low = widen(*low);
    if (const std::optional<CInterval> high = findHighBorderBar(cells, half, levels))
        bars.High = widen(*high);
    return bars;
}

std::vector<Korv::CRect> FindFrameBars(const Image::IImage& mask, float marginRatio)
{
    Korv::Assert(Image::IsBWImage(mask));
    const int width = mask.GetWidth();
    const int height = mask.GetHeight();
    const CProjections profiles = CalculateProjectionHistograms(mask);
    const CBorderBars across = FindBorderBars(profiles.Columns, width / 2, marginRatio);
    const CBorderBars down = FindBorderBars(profiles.Rows, height / 2, marginRatio);

    const int bottom = down.High ? std::min(down.High->Begin, height) : height;
    const int top = down.Low ? std::max(down.Low->End, 0) : 0;
    const int left = across.Low ? std::max(across.Low->End, 0) : 0;
    const int right = across.High ? std::min(across.High->Begin, width) : width;
    std::vector<Korv::CRect> bars;
    if (bottom <= top || left >= right)
        return bars;
    if (across.Low)
        bars.emplace_back(across.Low->Begin, top, across.Low->End, bottom);
    if (down.Low)
        bars.emplace_back(left, down.Low->Begin, right, down.Low->End);
    if (across.High)
        bars.emplace_back(across.High->Begin, top, across.High->End, bottom);
    if (down.High)
        bars.emplace_back(left, down.High->Begin, right, down.High->End);
    return bars;
}

} // namespace Pagora
