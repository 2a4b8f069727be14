/*
 * Averages grades by weight in integer arithmetic, and expresses a grade's distance from the best
 * as a percentage.
 */
#include "Platform/Objects/Quality.h"

#include <cmath>

namespace Pagora {

CQuality CombineQualities(std::span<const CQualityPerPiece> pieces)
{
    if (pieces.empty())
        return UndefinedQuality;
    const bool isWeighted =
        std::any_of(pieces.begin(), pieces.end(), [](const CQualityPerPiece& piece) { return piece.Weight != 0; });
    int64_t sum = 0;
    int64_t totalWeight = 0;
    for (const CQualityPerPiece& piece : pieces) {
        Korv::Assert(piece.Weight >= 0);
        // When all weights are zero each piece counts once, which also keeps the total above zero
        // for the division below.
        const int64_t weight = isWeighted ? piece.Weight : 1;
        sum += piece.Quality.IsDefined() ? piece.Quality.Value() * weight : 0;
        totalWeight += weight;
    }
    // Adding half the total first rounds to nearest: 1024 and 511 with equal weights give (1535 +
    // 1) / 2 = 768.
    return CQuality(static_cast<int>((sum + totalWeight / 2) / totalWeight));
}

int GetQualityLossPercent(CQuality quality)
{
    // A quality of 768 is 256 short of the best, which is 0.25 of the scale and gives 25.
    return static_cast<int>(std::lround(CQuality(std::abs(BestQuality - quality)).ToDouble() * 100));
}

} // namespace Pagora
