// Sets of 16-bit codes by Unicode category. Each is built on first use and may be read from any thread.
#pragma once

#include "Platform/Korv/Unicode.h"

namespace Lexora::Unicode {

// The letters of all scripts, ideographs included.
const Korv::CUnicodeSet& GetLetters();

} // namespace Lexora::Unicode

namespace Lexora::LettersSets {

// Pictographs, boxes, dingbats and the like: the category So.
const Korv::CUnicodeSet& OtherSymbols();

} // namespace Lexora::LettersSets
