// Questions about the host's text that need no words to be built.
#pragma once

#include "Platform/Objects/XPageContent.h"

namespace Pagora {

// Whether the host knows the ink of any character; without that, dots and underscores cannot be told from rules.
bool HasXTextCharacters(const IXPageContent& content);

// The bounds of the characters that are not white space, in the content's coordinates; empty when there are none.
Korv::CRect GetNonSpaceCharactersRect(const IXTextRun& run);

// False for symbols and for the letters shaped like a cross, which alone are more likely a mark than text.
bool IsSignificantXCharacter(char16_t code);

} // namespace Pagora
