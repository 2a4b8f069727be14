/*
 * Keeps every dimension positive and multiplies ranges of them into element counts.
 */
#include "Platform/Morlen/BlobDesc.h"

#include "Platform/Korv/Errors.h"

#include <climits>
#include <functional>
#include <numeric>

namespace Morlen {

CBlobDesc::CBlobDesc(const CDimSizes& dimSizes)
{
    for (int dim = 0; dim < DimCount; ++dim)
        SetDimSize(static_cast<TBlobDim>(dim), dimSizes[dim]);
}

void CBlobDesc::SetDimSize(TBlobDim dim, int size)
{
    Korv::Assert(size > 0);
    sizes[static_cast<int>(dim)] = size;
}

bool CBlobDesc::IsAddressable() const
{
    // Multiplied as double, since an int would overflow before the comparison: 65536 * 65536 gives
    // 4294967296.0, which is refused.
    return std::accumulate(sizes.begin(), sizes.end(), 1.0, std::multiplies()) <= INT_MAX;
}

int CBlobDesc::product(TBlobDim first, TBlobDim last) const
{
    Korv::Assert(IsAddressable());
    // No partial product can overflow, as all sizes are at least 1 and their full product fits.
    return std::accumulate(
        sizes.begin() + static_cast<int>(first), sizes.begin() + static_cast<int>(last) + 1, 1, std::multiplies());
}

} // namespace Morlen
