/*
 * Turns a rectangle's own width and height into margins, each limited separately, and grows the
 * rectangle by them.
 */
#include "Toolset/Merging/MergeableNeighbourhoodParams.h"

#include "Platform/Korv/Errors.h"

#include <algorithm>

namespace Pagora {

namespace {

int calculateMargin(const CNeighbourhoodMargin& margin, int size)
{
    // With Factor 1/2, Min 4 and Max 20, size 10 gives 5, while size 100 gives 50, cut to 20.
    // Clamping needs Min <= Max, which the constructor asserts.
    return std::clamp<Korv::rational>(size * margin.Factor, margin.Min, margin.Max).Round();
}

} // namespace

CMergeableNeighbourhoodParams::CMergeableNeighbourhoodParams(
    const CNeighbourhoodMargin& horizontal, const CNeighbourhoodMargin& vertical) :
    margins{horizontal, vertical}
{
    for (const CNeighbourhoodMargin& margin : {horizontal, vertical})
        Korv::Assert(margin.Factor > 0 && 0 <= margin.Min && margin.Min <= margin.Max);
}

CSRect CMergeableNeighbourhoodParams::ExpandRect(const CSRect& rect) const
{
    return rect.Inflated(
        calculateMargin(margins.Horizontal, rect.Width()), calculateMargin(margins.Vertical, rect.Height()));
}

} // namespace Pagora
