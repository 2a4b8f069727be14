/*
 * Declares a stateless set of const yes-or-no checks on the module's parameter and region
 * interfaces, which callers reach through the services interface or on a temporary object.
 */
#pragma once

#include "ObjectsExtraction/Inc/ObjectsExtractionValidationServices.h"

namespace Pagora {

// It has no state, so the module checks its own arguments with a temporary one.
class CValidationServices final : public IObjectsExtractionValidationServices {
public:
    bool AreParamsValid(const IObjectsExtractionParams* params) const override;
    // The overload is chosen by the static type of the pointer, so a bare nullptr is ambiguous
    // among these and needs a typed pointer. An argument of another type derived from
    // Korv::IObject, with no overload of its own, falls to this one.
    bool AlwaysValid(const Korv::IObject* object) const override;
    bool IsValueRangeValid(const IGradientImages* gradients) const override;
    bool IsTextureRegionValid(const ITextureRegion* region) const override;
    bool AreTextureRegionsValid(const ITextureRegions* regions) const override;
    bool IsGarbageRegionValid(const IGarbageRegion* region) const override;
    bool AreGarbageRegionsValid(const IGarbageRegions* regions) const override;
    bool IsPorousTextRegionValid(const IPorousTextRegion* region) const override;
    bool ArePorousTextRegionsValid(const IPorousTextRegions* regions) const override;
    bool IsMatrixPrinterRegionValid(const IMatrixPrinterRegion* region) const override;
    bool AreMatrixPrinterRegionsValid(const IMatrixPrinterRegions* regions) const override;
    bool AreImagePreprocessingParamsValid(const IImagePreprocessingObjectsExtractionParams* params) const override;
    // Keep `override` on each overload: if the interface changes a parameter type, the mismatch
    // then fails to compile instead of leaving an unrelated overload behind.
    bool AlwaysValid(const ILineFragmentsBuilderingParams* params) const override;
    bool AlwaysValid(const ILineFragmentsFilteringParams* params) const override;
    bool AlwaysValid(const IWhiteSeparatorsExtractionParams* params) const override;
    bool AlwaysValid(const ISkewedWordsBuilderingParams* params) const override;
    bool AlwaysValid(const IBlackSeparatorsBuilderingParams* params) const override;
};

} // namespace Pagora
