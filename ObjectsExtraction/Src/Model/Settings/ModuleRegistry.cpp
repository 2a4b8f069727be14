/*
 * Defines the machine's settings as global objects and turns a tri-state one into a plain yes or
 * no. Each object pairs a section with a name, and ReadTriStateSetting combines its value with the
 * one that the caller asked for. The objects are built during static initialisation, so code that
 * runs then in other files cannot count on them.
 */
#include "ObjectsExtraction/Src/Model/Settings/ModuleRegistry.h"

namespace Pagora {

bool ReadTriStateSetting(const CTriStateSetting& setting, bool callerValue)
{
    switch (setting.Value()) {
    case TTriState::Default:
        return callerValue;
    case TTriState::True:
        return true;
    case TTriState::False:
        return false;
    }
    // Reached when the stored number is none of the three, which can happen because CEnumSetting
    // casts it unchecked.
    Korv::GenerateInternalError();
}

namespace Settings {

namespace {

constexpr char Extraction[] = R"(Pagora.ObjectsExtraction\ObjectsExtractionParams)";
constexpr char Preprocessing[] = R"(Pagora.ObjectsExtraction\ImagePreprocessingObjectsExtractionParams)";
constexpr char SkewedWords[] = R"(Pagora.ObjectsExtraction\SkewedWordsBuilderingParams)";

} // namespace

// Unknown is passed as the default, so an unset setting leaves the caller's value in force.
const CEnumSetting<TTextGraphicsType> TextGraphicsType(
    Extraction, "Final.TextGraphicsType", TTextGraphicsType::Unknown);
const CEnumSetting<TInfoProcessingMode> InfoProcessingMode(
    Extraction, "Final.InfoProcessingMode", TInfoProcessingMode::Unknown);
// With no default given, the constructor's empty Enum is TTriState::Default, the first enumerator,
// so an unset switch returns the caller's value.
const CTriStateSetting ColorOrGrayImageProhibited(Extraction, "Final.ColorOrGrayImageProhibited");
const CTriStateSetting FastMode(Extraction, "Final.FastMode");
const CTriStateSetting AggressiveTextExtraction(Extraction, "Final.AggressiveTextExtraction");
const CTriStateSetting Has4DigitsHieroglyphs(Extraction, "Final.Has4DigitsHieroglyphs");
const CTriStateSetting ExtractVertHorzWordsSeparately(Extraction, "Final.ExtractVertHorzWordsSeparately");
const CTriStateSetting ProhibitInvertedZonesExtraction(Extraction, "Final.ProhibitInvertedZonesExtraction");
const CTriStateSetting ProhibitDottedSeparatorsExtraction(Extraction, "Final.ProhibitDottedSeparatorsExtraction");
const CTriStateSetting ProhibitParallelExecution(Extraction, "Final.ProhibitParallelExecution");
const CTriStateSetting RunBackboneOnStripes(Extraction, "Final.RunBackboneOnStripes");
const CTriStateSetting UseSeparatorsNN(Extraction, "Final.UseSeparatorsNN");
const CTriStateSetting LowMemoryMode(Extraction, "Final.LowMemoryMode");

const CTriStateSetting ExtractTextureRegions(Preprocessing, "Final.ExtractTextureRegions");
const CTriStateSetting ExtractGarbageRegions(Preprocessing, "Final.ExtractGarbageRegions");
const CTriStateSetting ExtractPorousTextRegions(Preprocessing, "Final.ExtractPorousTextRegions");
const CTriStateSetting ExtractMatrixPrinterRegions(Preprocessing, "Final.ExtractMatrixPrinterRegions");

const CEnumSetting<TSkewedWordsMode> SkewedWordsMode(SkewedWords, "Final.Mode", TSkewedWordsMode::Unknown);

} // namespace Settings

} // namespace Pagora
