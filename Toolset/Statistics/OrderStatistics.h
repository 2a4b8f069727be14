// Medians and quantiles. Each sorts the caller's array. An empty array, a negative weight or a fraction that is not
// strictly between 0 and 1 is an internal error.
#pragma once

#include "Platform/Korv/Rational.h"

#include <span>

namespace Pagora {

// Of two middle elements, the upper one.
int GetMedian(std::span<int> values);
// The element at floor(count * fraction).
int GetQuantile(std::span<int> values, Korv::rational fraction);

template<class T = int>
struct CWeightedValue {
    T Value{};
    T Weight{};
};

// The least value at which the running weight reaches that share of the total. With integers the share is truncated,
// so the weighted median of 1, 3 and 5 with unit weights is 1.
int GetWeightedMedian(std::span<CWeightedValue<int>> sample);
float GetWeightedMedian(std::span<CWeightedValue<float>> sample);
int GetWeightedQuantile(std::span<CWeightedValue<int>> sample, Korv::rational fraction);

} // namespace Pagora
