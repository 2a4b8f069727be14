/*
 * Pairs the values of each target enumeration with their names. The argument's value is not used,
 * since its type alone selects the table; a new enumeration value needs its own entry here.
 */
#include "Platform/Classification/Targets.h"

namespace Pagora {

Korv::CNamedValues NamesOf(TPageObject)
{
    using enum TPageObject;
    static constexpr Korv::CNamedValue names[] = {{Text, "Text"}, {Punctuation, "Punctuation"}};
    return names;
}

Korv::CNamedValues CjkWordFragmentsModel::NamesOf(TWordFragmentType)
{
    using enum TWordFragmentType;
    static constexpr Korv::CNamedValue names[] = {{HorizontalWord, "HorizontalWord"}, {VerticalWord, "VerticalWord"},
        {Symbol, "Symbol"}, {Punctuation, "Punctuation"}};
    return names;
}

Korv::CNamedValues CjkWordsBuilderSeedsModelDefs::NamesOf(TSeedType)
{
    static constexpr Korv::CNamedValue names[] = {{TSeedType::Seed, "Seed"}};
    return names;
}

} // namespace Pagora
