// What classifiers tell apart. Some models name their targets after an enumeration: `Korv::NameOf` gives the name.
#pragma once

#include "Platform/Korv/EnumNames.h"
#include "Platform/Korv/Unicode.h"

#include <vector>

namespace Pagora {

// One of the things that a classifier tells apart, with the names under which it is known.
struct CClassificationTarget {
    std::vector<Korv::CUnicodeString> Identifiers;

    friend bool operator==(const CClassificationTarget&, const CClassificationTarget&) = default;
};

enum class TPageObject { Text, Punctuation };
Korv::CNamedValues NamesOf(TPageObject);

namespace CjkWordFragmentsModel {

inline constexpr std::string_view Group = "Pagora.CjkWordFragments";

enum class TWordFragmentType { HorizontalWord, VerticalWord, Symbol, Punctuation };
Korv::CNamedValues NamesOf(TWordFragmentType);

} // namespace CjkWordFragmentsModel

namespace CjkWordsBuilderSeedsModelDefs {

enum class TSeedType { Seed };
Korv::CNamedValues NamesOf(TSeedType);

} // namespace CjkWordsBuilderSeedsModelDefs

} // namespace Pagora
