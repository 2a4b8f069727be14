/*
 * Holds the parameters of image preprocessing: a switch for each kind of region, the regions of
 * each kind that are known beforehand, and some reserved values. The parameters class only passes
 * calls on to a values structure, which can be copied, compared, checked and stored as a whole.
 * CKnownRegions makes this possible by wrapping a shared collection object so that copies do not
 * share it.
 */
#pragma once

#include "ObjectsExtraction/Inc/ImagePreprocessingObjectsExtractionParams.h"
#include "ObjectsExtraction/Src/Model/Params/StoredParams.h"

namespace Pagora {

// A collection of regions that behaves as a value: a copy has regions of its own, and equality compares them in order.
template<class Kind>
class CKnownRegions {
public:
    // Starts with an empty collection, so Get has an object to return from the beginning.
    CKnownRegions();
    CKnownRegions(const CKnownRegions& other);
    // Without assignment here, the structure that holds these members cannot be assigned either.
    // It can only be copied by construction, and moving it makes a full copy as well, since no
    // move constructor is declared.
    CKnownRegions& operator=(const CKnownRegions&) = delete;

    // Constant only in the pointer: the collection can be changed through it, and the change is a
    // change of this value. The pointer carries no reference.
    IPageRegions<Kind>* Get() const { return regions; }
    bool operator==(const CKnownRegions& other) const;

private:
    Korv::CPtr<IPageRegions<Kind>> regions;
};

struct CImagePreprocessingObjectsExtractionValues {
    static constexpr int Version = 0;

    // Count stays last, so that its value, 5, is the number of options.
    enum class TOption { Texture, Garbage, PorousText, MatrixPrinter, Reserved, Count };

    Korv::rational ReservedRatio;
    uint32_t ReservedValue = 0;
    // The four kinds are switched on from the start; only the reserved option is off.
    COptions<TOption> Options{TOption::Texture, TOption::Garbage, TOption::PorousText, TOption::MatrixPrinter};
    CKnownRegions<ITextureRegion> TextureRegions;
    CKnownRegions<IGarbageRegion> GarbageRegions;
    CKnownRegions<IMatrixPrinterRegion> MatrixPrinterRegions;
    CKnownRegions<IPorousTextRegion> PorousTextRegions;

    bool IsValid() const;
    void Serialize(Korv::CArchive& archive, int version);
    // Members are compared in the order of declaration, so the costly comparison of regions is
    // reached only when the simple values agree.
    bool operator==(const CImagePreprocessingObjectsExtractionValues&) const = default;
};

class CImagePreprocessingObjectsExtractionParams final
    : public CStoredParams<CImagePreprocessingObjectsExtractionParams, IImagePreprocessingObjectsExtractionParams,
          CImagePreprocessingObjectsExtractionValues> {
public:
    bool GetExtractTextureRegions() const override { return values.Options.Has(TOption::Texture); }
    void SetExtractTextureRegions(bool value) override { values.Options.Set(TOption::Texture, value); }
    // There is no setter for the collection. The host edits the returned one in place, and its
    // changes take effect at once, without any check here.
    ITextureRegions* GetKnownTextureRegions() const override { return values.TextureRegions.Get(); }
    // The switch and the known regions are independent: turning it off leaves the collection as it
    // is.
    bool GetExtractGarbageRegions() const override { return values.Options.Has(TOption::Garbage); }
    void SetExtractGarbageRegions(bool value) override { values.Options.Set(TOption::Garbage, value); }
    IGarbageRegions* GetKnownGarbageRegions() const override { return values.GarbageRegions.Get(); }
    bool GetExtractPorousTextRegions() const override { return values.Options.Has(TOption::PorousText); }
    void SetExtractPorousTextRegions(bool value) override { values.Options.Set(TOption::PorousText, value); }
    IPorousTextRegions* GetKnownPorousTextRegions() const override { return values.PorousTextRegions.Get(); }
    bool GetExtractMatrixPrinterRegions() const override { return values.Options.Has(TOption::MatrixPrinter); }
    void SetExtractMatrixPrinterRegions(bool value) override { values.Options.Set(TOption::MatrixPrinter, value); }
    IMatrixPrinterRegions* GetKnownMatrixPrinterRegions() const override { return values.MatrixPrinterRegions.Get(); }
    bool GetReservedOption() const override { return values.Options.Has(TOption::Reserved); }
    void SetReservedOption(bool value) override { values.Options.Set(TOption::Reserved, value); }
    uint32_t GetReservedValue() const override { return values.ReservedValue; }
    void SetReservedValue(uint32_t value) override { values.ReservedValue = value; }
    Korv::rational GetReservedRatio() const override { return values.ReservedRatio; }
    void SetReservedRatio(Korv::rational value) override { values.ReservedRatio = value; }

private:
    using TOption = CImagePreprocessingObjectsExtractionValues::TOption;
};

} // namespace Pagora
