// How often each gray value occurs in an image, and the level that splits those values into two tones.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace Image {

using CGrayHistogram = std::array<int64_t, 256>;

// The value that ends the lower of the two classes lying furthest apart (Otsu's method): the split is between it and
// the next value. Of equally good splits, the lowest. None where every value counted falls on one side of every split.
std::optional<int> FindOtsuLevel(const CGrayHistogram& counts);

} // namespace Image
