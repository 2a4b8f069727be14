/*
 * Tells whether the params, gradients and regions that a host passes in can be accepted. Nothing
 * is changed or kept here: each check is a const method that answers with a bool, and the
 * session's methods turn false into a refused argument. The check of the preprocessing params is
 * put together from the four checks of region lists. Those that examine their argument take null
 * as invalid, whereas the AlwaysValid overloads accept even null.
 */
#include "ObjectsExtraction/Src/Api/ValidationServices.h"

#include "ObjectsExtraction/Src/Model/PageRegions.h"
#include "ObjectsExtraction/Src/Model/Params/ObjectsExtractionParams.h"
#include "ObjectsExtraction/Src/Raster/GradientImages.h"

namespace Pagora {

bool CValidationServices::AreParamsValid(const IObjectsExtractionParams* params) const
{
    return params != nullptr && IsSupported(params->GetTextGraphicsType())
        && IsSupported(params->GetInfoProcessingMode());
}

bool CValidationServices::AlwaysValid(const Korv::IObject*) const
{
    return true;
}

bool CValidationServices::IsValueRangeValid(const IGradientImages* gradients) const
{
    if (gradients == nullptr)
        return false;
    const int low = gradients->GetLowStrength();
    const int typical = gradients->GetTypicalStrength();
    // An unknown low strength is valid only if the typical one is unknown too. Otherwise the two
    // must be in order from 0 up: 10 and 25 pass, 10 and 5 do not.
    return low == CGradientImages::UnknownStrength ? typical == low : 0 <= low && low <= typical;
}

bool CValidationServices::IsTextureRegionValid(const ITextureRegion* region) const
{
    return region != nullptr && IsRegionValid(*region);
}

bool CValidationServices::AreTextureRegionsValid(const ITextureRegions* regions) const
{
    // A missing list is invalid; the null test comes first because the list is dereferenced after
    // it.
    return regions != nullptr && AreRegionsValid(*regions);
}

bool CValidationServices::IsGarbageRegionValid(const IGarbageRegion* region) const
{
    return region != nullptr && IsRegionValid(*region);
}

bool CValidationServices::AreGarbageRegionsValid(const IGarbageRegions* regions) const
{
    return regions != nullptr && AreRegionsValid(*regions);
}

bool CValidationServices::IsPorousTextRegionValid(const IPorousTextRegion* region) const
{
    return region != nullptr && IsRegionValid(*region);
}

bool CValidationServices::ArePorousTextRegionsValid(const IPorousTextRegions* regions) const
{
    return regions != nullptr && AreRegionsValid(*regions);
}

bool CValidationServices::IsMatrixPrinterRegionValid(const IMatrixPrinterRegion* region) const
{
    return region != nullptr && IsRegionValid(*region);
}

bool CValidationServices::AreMatrixPrinterRegionsValid(const IMatrixPrinterRegions* regions) const
{
    return regions != nullptr && AreRegionsValid(*regions);
}

bool CValidationServices::AreImagePreprocessingParamsValid(
    const IImagePreprocessingObjectsExtractionParams* params) const
{
    // All four lists must be there, as a null list fails its own check. The tests stop at the
    // first failure, so the getters are not called on null params.
    return params != nullptr && AreTextureRegionsValid(params->GetKnownTextureRegions())
        && AreGarbageRegionsValid(params->GetKnownGarbageRegions())
        && ArePorousTextRegionsValid(params->GetKnownPorousTextRegions())
        && AreMatrixPrinterRegionsValid(params->GetKnownMatrixPrinterRegions());
}

bool CValidationServices::AlwaysValid(const ILineFragmentsBuilderingParams*) const
{
    return true;
}

bool CValidationServices::AlwaysValid(const ILineFragmentsFilteringParams*) const
{
    return true;
}

bool CValidationServices::AlwaysValid(const IWhiteSeparatorsExtractionParams*) const
{
    // Null passes here too, which is why ExtractWhiteSeparators tests its params for null itself.
    return true;
}

bool CValidationServices::AlwaysValid(const ISkewedWordsBuilderingParams*) const
{
    return true;
}

bool CValidationServices::AlwaysValid(const IBlackSeparatorsBuilderingParams*) const
{
    return true;
}

} // namespace Pagora
