/*
 * Picks elements by rank or by running weight after sorting the sample in place. The weighted
 * functions share two steps: sortAndWeigh orders the sample and gives its total weight, then
 * findValueAtWeight walks it until the wanted share is used up.
 */
#include "Toolset/Statistics/OrderStatistics.h"

#include <algorithm>
#include <tuple>

namespace Pagora {

namespace {

int64_t takeShare(int64_t total, Korv::rational fraction)
{
    Korv::Assert(0 < fraction && fraction < 1);
    // The product stays a fraction until the division drops the rest, so no floating-point error
    // can shift the index: half of 5 gives 2.
    const Korv::rational share = total * fraction;
    return share.Numerator() / share.Denominator();
}

template<class Sum, class T>
Sum sortAndWeigh(std::span<CWeightedValue<T>> sample)
{
    Korv::Assert(!sample.empty());
    Korv::Assert(std::all_of(sample.begin(), sample.end(), [](const auto& item) { return item.Weight >= 0; }));
    std::stable_sort(sample.begin(), sample.end(),
        [](const auto& a, const auto& b) { return std::tie(a.Value, a.Weight) < std::tie(b.Value, b.Weight); });
    Sum total = 0;
    for (const auto& item : sample)
        total += item.Weight;
    return total;
}

template<class Sum, class T>
T findValueAtWeight(std::span<CWeightedValue<T>> sorted, Sum target)
{
    // Weights 2, 3, 5 and target 5 leave 3, then 0, so the second value is returned. A target of 0
    // gives the first item, even one of weight 0.
    for (const auto& item : sorted) {
        target -= item.Weight;
        if (target <= 0)
            return item.Value;
    }
    Korv::GenerateInternalError();
}

} // namespace

int GetMedian(std::span<int> values)
{
    return GetQuantile(values, {1, 2});
}

int GetQuantile(std::span<int> values, Korv::rational fraction)
{
    Korv::Assert(!values.empty());
    const int64_t index = takeShare(std::ssize(values), fraction);
    std::sort(values.begin(), values.end());
    return values[index];
}

int GetWeightedMedian(std::span<CWeightedValue<int>> sample)
{
    return GetWeightedQuantile(sample, {1, 2});
}

float GetWeightedMedian(std::span<CWeightedValue<float>> sample)
{
    // The sorting happens while the arguments are evaluated, and `sample` views the same array, so
    // the walk sees it in order.
    return findValueAtWeight(sample, sortAndWeigh<float>(sample) * 0.5f);
}

int GetWeightedQuantile(std::span<CWeightedValue<int>> sample, Korv::rational fraction)
{
    return findValueAtWeight(sample, takeShare(sortAndWeigh<int64_t>(sample), fraction));
}

} // namespace Pagora
