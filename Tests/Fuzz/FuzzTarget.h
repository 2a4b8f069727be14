// What a fuzz target supplies to the shared entry points: its seeds, how it loads one input, and which refusals are
// the documented ones. Any other exception is a fault, and the entry points abort on it.
#pragma once

#include "Platform/Korv/Errors.h"

#include <cstdint>
#include <span>
#include <string>

namespace Pagora::Testing {

// Writes valid inputs into the folder, one file each, to start a corpus from.
void WriteFuzzSeeds(const std::string& folder);
// Loads one input, which is never empty.
void LoadFuzzInput(std::span<const uint8_t> input);
// Whether a check error raised by that input is a documented refusal of bad data.
bool IsDocumentedRefusal(const Korv::CCheckException& error, std::span<const uint8_t> input);

} // namespace Pagora::Testing
