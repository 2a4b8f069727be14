// What the host says about a page: its script, and which of its sources to use.
#pragma once

#include "Platform/Korv/EnumNames.h"

namespace Pagora {

enum class TTextGraphicsType {
    Unknown = -1,
    Latin,
    Cyrillic,
    Greek,
    Armenian,
    Japanese,
    Chinese,
    Korean,
    Thai,
    Hebrew,
    Arabic,
    Vietnamese,
    Georgian,
    Burmese,
    Bangla,
    Universal
};

inline constexpr int TextGraphicsTypeCount = static_cast<int>(TTextGraphicsType::Universal) + 1;

// Whether objects come from the raster, from the born-digital content or from both.
enum class TInfoProcessingMode { Unknown = -1, RasterAndXInfo, OnlyRasterInfo, OnlyXInfo };

Korv::CNamedValues NamesOf(TTextGraphicsType);
Korv::CNamedValues NamesOf(TInfoProcessingMode);

// Asking any of these about an unknown script is an internal error.
bool IsCjkTextGraphicsType(TTextGraphicsType script);
// Whether words are made of letters that stand apart.
bool IsSeparateLettersScript(TTextGraphicsType script);
// Whether most words carry marks above or below their letters.
bool IsDiacriticRichScript(TTextGraphicsType script);

} // namespace Pagora
