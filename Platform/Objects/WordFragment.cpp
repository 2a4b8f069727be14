/*
 * Finds the kernel band of a word from its two text lines, or from its components when the lines
 * give no band, and rates how well a mark fits a given band.
 */
#include "Platform/Objects/WordFragment.h"

#include "Platform/Korv/SmallVector.h"
#include "Platform/Objects/Measures.h"

namespace Pagora {

int CWordFragment::GetKernelHeight() const
{
    return baseLine == NoTextLine || upperLine == NoTextLine ? -1 : std::abs(baseLine - upperLine);
}

CSRect CWordFragment::GetKernelRect() const
{
    return Measures::BandBetween(*this, baseLine, upperLine);
}

CSRect CWordFragment::CalculateRoughKernelRect() const
{
    if (const CSRect kernel = GetKernelRect(); !kernel.IsEmpty())
        return kernel;
    // A word seldom has more components than this.
    Korv::CSmallVector<CSRect, 16> pieces;
    pieces.reserve(Components().size());
    for (const CRasterComponent* component : Components())
        pieces.push_back(component->Rect());
    return Measures::DensestBand(*this, pieces);
}

std::optional<CQuality> CalculateKernelOverlapQuality(CInterval across, const CWordFragment& fragment)
{
    const CInterval kernel{fragment.UpperLine(), fragment.BaseLine()};
    // The height is tested as well because an unknown line is -1: with a base line of 30, the
    // interval from -1 to 30 would pass for a real kernel.
    if (fragment.GetKernelHeight() == -1 || across.IsEmpty() || kernel.IsEmpty())
        return std::nullopt;
    // Dividing by the shorter length gives the larger share: 0 to 10 against 5 to 25 overlap by 5,
    // which makes 5/10.
    const CQuality share = CQuality::FromRatio(Overlap(across, kernel), std::min(across.Length(), kernel.Length()));
    return MultiplyQualities(share, fragment.PunctuationQuality());
}

} // namespace Pagora
