#include "ObjectsExtraction/Src/Api/EffectiveParams.h"

#include "ObjectsExtraction/Inc/ImagePreprocessingObjectsExtractionParams.h"
#include "ObjectsExtraction/Src/Model/Params/ObjectsExtractionParams.h"
#include "ObjectsExtraction/Src/Model/Settings/TaskOptions.h"

namespace Pagora {

namespace {

TTextGraphicsType effectiveScript(TTextGraphicsType callerScript)
{
    if (TaskOptions::ForceUnknownTextGraphicsType.Value() == TTriState::True)
        return TTextGraphicsType::Unknown;
    const TTextGraphicsType setting = Settings::TextGraphicsType.Value();
    return setting != TTextGraphicsType::Unknown ? setting : callerScript;
}

TInfoProcessingMode effectiveMode(TInfoProcessingMode callerMode)
{
    if (const TInfoProcessingMode option = TaskOptions::InfoProcessingMode.Value();
        option != TInfoProcessingMode::Unknown)
        return option;
    const TInfoProcessingMode setting = Settings::InfoProcessingMode.Value();
    return setting != TInfoProcessingMode::Unknown && IsSupported(setting) ? setting : callerMode;
}

} // namespace

void ApplyOverrides(IObjectsExtractionParams& params)
{
    // Setting the script resets this option, but only its own setting may override it.
    const bool separatesOrientations = params.GetExtractVertHorzWordsSeparately();

    params.SetTextGraphicsType(effectiveScript(params.GetTextGraphicsType()));
    params.SetInfoProcessingMode(effectiveMode(params.GetInfoProcessingMode()));
    params.SetColorOrGrayImageProhibited(
        ReadTriStateSetting(Settings::ColorOrGrayImageProhibited, params.GetColorOrGrayImageProhibited()));
    params.SetFastMode(ReadTriStateSetting(Settings::FastMode, params.GetFastMode()));
    params.SetAggressiveTextExtraction(ReadOverriddenSwitch(
        TaskOptions::UseAggressiveTextMode, Settings::AggressiveTextExtraction, params.GetAggressiveTextExtraction()));
    params.SetHas4DigitsHieroglyphs(
        ReadTriStateSetting(Settings::Has4DigitsHieroglyphs, params.GetHas4DigitsHieroglyphs()));
    params.SetExtractVertHorzWordsSeparately(
        ReadTriStateSetting(Settings::ExtractVertHorzWordsSeparately, separatesOrientations));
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
    if (const TSkewedWordsMode setting = Settings::SkewedWordsMode.Value(); setting != TSkewedWordsMode::Unknown)
        params.SetMode(setting);
}

} // namespace Pagora
