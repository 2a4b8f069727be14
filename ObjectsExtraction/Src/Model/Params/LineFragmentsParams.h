/*
 * Holds two independent sets of parameters, one for building line fragments and one for filtering
 * them. In each, a values structure keeps the data and defines its storing and equality, and a
 * parameters class exposes it through the public interface. That interface mostly calls the
 * options by number, and the number is the position in the TOption enumeration. Only the building
 * parameters depend on the script, and only when they are constructed.
 */
#pragma once

#include "ObjectsExtraction/Inc/LineFragmentsParams.h"
#include "ObjectsExtraction/Src/Model/Params/StoredParams.h"
#include "Platform/Objects/TextGraphicsType.h"

namespace Pagora {

struct CLineFragmentsBuilderingValues {
    static constexpr int Version = 0;

    // The positions count from 0 and match the numbers in the accessors:
    // SkipMarksMergeByNeighbours is option 0 and JoinUnderscores is option 10. Inserting a name in
    // the middle would break that match.
    enum class TOption {
        SkipMarksMergeByNeighbours,
        SkipMarksAttachment,
        // Still has accessors, as option 2, and is switched on for CJK scripts, so it takes part
        // in equality and in the stored form.
        Unused,
        UseLineLengthInMerge,
        LooseMarksGeometry,
        HieroglyphLineRules,
        RelaxedMergeRules,
        FarMarksGeometry,
        // Position 8, the one option that the interface calls by a name instead of a number.
        AllowXRasterImageWords,
        PermissiveMarks,
        JoinUnderscores,
        Count
    };

    // Starts at the interface's constant for no limit.
    int ShiftTolerance = ILineFragmentsBuilderingParams::NoGapLimit;
    // The constructor replaces this with 7/8 for CJK scripts. The other two ratios do not depend
    // on the script.
    Korv::rational GapToHeightRatio = 2;
    Korv::rational EdgeShiftRatio = 1;
    Korv::rational ThirdRatio = 4;
    // Empty unless the constructor fills it for the script.
    COptions<TOption> Options;

    void Serialize(Korv::CArchive& archive, int version);
    bool operator==(const CLineFragmentsBuilderingValues&) const = default;
};

class CLineFragmentsBuilderingParams final : public CStoredParams<CLineFragmentsBuilderingParams,
                                                 ILineFragmentsBuilderingParams, CLineFragmentsBuilderingValues> {
public:
    // The script only selects the defaults; an unknown one is an internal error.
    explicit CLineFragmentsBuilderingParams(TTextGraphicsType script);

    int GetShiftTolerance() const override { return values.ShiftTolerance; }
    // This setter and those of the ratios store the value as given, with no check of its range.
    void SetShiftTolerance(int pixels) override { values.ShiftTolerance = pixels; }
    Korv::rational GetGapToHeightRatio() const override { return values.GapToHeightRatio; }
    void SetGapToHeightRatio(Korv::rational value) override { values.GapToHeightRatio = value; }
    Korv::rational GetEdgeShiftRatio() const override { return values.EdgeShiftRatio; }
    void SetEdgeShiftRatio(Korv::rational value) override { values.EdgeShiftRatio = value; }
    Korv::rational GetThirdRatio() const override { return values.ThirdRatio; }
    void SetThirdRatio(Korv::rational value) override { values.ThirdRatio = value; }
    bool GetOption0() const override { return values.Options.Has(TOption::SkipMarksMergeByNeighbours); }
    void SetOption0(bool value) override { values.Options.Set(TOption::SkipMarksMergeByNeighbours, value); }
    bool GetOption1() const override { return values.Options.Has(TOption::SkipMarksAttachment); }
    void SetOption1(bool value) override { values.Options.Set(TOption::SkipMarksAttachment, value); }
    bool GetOption2() const override { return values.Options.Has(TOption::Unused); }
    void SetOption2(bool value) override { values.Options.Set(TOption::Unused, value); }
    bool GetOption3() const override { return values.Options.Has(TOption::UseLineLengthInMerge); }
    void SetOption3(bool value) override { values.Options.Set(TOption::UseLineLengthInMerge, value); }
    // Options 4, 5 and 7 can only be read through this class. Their values come from the script
    // given to the constructor or from stored parameters.
    bool GetOption4() const override { return values.Options.Has(TOption::LooseMarksGeometry); }
    bool GetOption5() const override { return values.Options.Has(TOption::HieroglyphLineRules); }
    bool GetOption6() const override { return values.Options.Has(TOption::RelaxedMergeRules); }
    void SetOption6(bool value) override { values.Options.Set(TOption::RelaxedMergeRules, value); }
    // On from construction only for Arabic, just as option 4 is only for Thai and Burmese.
    bool GetOption7() const override { return values.Options.Has(TOption::FarMarksGeometry); }
    bool GetAllowXRasterImageWords() const override { return values.Options.Has(TOption::AllowXRasterImageWords); }
    void SetAllowXRasterImageWords(bool value) override { values.Options.Set(TOption::AllowXRasterImageWords, value); }
    bool GetOption9() const override { return values.Options.Has(TOption::PermissiveMarks); }
    void SetOption9(bool value) override { values.Options.Set(TOption::PermissiveMarks, value); }
    bool GetOption10() const override { return values.Options.Has(TOption::JoinUnderscores); }
    void SetOption10(bool value) override { values.Options.Set(TOption::JoinUnderscores, value); }

private:
    using TOption = CLineFragmentsBuilderingValues::TOption;
};

struct CLineFragmentsFilteringValues {
    static constexpr int Version = 0;

    // The numbering works as for the building options: the position is the number in the accessor
    // names.
    enum class TOption {
        SetPicturesAside,
        KeepLowQualityLines,
        KeepShortLines,
        HieroglyphFilterRules,
        KeepLinesWithoutMargins,
        // Has no accessors, but it holds position 5, so that KeepThinLines stays option 6.
        Unused,
        KeepThinLines,
        Count
    };

    // All options start off, whatever the script.
    COptions<TOption> Options;

    void Serialize(Korv::CArchive& archive, int version);
    bool operator==(const CLineFragmentsFilteringValues&) const = default;
};

// There is no constructor that takes a script. A host that wants the hieroglyph rules has to
// switch option 3 on itself.
class CLineFragmentsFilteringParams final : public CStoredParams<CLineFragmentsFilteringParams,
                                                ILineFragmentsFilteringParams, CLineFragmentsFilteringValues> {
public:
    bool GetOption0() const override { return values.Options.Has(TOption::SetPicturesAside); }
    void SetOption0(bool value) override { values.Options.Set(TOption::SetPicturesAside, value); }
    bool GetOption1() const override { return values.Options.Has(TOption::KeepLowQualityLines); }
    void SetOption1(bool value) override { values.Options.Set(TOption::KeepLowQualityLines, value); }
    bool GetOption2() const override { return values.Options.Has(TOption::KeepShortLines); }
    void SetOption2(bool value) override { values.Options.Set(TOption::KeepShortLines, value); }
    bool GetOption3() const override { return values.Options.Has(TOption::HieroglyphFilterRules); }
    void SetOption3(bool value) override { values.Options.Set(TOption::HieroglyphFilterRules, value); }
    bool GetOption4() const override { return values.Options.Has(TOption::KeepLinesWithoutMargins); }
    void SetOption4(bool value) override { values.Options.Set(TOption::KeepLinesWithoutMargins, value); }
    // The numbers go from 4 to 6 because position 5 is not exposed.
    bool GetOption6() const override { return values.Options.Has(TOption::KeepThinLines); }
    void SetOption6(bool value) override { values.Options.Set(TOption::KeepThinLines, value); }

private:
    using TOption = CLineFragmentsFilteringValues::TOption;
};

} // namespace Pagora
