/*
 * Tries every split of the gray values in one pass over running counts and sums, and keeps the one
 * with the greatest variance between the two classes.
 */
#include "Platform/Image/GrayHistogram.h"

namespace Image {

std::optional<int> FindOtsuLevel(const CGrayHistogram& counts)
{
    constexpr int LastValue = static_cast<int>(std::tuple_size_v<CGrayHistogram>) - 1;

    double totalCount = 0;
    double totalSum = 0;
    for (int value = 0; value <= LastValue; ++value) {
        totalCount += static_cast<double>(counts[value]);
        totalSum += static_cast<double>(counts[value] * value);
    }

    std::optional<int> bestLevel;
    double bestVariance = 0;
    double lowerCount = 0;
    double lowerSum = 0;
    for (int level = 0; level < LastValue; ++level) {
        lowerCount += static_cast<double>(counts[level]);
        lowerSum += static_cast<double>(counts[level] * level);
        const double upperCount = totalCount - lowerCount;
        // An empty class has no mean, so its split is passed over.
        if (lowerCount == 0 || upperCount == 0)
            continue;
        const double distance = (totalSum - lowerSum) / upperCount - lowerSum / lowerCount;
        const double variance = lowerCount * upperCount * distance * distance;
        // Strictly greater, so the first of equal splits stays: with counts only at 10 and 20,
        // levels 10 to 19 tie and 10 is returned.
        if (variance > bestVariance) {
            bestVariance = variance;
            bestLevel = level;
        }
    }
    return bestLevel;
}

} // namespace Image
