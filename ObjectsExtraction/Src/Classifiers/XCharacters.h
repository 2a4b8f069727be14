// What the characters of a born-digital fragment say about it.
#pragma once

#include "ObjectsExtraction/Src/Classifiers/TypeMask.h"

#include <optional>

namespace Pagora {

struct CXCharInfo;

// Whether the code says nothing about the glyph.
bool IsInvalidXCharacter(const CXCharInfo& character);
// Quotes, primes and the superscripts that look like them.
bool IsQuoteLikeCharacter(char16_t code);
// Marks that are small beside a letter, or have such a part.
bool IsPunctuationCharacter(char16_t code);

// Nothing unless the fragment stands for exactly one valid character.
std::optional<char16_t> GetSingleXCharacter(const CWordFragment& fragment);

// For a fragment with an X info.
TTypeMask CalculateXTextTypeMask(const CWordFragment& fragment);

} // namespace Pagora
