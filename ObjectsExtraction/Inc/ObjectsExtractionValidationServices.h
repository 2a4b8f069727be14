#pragma once

#include "ObjectsExtraction/Inc/AuxiliaryImages.h"
#include "ObjectsExtraction/Inc/ImagePreprocessingObjectsExtractionParams.h"
#include "ObjectsExtraction/Inc/LineFragmentsParams.h"
#include "ObjectsExtraction/Inc/ObjectsExtractionParams.h"
#include "ObjectsExtraction/Inc/SeparatorsParams.h"
#include "ObjectsExtraction/Inc/SkewedWordsBuilderingParams.h"

namespace Pagora {

inline constexpr std::string_view ObjectsExtractionValidationServicesName =
    "Pagora.ObjectsExtractionValidationServices";

// Tells whether an object is fit to be handed to the module. It needs no entry object and changes nothing. The
// `AlwaysValid` tests answer true, even for null; every other test answers false for null.
class IObjectsExtractionValidationServices : public virtual Korv::IObject {
public:
    // The script and the processing mode are supported.
    virtual bool AreParamsValid(const IObjectsExtractionParams* params) const = 0;
    // The test for all that has no other: true, even for null. The parameters that have none have their own below.
    virtual bool AlwaysValid(const Korv::IObject* object) const = 0;
    // The two strengths are both -1, or else not negative and in order.
    virtual bool IsValueRangeValid(const IGradientImages* gradients) const = 0;

    // A region is valid when its rectangle is not empty and bounds its pixels, it is said to be inverted or not, and
    // its own properties are in range. A collection is valid when all its entries are.
    virtual bool IsTextureRegionValid(const ITextureRegion* region) const = 0;
    virtual bool AreTextureRegionsValid(const ITextureRegions* regions) const = 0;
    virtual bool IsGarbageRegionValid(const IGarbageRegion* region) const = 0;
    virtual bool AreGarbageRegionsValid(const IGarbageRegions* regions) const = 0;
    virtual bool IsPorousTextRegionValid(const IPorousTextRegion* region) const = 0;
    virtual bool ArePorousTextRegionsValid(const IPorousTextRegions* regions) const = 0;
    virtual bool IsMatrixPrinterRegionValid(const IMatrixPrinterRegion* region) const = 0;
    virtual bool AreMatrixPrinterRegionsValid(const IMatrixPrinterRegions* regions) const = 0;

    // The four collections of known regions are valid.
    virtual bool AreImagePreprocessingParamsValid(const IImagePreprocessingObjectsExtractionParams* params) const = 0;

    // These parameters take any values: true, even for null.
    virtual bool AlwaysValid(const ILineFragmentsBuilderingParams* params) const = 0;
    virtual bool AlwaysValid(const ILineFragmentsFilteringParams* params) const = 0;
    virtual bool AlwaysValid(const IWhiteSeparatorsExtractionParams* params) const = 0;
    virtual bool AlwaysValid(const ISkewedWordsBuilderingParams* params) const = 0;
    virtual bool AlwaysValid(const IBlackSeparatorsBuilderingParams* params) const = 0;
};

} // namespace Pagora
