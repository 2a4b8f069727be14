// The machine's settings, with which an administrator overrides what hosts ask for. Their section is
// "Pagora.ObjectsExtraction\" followed by the name of the parameters, and their names begin with "Final.".
#pragma once

#include "ObjectsExtraction/Inc/SkewedWordsBuilderingParams.h"
#include "ObjectsExtraction/Src/Model/Settings/TriState.h"
#include "Platform/Korv/Settings.h"
#include "Platform/Objects/TextGraphicsType.h"

namespace Pagora {

// A setting that holds a value of Enum. What is stored is passed on unchecked.
template<class Enum>
class CEnumSetting {
public:
    CEnumSetting(std::string section, std::string name, Enum defaultValue = {}) :
        setting(std::move(section), std::move(name), static_cast<int>(defaultValue), NamesOf(Enum()))
    {}

    Enum Value() const { return static_cast<Enum>(setting.Value()); }

private:
    Korv::CCacheSetupEnum setting;
};

using CTriStateSetting = CEnumSetting<TTriState>;

// The caller's value, unless the setting forces another. A stored value that is no tri-state is an internal error.
bool ReadTriStateSetting(const CTriStateSetting& setting, bool callerValue);

namespace Settings {

// In the three enumerated settings Unknown keeps the caller's value.
extern const CEnumSetting<TTextGraphicsType> TextGraphicsType;
extern const CEnumSetting<TInfoProcessingMode> InfoProcessingMode;
extern const CTriStateSetting ColorOrGrayImageProhibited;
extern const CTriStateSetting FastMode;
extern const CTriStateSetting AggressiveTextExtraction;
extern const CTriStateSetting Has4DigitsHieroglyphs;
extern const CTriStateSetting ExtractVertHorzWordsSeparately;
extern const CTriStateSetting ProhibitInvertedZonesExtraction;
extern const CTriStateSetting ProhibitDottedSeparatorsExtraction;
extern const CTriStateSetting ProhibitParallelExecution;
extern const CTriStateSetting RunBackboneOnStripes;
extern const CTriStateSetting UseSeparatorsNN;
extern const CTriStateSetting LowMemoryMode;

extern const CTriStateSetting ExtractTextureRegions;
extern const CTriStateSetting ExtractGarbageRegions;
extern const CTriStateSetting ExtractPorousTextRegions;
extern const CTriStateSetting ExtractMatrixPrinterRegions;

extern const CEnumSetting<TSkewedWordsMode> SkewedWordsMode;

} // namespace Settings

} // namespace Pagora
