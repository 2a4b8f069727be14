/*
 * Builds each set by testing all 65536 codes against an ICU category mask, once, and then hands
 * out the same object by reference.
 */
#include "Platform/Lexora/LetterSets.h"

#include <unicode/uchar.h>

namespace Lexora {

namespace {

Korv::CUnicodeSet collect(uint32_t categoryMask)
{
    Korv::CUnicodeSet codes;
    // The counter is wider than char16_t, which would wrap after 0xFFFF and never end the loop.
    for (UChar32 code = 0; code <= 0xFFFF; ++code)
        codes.Set(static_cast<char16_t>(code), (U_GET_GC_MASK(code) & categoryMask) != 0);
    return codes;
}

} // namespace

const Korv::CUnicodeSet& Unicode::GetLetters()
{
    static const Korv::CUnicodeSet letters = collect(U_GC_L_MASK);
    return letters;
}

const Korv::CUnicodeSet& LettersSets::OtherSymbols()
{
    static const Korv::CUnicodeSet symbols = collect(U_GC_SO_MASK);
    return symbols;
}

} // namespace Lexora
