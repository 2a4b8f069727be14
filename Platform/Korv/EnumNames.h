// Fixed names for enumeration values. An enumeration gets them from a function NamesOf(TEnum), declared beside it,
// that returns its table.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace Korv {

struct CNamedValue {
    int Value;
    std::string_view Name;

    template<class Enum>
    constexpr CNamedValue(Enum value, std::string_view name) : Value(static_cast<int>(value)), Name(name)
    {}
};

using CNamedValues = std::span<const CNamedValue>;

// A value that is not in the table is an internal error.
std::string_view NameOf(CNamedValues table, int value);
// The first entry of that name, in any case.
std::optional<int> FindValue(CNamedValues table, std::u16string_view name);

template<class Enum>
requires std::is_enum_v<Enum> std::string_view NameOf(Enum value)
{
    return NameOf(NamesOf(value), static_cast<int>(value));
}

template<class Enum>
std::u16string UnicodeStr(Enum value)
{
    const std::string_view name = NameOf(value);
    return {name.begin(), name.end()};
}

template<class Enum>
std::optional<Enum> Value(std::u16string_view name)
{
    const std::optional<int> value = FindValue(NamesOf(Enum()), name);
    return value ? std::optional(static_cast<Enum>(*value)) : std::nullopt;
}

} // namespace Korv
