// Text. Characters are UTF-16 units; identifiers, paths and messages are UTF-8.
#pragma once

#include "Platform/Korv/BitSet.h"

#include <optional>
#include <string>
#include <string_view>

namespace Korv {

using CUnicodeString = std::u16string;
using CUnicodeSet = CBitSet<0x10000, char16_t>;

// The Unicode property White_Space.
bool IsSpace(char16_t code);

class CUtfConvertor {
public:
    // Whether the code point is one UTF-16 unit: false for surrogates and above U+FFFF.
    static constexpr bool IsUtf16Compatible(char32_t code)
    {
        return code < 0xD800 || (code > 0xDFFF && code <= 0xFFFF);
    }
    // One or two units; U+FFFD for what is no character.
    static CUnicodeString ToUtf16(char32_t code);
};

// A malformed sequence becomes U+FFFD.
CUnicodeString FromUtf8(std::string_view text);
std::string ToUtf8(std::u16string_view text);

// Ignores the case of ASCII letters, which are all that names consist of.
bool IsEqualNoCase(std::u16string_view a, std::u16string_view b);

// The whole text must be the value. No locale is involved.
// "true" and "1", "false" and "0", in any case.
std::optional<bool> ParseBool(std::u16string_view text);
std::optional<int> ParseInt(std::u16string_view text);
std::optional<float> ParseFloat(std::u16string_view text);

} // namespace Korv
