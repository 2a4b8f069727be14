/*
 * Translates between coordinates and cell indexes around the free functions of the same names.
 * Bounds are clipped and made relative to `origin` on the way in, and positions get `origin` added
 * on the way out; sums need no such step back.
 */
#include "Toolset/Statistics/HistogramObject.h"

namespace Pagora {

void CHistogramObject::Reset(int begin, int end)
{
    // AddClamped depends on there being a cell, since its upper bound End() - 1 must not lie below
    // Begin().
    Korv::Assert(begin < end);
    origin = begin;
    cells.assign(end - begin, 0);
}

void CHistogramObject::MakeCumulative()
{
    Pagora::MakeCumulative(cells, 0, Size());
}

int CHistogramObject::FindFirstAbove(int from, int to, int threshold) const
{
    return origin + Pagora::FindFirstAbove(cells, clippedIndexOf(from), clippedIndexOf(to), threshold);
}

int CHistogramObject::FindFirstBelow(int from, int to, int threshold) const
{
    // For integers, below the threshold means at most one less. With coordinates [10, 15), a
    // search from 0 to 13 covers indexes 0 to 2 and gives 13 if nothing matches.
    return origin + FindFirstAtMost(cells, clippedIndexOf(from), clippedIndexOf(to), threshold - 1);
}

int CHistogramObject::FindLastAbove(int from, int to, int threshold) const
{
    return origin + Pagora::FindLastAbove(cells, clippedIndexOf(from), clippedIndexOf(to), threshold);
}

int CHistogramObject::FindLastBelow(int from, int to, int threshold) const
{
    return origin + FindLastAtMost(cells, clippedIndexOf(from), clippedIndexOf(to), threshold - 1);
}

int CHistogramObject::GetMaxPosition(int from, int to) const
{
    return origin + Pagora::GetMaxPosition(cells, clippedIndexOf(from), clippedIndexOf(to));
}

int CHistogramObject::GetLastMaxPosition(int from, int to) const
{
    return origin + Pagora::GetLastMaxPosition(cells, clippedIndexOf(from), clippedIndexOf(to));
}

int64_t CHistogramObject::GetSum(int from, int to) const
{
    return Pagora::GetSum(cells, clippedIndexOf(from), clippedIndexOf(to));
}

double CHistogramObject::GetMeanValue(int from, int to) const
{
    Korv::Assert(Range().Contains({from, to}));
    const auto sum = static_cast<double>(GetSum(from, to));
    return sum / (to - from + 1);
}

} // namespace Pagora
