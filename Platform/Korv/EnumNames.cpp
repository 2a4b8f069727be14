/*
 * Searches a table of names linearly in both directions, so the first of several matching entries
 * wins; an unknown value throws, while an unknown name gives an empty optional.
 */
#include "Platform/Korv/EnumNames.h"

#include "Platform/Korv/Unicode.h"

namespace Korv {

std::string_view NameOf(CNamedValues table, int value)
{
    for (const CNamedValue& entry : table) {
        if (entry.Value == value)
            return entry.Name;
    }
    GenerateInternalError();
}

std::optional<int> FindValue(CNamedValues table, std::u16string_view name)
{
    for (const CNamedValue& entry : table) {
        if (IsEqualNoCase(FromUtf8(entry.Name), name))
            return entry.Value;
    }
    return std::nullopt;
}

} // namespace Korv
