#include "Platform/Objects/Measures.h"

#include "Platform/Objects/WordFragment.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <utility>

namespace Pagora::Measures {

int Median(std::span<CSample> samples)
{
    // The value found is the same in whatever order samples of equal value come, and samples alike in weight as well
    // cannot be told apart: a sort by both is as determined as a stable one, without the buffer that one takes.
    std::ranges::sort(samples, {}, [](CSample sample) { return std::pair(sample.Value, sample.Weight); });
    int64_t total = 0;
    for (const CSample sample : samples)
        total += sample.Weight;
    int64_t running = 0;
    for (const CSample sample : samples) {
        running += sample.Weight;
        if (2 * running >= total)
            return sample.Value;
    }
    return -1;
}

CSRect BandBetween(const COrientedObject& object, int baseLine, int upperLine)
{
    if (baseLine == NoTextLine || upperLine == NoTextLine)
        return {};
    return CSRect::FromRanges(
        object.Orientation(), object.Along(), {std::min(baseLine, upperLine), std::max(baseLine, upperLine)});
}

CSRect DensestBand(const COrientedObject& object, std::span<const CSRect> pieces)
{
    if (object.Rect().IsEmpty())
        return object.Rect();
    const TOrientation orientation = object.Orientation();
    const CInterval across = object.Across();
    const auto indexOf = [&](int position) { return std::clamp(position, across.Begin, across.End) - across.Begin; };

    // The bands of words and lines are seldom higher than this, and are measured thousands of times a page.
    constexpr size_t InPlace = 256;
    std::array<int64_t, InPlace> inPlace;
    std::vector<int64_t> onHeap;
    const size_t size = static_cast<size_t>(across.Length()) + 1;
    if (size > InPlace)
        onHeap.resize(size);
    const std::span<int64_t> ends = size <= InPlace ? std::span(inPlace).first(size) : std::span(onHeap);
    std::ranges::fill(ends, 0);
    for (const CSRect& piece : pieces) {
        if (piece.IsEmpty())
            continue;
        ends[indexOf(piece.Across(orientation).Begin)] += piece.Length(orientation);
        ends[indexOf(piece.Across(orientation).End)] -= piece.Length(orientation);
    }
    const std::span<int64_t> cover = ends.first(size - 1);
    std::partial_sum(cover.begin(), cover.end(), cover.begin());

    const int64_t greatest = *std::max_element(cover.begin(), cover.end());
    const auto isDense = [greatest](int64_t length) { return 3 * length >= 2 * greatest; };
    const auto before = static_cast<int>(std::find_if(cover.begin(), cover.end(), isDense) - cover.begin());
    const auto after = static_cast<int>(std::find_if(cover.rbegin(), cover.rend(), isDense) - cover.rbegin());
    return CSRect::FromRanges(orientation, object.Along(), {across.Begin + before, across.End - after});
}

} // namespace Pagora::Measures
