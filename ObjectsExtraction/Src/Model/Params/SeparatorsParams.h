/*
 * Holds the parameters for white and black separators behind their public interfaces. The white
 * ones live in a plain record whose fields the accessors read and write, while the CStoredParams
 * base copies, compares and serialises that record as a whole. A field added to the record must
 * therefore also be added to its Serialize. The black ones are plain members with no storing of
 * their own.
 */
#pragma once

#include "ObjectsExtraction/Inc/SeparatorsParams.h"
#include "ObjectsExtraction/Src/Model/Params/StoredParams.h"

namespace Pagora {

struct CWhiteSeparatorsExtractionValues {
    static constexpr int Version = 0;

    // Each enumerator is a bit number in the stored word, so their order is part of the stored
    // form: NoTrimming alone is stored as 2. Count must stay last, and loading refuses bit 2 and
    // above.
    enum class TOption { LineHeightOnly, NoTrimming, Count };

    Korv::rational SeparatorLengthRatio = 4;
    Korv::rational WhiteRectLengthRatio{1, 2};
    Korv::rational FinderRatio{1, 2};
    COptions<TOption> Options;

    void Serialize(Korv::CArchive& archive, int version);
    bool operator==(const CWhiteSeparatorsExtractionValues&) const = default;
};

class CWhiteSeparatorsExtractionParams final : public CStoredParams<CWhiteSeparatorsExtractionParams,
                                                   IWhiteSeparatorsExtractionParams, CWhiteSeparatorsExtractionValues> {
public:
    Korv::rational GetSeparatorLengthRatio() const override { return values.SeparatorLengthRatio; }
    void SetSeparatorLengthRatio(Korv::rational value) override { values.SeparatorLengthRatio = value; }
    Korv::rational GetWhiteRectLengthRatio() const override { return values.WhiteRectLengthRatio; }
    void SetWhiteRectLengthRatio(Korv::rational value) override { values.WhiteRectLengthRatio = value; }
    Korv::rational GetFinderRatio() const override { return values.FinderRatio; }
    void SetFinderRatio(Korv::rational value) override { values.FinderRatio = value; }
    bool GetLineHeightOnly() const override { return values.Options.Has(TOption::LineHeightOnly); }
    void SetLineHeightOnly(bool value) override { values.Options.Set(TOption::LineHeightOnly, value); }
    // The interface's Option1 is the NoTrimming bit of the record.
    bool GetOption1() const override { return values.Options.Has(TOption::NoTrimming); }
    void SetOption1(bool value) override { values.Options.Set(TOption::NoTrimming, value); }

private:
    using TOption = CWhiteSeparatorsExtractionValues::TOption;
};

class CBlackSeparatorsBuilderingParams final : public IBlackSeparatorsBuilderingParams {
public:
    Korv::rational GetMaxShift() const override { return maxShift; }
    // The setters take lengths in points, not pixels, and keep them unchanged.
    void SetMaxShift(Korv::rational points) override { maxShift = points; }
    Korv::rational GetMaxGap() const override { return maxGap; }
    void SetMaxGap(Korv::rational points) override { maxGap = points; }
    Korv::rational GetMaxOverlap() const override { return maxOverlap; }
    void SetMaxOverlap(Korv::rational points) override { maxOverlap = points; }
    Korv::rational GetMinLength() const override { return minLength; }
    void SetMinLength(Korv::rational points) override { minLength = points; }

private:
    Korv::rational maxShift;
    Korv::rational maxGap;
    Korv::rational maxOverlap;
    Korv::rational minLength;
};

} // namespace Pagora
