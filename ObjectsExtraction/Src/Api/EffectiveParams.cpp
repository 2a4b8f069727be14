/*
 * Writes overriding values into a parameter object in place. Most options follow one pattern: the
 * getter's present value goes in with the setting, and the outcome goes back through the setter. A
 * few options also have a task option that is consulted. The script, the processing mode and the
 * mode of skewed words are chosen here by explicit tests, because for them Unknown marks a source
 * that has nothing to say.
 */
#include "ObjectsExtraction/Src/Api/EffectiveParams.h"

#include "ObjectsExtraction/Inc/ImagePreprocessingObjectsExtractionParams.h"
#include "ObjectsExtraction/Src/Model/Params/ObjectsExtractionParams.h"
#include "ObjectsExtraction/Src/Model/Settings/TaskOptions.h"

#include <optional>

namespace Pagora {

namespace {

// None when the caller's script stands.
std::optional<TTextGraphicsType> overridingScript()
{
    // The task option is asked first, so it beats a setting that names a script. The result is
    // then an optional that holds Unknown, which is not the same as none: the caller's script is
    // replaced by Unknown.
    if (TaskOptions::ForceUnknownTextGraphicsType.Value() == TTriState::True)
        return TTextGraphicsType::Unknown;
    // Unknown in the setting counts as not set, so a setting can name a script but cannot force
    // Unknown.
    if (const TTextGraphicsType setting = Settings::TextGraphicsType.Value(); setting != TTextGraphicsType::Unknown)
        return setting;
    return std::nullopt;
}

TInfoProcessingMode effectiveMode(TInfoProcessingMode callerMode)
{
    // The option beats both the setting and the caller, and Unknown passes the choice on.
    if (const TInfoProcessingMode option = TaskOptions::InfoProcessingMode.Value();
        option != TInfoProcessingMode::Unknown)
        return option;
    const TInfoProcessingMode setting = Settings::InfoProcessingMode.Value();
    // The setting must also be supported. If it names an unsupported mode, the caller's mode stays
    // and no error is raised.
    return setting != TInfoProcessingMode::Unknown && IsSupported(setting) ? setting : callerMode;
}

} // namespace

void ApplyOverrides(IObjectsExtractionParams& params)
{
    // An overriding script brings its own default for the words of the two orientations, as any new script does; the
    // caller's choice of that option is kept only with the caller's script. The option's own setting has the last word.
    if (const std::optional<TTextGraphicsType> script = overridingScript())
        params.SetTextGraphicsType(*script);
    params.SetInfoProcessingMode(effectiveMode(params.GetInfoProcessingMode()));
    params.SetColorOrGrayImageProhibited(
        ReadTriStateSetting(Settings::ColorOrGrayImageProhibited, params.GetColorOrGrayImageProhibited()));
    params.SetFastMode(ReadTriStateSetting(Settings::FastMode, params.GetFastMode()));
    params.SetAggressiveTextExtraction(ReadOverriddenSwitch(
        TaskOptions::UseAggressiveTextMode, Settings::AggressiveTextExtraction, params.GetAggressiveTextExtraction()));
    params.SetHas4DigitsHieroglyphs(
        ReadTriStateSetting(Settings::Has4DigitsHieroglyphs, params.GetHas4DigitsHieroglyphs()));
    // The getter runs after the script has been set, so with an overriding script the value passed
    // on here is that script's default and not the caller's. Moving this above the script would
    // lose the setting's effect.
    params.SetExtractVertHorzWordsSeparately(
        ReadTriStateSetting(Settings::ExtractVertHorzWordsSeparately, params.GetExtractVertHorzWordsSeparately()));
    params.SetProhibitInvertedZonesExtraction(
        ReadTriStateSetting(Settings::ProhibitInvertedZonesExtraction, params.GetProhibitInvertedZonesExtraction()));
    params.SetProhibitDottedSeparatorsExtraction(ReadTriStateSetting(
        Settings::ProhibitDottedSeparatorsExtraction, params.GetProhibitDottedSeparatorsExtraction()));
    params.SetLowMemoryMode(
        ReadOverriddenSwitch(TaskOptions::LowMemoryMode, Settings::LowMemoryMode, params.GetLowMemoryMode()));
}

void ApplyOverrides(IImagePreprocessingObjectsExtractionParams& params)
{
    params.SetExtractTextureRegions(
        ReadTriStateSetting(Settings::ExtractTextureRegions, params.GetExtractTextureRegions()));
    params.SetExtractGarbageRegions(
        ReadTriStateSetting(Settings::ExtractGarbageRegions, params.GetExtractGarbageRegions()));
    params.SetExtractPorousTextRegions(
        ReadTriStateSetting(Settings::ExtractPorousTextRegions, params.GetExtractPorousTextRegions()));
    params.SetExtractMatrixPrinterRegions(
        ReadTriStateSetting(Settings::ExtractMatrixPrinterRegions, params.GetExtractMatrixPrinterRegions()));
}

void ApplyOverrides(ISkewedWordsBuilderingParams& params)
{
    // Unknown leaves the object alone, so a new one stays at Book.
    if (const TSkewedWordsMode setting = Settings::SkewedWordsMode.Value(); setting != TSkewedWordsMode::Unknown)
        params.SetMode(setting);
}

} // namespace Pagora
