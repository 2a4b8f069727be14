#pragma once

#include "ObjectsExtraction/Inc/PageRegions.h"
#include "Platform/Korv/Rational.h"

namespace Pagora {

// Which regions image preprocessing looks for (all kinds, in a new object), and which the host already knows. Known
// regions join the result whether or not their kind is looked for. Their collections belong to this object and are
// never null; the host fills them in place. See IObjectsExtractionParams for what all parameters have in common.
class IImagePreprocessingObjectsExtractionParams : public virtual Korv::IObject {
public:
    // The copy shares no region with the original.
    virtual Korv::CPtr<IImagePreprocessingObjectsExtractionParams> Clone() const = 0;
    virtual bool IsEqual(const IImagePreprocessingObjectsExtractionParams& other) const = 0;

    virtual bool GetExtractTextureRegions() const = 0;
    virtual void SetExtractTextureRegions(bool value) = 0;
    virtual ITextureRegions* GetKnownTextureRegions() const = 0;

    virtual bool GetExtractGarbageRegions() const = 0;
    virtual void SetExtractGarbageRegions(bool value) = 0;
    virtual IGarbageRegions* GetKnownGarbageRegions() const = 0;

    virtual bool GetExtractPorousTextRegions() const = 0;
    virtual void SetExtractPorousTextRegions(bool value) = 0;
    virtual IPorousTextRegions* GetKnownPorousTextRegions() const = 0;

    virtual bool GetExtractMatrixPrinterRegions() const = 0;
    virtual void SetExtractMatrixPrinterRegions(bool value) = 0;
    virtual IMatrixPrinterRegions* GetKnownMatrixPrinterRegions() const = 0;

    // These three are kept for the host; extraction does not read them.
    virtual bool GetReservedOption() const = 0;
    virtual void SetReservedOption(bool value) = 0;
    virtual uint32_t GetReservedValue() const = 0;
    virtual void SetReservedValue(uint32_t value) = 0;
    virtual Korv::rational GetReservedRatio() const = 0;
    virtual void SetReservedRatio(Korv::rational value) = 0;
};

} // namespace Pagora
