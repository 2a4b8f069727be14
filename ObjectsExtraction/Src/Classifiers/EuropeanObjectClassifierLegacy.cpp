/*
 * Classifies a fragment by measuring it and turning the type mask that the rules grant into
 * qualities. Once a list is classified, PostprocessList withdraws masks that the neighbouring
 * fragments contradict.
 */
#include "ObjectsExtraction/Src/Classifiers/EuropeanObjectClassifierLegacy.h"

#include "ObjectsExtraction/Src/Classifiers/LegacyListRules.h"
#include "ObjectsExtraction/Src/Classifiers/LegacyRules.h"
#include "Toolset/Structures/PositionSort.h"

namespace Pagora {

CQuality CEuropeanObjectClassifierLegacy::ClassifyByProportions(
    int resolution, const CObjectClassifierOptions& options, const CWordFragment& fragment)
{
    const CQuality elongation = RisingRamp(fragment.Length(), 0, 2 * fragment.Thickness());
    return MultiplyQualities(
        elongation, CEuropeanObjectClassifierLegacy(options, resolution).Classify(fragment).TextQuality);
}

CObjectClassificationResult CEuropeanObjectClassifierLegacy::Classify(const CWordFragment& fragment)
{
    // The features may be built only after this check, since the rules divide by the run counts.
    if (!CLegacyFragmentFeatures::CanMeasure(fragment))
        return NoRasterResult;
    const CLegacyFragmentFeatures features(fragment, Resolution());
    return CObjectClassificationResult::FromTypeMask(CalculateLegacyTypeMask(features, Options().AggressiveMode));
}

void CEuropeanObjectClassifierLegacy::PostprocessList(CWordFragmentsList& list, CWordFragmentsList* otherList)
{
    // The rules scan forward from a large fragment and stop at the first one that begins beyond
    // it, so sorting comes first.
    SortListByPosition(list, TSortEdge::Top);
    RecheckLargeFragments(list, Resolution(), Options().AggressiveMode, PageRaster());
    if (otherList != nullptr) {
        SortListByPosition(*otherList, TSortEdge::Top);
        CheckCrossingFragments(list, *otherList, Resolution());
    }
}

} // namespace Pagora
