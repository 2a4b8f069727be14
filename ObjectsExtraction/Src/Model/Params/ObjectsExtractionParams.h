/*
 * Holds the main parameters of objects extraction: the script, the processing mode, a set of
 * options and the low-memory mode. The parameters class passes each call on to a values structure,
 * which also does the storing and the validity check. The script and one option are tied together,
 * because setting the script resets that option, so the order of the setter calls matters.
 */
#pragma once

#include "ObjectsExtraction/Inc/ObjectsExtractionParams.h"
#include "ObjectsExtraction/Src/Model/Params/StoredParams.h"

namespace Pagora {

struct CObjectsExtractionValues {
    // Version 1 added the low-memory mode.
    static constexpr int Version = 1;

    // The whole set is stored as one item after the script and the mode. Count must stay last,
    // since it gives the number of options.
    enum class TOption {
        ColorOrGrayImageProhibited,
        FastMode,
        AggressiveTextExtraction,
        // Only a stored form can set it.
        Unused,
        ProhibitInvertedZonesExtraction,
        ProhibitDottedSeparatorsExtraction,
        Has4DigitsHieroglyphs,
        // The one option that is derived: setting the script overwrites it.
        ExtractVertHorzWordsSeparately,
        Reserved,
        Count
    };

    // Unknown is a legal starting value, and setting it counts as not CJK, which turns
    // ExtractVertHorzWordsSeparately on.
    TTextGraphicsType TextGraphicsType = TTextGraphicsType::Unknown;
    TInfoProcessingMode InfoProcessingMode = TInfoProcessingMode::RasterAndXInfo;
    COptions<TOption> Options;
    // Kept apart from the options because it came later. It is stored after them, and loading data
    // of version 0 sets it to false.
    bool LowMemoryMode = false;

    // Stores the script and gives the words of the two orientations the script's default: found independently unless
    // the script is CJK. A host that wants otherwise sets the option after the script.
    void SetTextGraphicsType(TTextGraphicsType script);

    // Tests only the script and the mode, by asking the validation service. The options are not
    // examined.
    bool IsValid() const;
    void Serialize(Korv::CArchive& archive, int version);
    bool operator==(const CObjectsExtractionValues&) const = default;
};

class CObjectsExtractionParams final
    : public CStoredParams<CObjectsExtractionParams, IObjectsExtractionParams, CObjectsExtractionValues> {
public:
    // Goes through the setter instead of filling the field, so that the derived option is right
    // from the start: on for Thai, off for a CJK script.
    explicit CObjectsExtractionParams(TTextGraphicsType script) { SetTextGraphicsType(script); }

    TTextGraphicsType GetTextGraphicsType() const override { return values.TextGraphicsType; }
    // Discards an earlier choice made with SetExtractVertHorzWordsSeparately, even if the script
    // is the same as before.
    void SetTextGraphicsType(TTextGraphicsType script) override { values.SetTextGraphicsType(script); }
    TInfoProcessingMode GetInfoProcessingMode() const override { return values.InfoProcessingMode; }
    // Stores any code; an unsupported one shows up only when the values are checked.
    void SetInfoProcessingMode(TInfoProcessingMode mode) override { values.InfoProcessingMode = mode; }
    bool GetColorOrGrayImageProhibited() const override
    {
        return values.Options.Has(TOption::ColorOrGrayImageProhibited);
    }
    void SetColorOrGrayImageProhibited(bool value) override
    {
        values.Options.Set(TOption::ColorOrGrayImageProhibited, value);
    }
    bool GetFastMode() const override { return values.Options.Has(TOption::FastMode); }
    void SetFastMode(bool value) override { values.Options.Set(TOption::FastMode, value); }
    bool GetAggressiveTextExtraction() const override { return values.Options.Has(TOption::AggressiveTextExtraction); }
    void SetAggressiveTextExtraction(bool value) override
    {
        values.Options.Set(TOption::AggressiveTextExtraction, value);
    }
    bool GetProhibitInvertedZonesExtraction() const override
    {
        return values.Options.Has(TOption::ProhibitInvertedZonesExtraction);
    }
    void SetProhibitInvertedZonesExtraction(bool value) override
    {
        values.Options.Set(TOption::ProhibitInvertedZonesExtraction, value);
    }
    bool GetProhibitDottedSeparatorsExtraction() const override
    {
        return values.Options.Has(TOption::ProhibitDottedSeparatorsExtraction);
    }
    void SetProhibitDottedSeparatorsExtraction(bool value) override
    {
        values.Options.Set(TOption::ProhibitDottedSeparatorsExtraction, value);
    }
    bool GetHas4DigitsHieroglyphs() const override { return values.Options.Has(TOption::Has4DigitsHieroglyphs); }
    void SetHas4DigitsHieroglyphs(bool value) override { values.Options.Set(TOption::Has4DigitsHieroglyphs, value); }
    bool GetExtractVertHorzWordsSeparately() const override
    {
        return values.Options.Has(TOption::ExtractVertHorzWordsSeparately);
    }
    // Lasts only until the next call of SetTextGraphicsType, so call it after the script has been
    // set.
    void SetExtractVertHorzWordsSeparately(bool value) override
    {
        values.Options.Set(TOption::ExtractVertHorzWordsSeparately, value);
    }
    // Read from its own field, not from the options like the other switches.
    bool GetLowMemoryMode() const override { return values.LowMemoryMode; }
    void SetLowMemoryMode(bool value) override { values.LowMemoryMode = value; }
    bool GetReservedOption() const override { return values.Options.Has(TOption::Reserved); }
    void SetReservedOption(bool value) override { values.Options.Set(TOption::Reserved, value); }

private:
    using TOption = CObjectsExtractionValues::TOption;
};

// What the engine's validation service says of these codes.
bool IsSupported(TTextGraphicsType script);
// Creates the service through the factory at each call, so the service has to be registered by
// then.
bool IsSupported(TInfoProcessingMode mode);

} // namespace Pagora
