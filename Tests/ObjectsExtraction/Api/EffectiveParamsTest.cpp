/*
 * Checks how settings change extraction parameters. The entry object's normalising methods take
 * the caller's parameters and return a copy in which the settings in force have replaced single
 * options; the caller's object stays as it was. Scoped settings hold until the end of their block,
 * so their place in a test decides which calls see them. Task options are tested against ordinary
 * settings, and unusable values against both outcomes, being ignored and being an error.
 */
#include "Tests/Support/ModuleTest.h"
#include "Tests/Support/ScopedSettings.h"

namespace Pagora::Testing {
namespace {

using EffectiveParams = CModuleTest;

// Each option is forced both ways from the opposite value, so a setting that did nothing could not
// pass. For FastMode forced to true, the given object holds false and the expected one true; with
// "Final.FastMode" set to "True" the copy must equal the expected object. Comparing whole objects
// also shows that no other option moved.
TEST_F(EffectiveParams, EachSettingOverridesItsOwnOptionInACopy)
{
    using I = IObjectsExtractionParams;
    // Each name must stand beside its own setter, since the name becomes the settings key after
    // "Final.".
    const std::pair<std::string, void (I::*)(bool)> options[] = {
        {"ColorOrGrayImageProhibited", &I::SetColorOrGrayImageProhibited}, {"FastMode", &I::SetFastMode},
        {"AggressiveTextExtraction", &I::SetAggressiveTextExtraction},
        {"Has4DigitsHieroglyphs", &I::SetHas4DigitsHieroglyphs},
        {"ExtractVertHorzWordsSeparately", &I::SetExtractVertHorzWordsSeparately},
        {"ProhibitInvertedZonesExtraction", &I::SetProhibitInvertedZonesExtraction},
        {"ProhibitDottedSeparatorsExtraction", &I::SetProhibitDottedSeparatorsExtraction},
        {"LowMemoryMode", &I::SetLowMemoryMode}};
    for (const auto& [name, set] : options) {
        for (const bool forced : {true, false}) {
            const auto given = params->Clone();
            const auto expected = params->Clone();
            (*given.*set)(!forced);
            (*expected.*set)(forced);
            // Asked before the setting exists: without one, the parameters come back equal to what
            // was given.
            EXPECT_TRUE(extraction->NormaliseParams(given)->IsEqual(*given)) << name;

            const CScopedSetting setting(ExtractionSection, "Final." + name, forced ? "True" : "False");
            EXPECT_TRUE(extraction->NormaliseParams(given)->IsEqual(*expected)) << name;
            // The given object must still hold the opposite value, which proves that the override
            // went into a copy.
            EXPECT_FALSE(given->IsEqual(*expected)) << name;
        }
    }
}

TEST_F(EffectiveParams, TaskOptionsOutrankSettings)
{
    // Each pair sets one option to contradicting values, first in the extraction section and then
    // in the task options, whose keys are named differently. The lower-case "true" and "onlyxinfo"
    // also show that values are read without regard to case.
    const CScopedSetting settings[] = {{ExtractionSection, "Final.AggressiveTextExtraction", "True"},
        {TaskOptionsSection, "UseAggressiveTextMode", "False"}, {ExtractionSection, "Final.LowMemoryMode", "False"},
        {TaskOptionsSection, "ObjectDetection.LowMemoryMode", "True"},
        {ExtractionSection, "Final.TextGraphicsType", "Greek"},
        {TaskOptionsSection, "ForceUnknownTextGraphicsType", "true"},
        {ExtractionSection, "Final.InfoProcessingMode", "OnlyRasterInfo"},
        {TaskOptionsSection, "InfoProcessingMode", "onlyxinfo"}};

    const auto japanese = extraction->CreateObjectsExtractionParams(TTextGraphicsType::Japanese);
    const auto effective = extraction->NormaliseParams(japanese);
    EXPECT_FALSE(effective->GetAggressiveTextExtraction());
    EXPECT_TRUE(effective->GetLowMemoryMode());
    EXPECT_EQ(effective->GetTextGraphicsType(), TTextGraphicsType::Unknown);
    // No setting here names this option. The value is what the parameters hold once the script has
    // become Unknown.
    EXPECT_TRUE(effective->GetExtractVertHorzWordsSeparately());
    EXPECT_EQ(effective->GetInfoProcessingMode(), TInfoProcessingMode::OnlyXInfo);
}

// The caller separates the orientations of Latin words though its page is Chinese; an overriding script brings its own
// default, over which only the option's own setting decides.
TEST_F(EffectiveParams, OverridingScriptBringsItsOrientationsDefaultAndUnsupportedModeIsIgnored)
{
    const auto given = extraction->CreateObjectsExtractionParams(TTextGraphicsType::Chinese);
    given->SetExtractVertHorzWordsSeparately(true);
    EXPECT_TRUE(extraction->NormaliseParams(given)->GetExtractVertHorzWordsSeparately());

    // The script is overridden with the one the parameters already have. That still counts as an
    // override, so the caller's true for separate orientations gives way to the default for
    // Chinese, which is false.
    const CScopedSetting script(ExtractionSection, "Final.TextGraphicsType", "Chinese");
    // No supported mode has this number, so the setting is passed over and the mode stays
    // RasterAndXInfo.
    const CScopedSetting mode(ExtractionSection, "Final.InfoProcessingMode", "7");
    const auto effective = extraction->NormaliseParams(given);
    EXPECT_EQ(effective->GetTextGraphicsType(), TTextGraphicsType::Chinese);
    EXPECT_FALSE(effective->GetExtractVertHorzWordsSeparately());
    EXPECT_EQ(effective->GetInfoProcessingMode(), TInfoProcessingMode::RasterAndXInfo);
    EXPECT_TRUE(given->GetExtractVertHorzWordsSeparately());

    const CScopedSetting separately(ExtractionSection, "Final.ExtractVertHorzWordsSeparately", "True");
    EXPECT_TRUE(extraction->NormaliseParams(given)->GetExtractVertHorzWordsSeparately());
}

TEST_F(EffectiveParams, OtherParametersHaveSectionsOfTheirOwn)
{
    const CScopedSetting porous(R"(Pagora.ObjectsExtraction\ImagePreprocessingObjectsExtractionParams)",
        "Final.ExtractPorousTextRegions", "False");
    const auto preprocessing = extraction->CreateImagePreprocessingObjectsExtractionParams();
    // The order matters: the copy is made while the original still has the option on, and only
    // then is the original switched off to serve as the expected value. Switched off earlier, the
    // two would be equal even if the setting were ignored.
    const auto effective = extraction->NormaliseImagePreprocessingParams(preprocessing);
    preprocessing->SetExtractPorousTextRegions(false);
    EXPECT_TRUE(effective->IsEqual(*preprocessing));

    const CScopedSetting mode(R"(Pagora.ObjectsExtraction\SkewedWordsBuilderingParams)", "Final.Mode", "Receipt");
    EXPECT_EQ(extraction->NormaliseSkewedWordsParams(extraction->CreateSkewedWordsBuilderingParams())->GetMode(),
        TSkewedWordsMode::Receipt);
}

TEST_F(EffectiveParams, NullAndMeaninglessSettingsAreInternalErrors)
{
    EXPECT_THROW(extraction->NormaliseParams(nullptr), Korv::CInternalError);
    // A number that is no truth value raises an error for a switch, whereas an unsupported
    // processing mode, tested above, is ignored.
    const CScopedSetting setting(ExtractionSection, "Final.FastMode", "3");
    EXPECT_THROW(extraction->NormaliseParams(params), Korv::CInternalError);
}

} // namespace
} // namespace Pagora::Testing
