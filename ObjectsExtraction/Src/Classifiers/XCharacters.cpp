/*
 * Judges a fragment by its character codes instead of its raster. GetSingleXCharacter narrows the
 * fragment to one reliable code, and CalculateXTextTypeMask turns that code, or the lack of one,
 * into a type mask.
 */
#include "ObjectsExtraction/Src/Classifiers/XCharacters.h"

#include "Platform/Objects/WordFragment.h"

namespace Pagora {

namespace {

bool isOneOf(char16_t code, std::u16string_view codes)
{
    return codes.find(code) != std::u16string_view::npos;
}

} // namespace

bool IsInvalidXCharacter(const CXCharInfo& character)
{
    return !character.IsCodeReliable() || character.Code == CXCharInfo::UnknownCode;
}

bool IsQuoteLikeCharacter(char16_t code)
{
    const bool isTypographicQuote = u'\u2018' <= code && code <= u'\u201F';
    const bool isPrime = u'\u2032' <= code && code <= u'\u2037';
    return isTypographicQuote || isPrime || isOneOf(code, u"\"'^`²³´¹º");
}

bool IsPunctuationCharacter(char16_t code)
{
    const bool isDash = u'\u2010' <= code && code <= u'\u2015';
    const bool isLeader = u'\u2024' <= code && code <= u'\u2027';
    // The bullets U+2022 and U+2043 lie outside the ranges above and are therefore listed singly.
    return isDash || isLeader || isOneOf(code, u"!,-.?_¡·¿•‾⁃。") || IsQuoteLikeCharacter(code);
}

std::optional<char16_t> GetSingleXCharacter(const CWordFragment& fragment)
{
    if (fragment.XInfo() == nullptr || fragment.XInfo()->Objects().size() != 1)
        return std::nullopt;
    // The only object may be something other than a text run; the cast then gives null and there
    // is no character.
    const auto* text = dynamic_cast<const CXTextRunObjectInfo*>(fragment.XInfo()->Objects().front().Get());
    if (text == nullptr || text->CharCount() != 1)
        return std::nullopt;
    const CXCharInfo character = text->Run().GetCharInfo(text->First());
    return IsInvalidXCharacter(character) ? std::nullopt : std::optional(character.Code);
}

TTypeMask CalculateXTextTypeMask(const CWordFragment& fragment)
{
    using namespace TypeMask;
    if (const std::optional<char16_t> code = GetSingleXCharacter(fragment); code && IsPunctuationCharacter(*code))
        return Punctuation;
    // Reached by longer text too, even if it is all punctuation: a run of three full stops gets
    // the text bits. Body and headline bits are set together, as size is not looked at here.
    return HasXImageObjects(fragment) ? Other : PossibleText | Plausible | Probable | Word;
}

} // namespace Pagora
