#include "ObjectsExtraction/Barcodes/FourBarCodes.h"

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
        const int value = profile.Range().Contains(position) ? profile[position] : 0;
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
    const int count = profile.Size();
    const float factor = getMarginFactor(marginRatio);
    if (count < MinBorderBarCells)
        return {};
    const CHistogramView cells = profile.Cells();
    const int maximum = cells[profile.GetMaxPosition() - profile.Begin()];
    const int low = maximum / 4;
    const int high = 3 * maximum / 4;

    CBorderBars bars;
    int start = 0;
    while (start < half && cells[start] <= high)
        ++start;
    int end = start + 1;
    while (end < half && cells[end] >= low)
        ++end;
    end = std::min(end, half);
    if (end - start >= MinBorderBarCells) {
        const int margin = getMargin(end - start, factor);
        bars.Low = CInterval{std::max(0, start - margin), std::min(end + margin, count)};
    }

    int last = count - 1;
    while (last > half && cells[last] <= high)
        --last;
    if (last <= half)
        last = half;
    int before = last - 1;
    while (before > half && cells[before] >= low)
        --before;
    if (before <= half)
        before = half;
    if (last - before >= MinBorderBarCells) {
        const int margin = getMargin(last - before, factor);
        bars.High = CInterval{std::max(0, before - margin), std::min(last + margin, count)};
    }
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
