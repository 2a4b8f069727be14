/*
 * Names the values of both enumerations and sorts scripts into groups by testing membership in
 * small bit sets. The groups may overlap, and Universal belongs to none of them, so each question
 * about it is answered with false.
 */
#include "Platform/Objects/TextGraphicsType.h"

#include "Platform/Korv/BitSet.h"

namespace Pagora {

using enum TTextGraphicsType;

static bool isOneOf(TTextGraphicsType script, const Korv::CBitSet<TextGraphicsTypeCount, TTextGraphicsType>& scripts)
{
    // Unknown is -1 and has no place in a set whose members count from 0, so it is stopped here
    // before the lookup.
    Korv::Assert(Latin <= script && script <= Universal);
    return scripts.Has(script);
}

Korv::CNamedValues NamesOf(TTextGraphicsType)
{
    // Static, so that the table still exists after the function has returned.
    static constexpr Korv::CNamedValue names[] = {{Unknown, "Unknown"}, {Latin, "Latin"}, {Cyrillic, "Cyrillic"},
        {Greek, "Greek"}, {Armenian, "Armenian"}, {Japanese, "Japanese"}, {Chinese, "Chinese"}, {Korean, "Korean"},
        {Thai, "Thai"}, {Hebrew, "Hebrew"}, {Arabic, "Arabic"}, {Vietnamese, "Vietnamese"}, {Georgian, "Georgian"},
        {Burmese, "Burmese"}, {Bangla, "Bangla"}, {Universal, "Universal"}};
    return names;
}

Korv::CNamedValues NamesOf(TInfoProcessingMode)
{
    static constexpr Korv::CNamedValue names[] = {{TInfoProcessingMode::Unknown, "Unknown"},
        {TInfoProcessingMode::RasterAndXInfo, "RasterAndXInfo"},
        {TInfoProcessingMode::OnlyRasterInfo, "OnlyRasterInfo"}, {TInfoProcessingMode::OnlyXInfo, "OnlyXInfo"}};
    return names;
}

bool IsCjkTextGraphicsType(TTextGraphicsType script)
{
    return isOneOf(script, {Japanese, Chinese, Korean});
}

bool IsSeparateLettersScript(TTextGraphicsType script)
{
    // Vietnamese is here and among the diacritic-rich scripts too: neither answer rules out the
    // other.
    return isOneOf(script, {Latin, Cyrillic, Greek, Armenian, Hebrew, Vietnamese, Georgian});
}

bool IsDiacriticRichScript(TTextGraphicsType script)
{
    return isOneOf(script, {Thai, Arabic, Vietnamese, Burmese, Bangla});
}

} // namespace Pagora
