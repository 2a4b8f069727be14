/*
 * Converts between UTF-8 and UTF-16 and parses whole texts as values. Both directions work one
 * code point at a time: a take function shortens the view it is given and returns a code, and an
 * encoder turns that into units or bytes. Malformed input never stops a conversion, since a take
 * function always consumes at least one unit and reports U+FFFD. The number parsers go through
 * UTF-8 because std::from_chars reads char only.
 */
#include "Platform/Korv/Unicode.h"

#include <bit>
#include <charconv>
#include <cmath>

namespace Korv {

namespace {

constexpr char32_t Replacement = 0xFFFD;
constexpr char32_t FirstSupplementary = 0x10000;
constexpr char32_t LastCodePoint = 0x10FFFF;
constexpr char16_t HighSurrogates = 0xD800;
constexpr char16_t LowSurrogates = 0xDC00;

// The least code point that needs a UTF-8 sequence of each length.
constexpr char32_t LeastOfLength[] = {0, 0, 0x80, 0x800, FirstSupplementary};

// Takes one character off the front of the text.
char32_t takeUtf8(std::string_view& text)
{
    // The text must not be empty; FromUtf8 checks that before each call.
    const auto lead = static_cast<uint8_t>(text.front());
    text.remove_prefix(1);
    const int length = std::countl_one(lead);
    if (length == 0)
        return lead;
    // One leading 1 bit marks a continuation byte with no lead before it, and more than four begin
    // no sequence. The check also keeps length within LeastOfLength.
    if (length == 1 || length > 4)
        return Replacement;
    // Keeps the payload bits of the lead. For E2 82 AC the length is 3 and the mask 0x0F, so the
    // code goes 0x2, 0x82, 0x20AC.
    char32_t code = lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        // The byte that breaks the sequence is left in the text, so a valid character right after
        // a truncated one is still read.
        if (text.empty() || (text.front() & 0xC0) != 0x80)
            return Replacement;
        code = code << 6 | (text.front() & 0x3F);
        text.remove_prefix(1);
    }
    // Refuses overlong forms: C0 80 decodes to 0, which is below 0x80. Surrogates and codes above
    // U+10FFFF pass here and are replaced in ToUtf16.
    return code >= LeastOfLength[length] ? code : Replacement;
}

char32_t takeUtf16(std::u16string_view& text)
{
    const char16_t unit = text.front();
    text.remove_prefix(1);
    if (CUtfConvertor::IsUtf16Compatible(unit))
        return unit;
    // Only surrogates get this far. A low one that comes first, or a high one without a low one
    // after it, is replaced alone, and the unit after it stays in the text.
    if (unit >= LowSurrogates || text.empty() || (text.front() & 0xFC00) != LowSurrogates)
        return Replacement;
    // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    const char32_t code = FirstSupplementary + ((unit - HighSurrogates) << 10) + (text.front() - LowSurrogates);
    text.remove_prefix(1);
    return code;
}

void appendUtf8(std::string& text, char32_t code)
{
    int length = 4;
    // Ends at length 1 at the latest, whose least code point is 0.
    while (code < LeastOfLength[length])
        --length;
    // The cast below keeps the low byte only: for length 3 the shift gives 0x1FE0, hence the lead
    // mark 0xE0.
    const int leadBits = length == 1 ? 0 : 0xFF00 >> length;
    text += static_cast<char>(leadBits | code >> 6 * (length - 1));
    for (int i = length - 2; i >= 0; --i)
        text += static_cast<char>(0x80 | (code >> 6 * i & 0x3F));
}

template<class Number>
std::optional<Number> parseNumber(std::u16string_view text)
{
    const std::string narrow = ToUtf8(text);
    Number value{};
    const auto [end, error] = std::from_chars(narrow.data(), narrow.data() + narrow.size(), value);
    const bool isWhole = error == std::errc() && end == narrow.data() + narrow.size();
    // from_chars accepts "inf" and "nan" for a float, which isfinite turns down. Leading spaces, a
    // plus sign and values out of range have already failed as not whole.
    return isWhole && std::isfinite(value) ? std::optional(value) : std::nullopt;
}

} // namespace

bool IsSpace(char16_t code)
{
    constexpr std::u16string_view Others = u"\u0020\u0085\u00A0\u1680\u2028\u2029\u202F\u205F\u3000";
    return (code >= u'\t' && code <= u'\r') || (code >= 0x2000 && code <= 0x200A) || Others.find(code) != Others.npos;
}

CUnicodeString CUtfConvertor::ToUtf16(char32_t code)
{
    if (code < FirstSupplementary || code > LastCodePoint)
        return {static_cast<char16_t>(IsUtf16Compatible(code) ? code : Replacement)};
    code -= FirstSupplementary;
    return {
        static_cast<char16_t>(HighSurrogates + (code >> 10)), static_cast<char16_t>(LowSurrogates + (code & 0x3FF))};
}

CUnicodeString FromUtf8(std::string_view text)
{
    CUnicodeString result;
    while (!text.empty())
        result += CUtfConvertor::ToUtf16(takeUtf8(text));
    return result;
}

std::string ToUtf8(std::u16string_view text)
{
    std::string result;
    while (!text.empty())
        appendUtf8(result, takeUtf16(text));
    return result;
}

bool IsEqualNoCase(std::u16string_view a, std::u16string_view b)
{
    const auto lower = [](char16_t code) { return code >= u'A' && code <= u'Z' ? code - u'A' + u'a' : code; };
    return std::equal(
        a.begin(), a.end(), b.begin(), b.end(), [&](char16_t x, char16_t y) { return lower(x) == lower(y); });
}

std::optional<bool> ParseBool(std::u16string_view text)
{
    if (text == u"1" || IsEqualNoCase(text, u"true"))
        return true;
    if (text == u"0" || IsEqualNoCase(text, u"false"))
        return false;
    return std::nullopt;
}

std::optional<int> ParseInt(std::u16string_view text)
{
    return parseNumber<int>(text);
}

std::optional<float> ParseFloat(std::u16string_view text)
{
    return parseNumber<float>(text);
}

} // namespace Korv
