#pragma once

#include "Host/Findings.h"

#include <string>

namespace Host {

// The report on a page, one object to a line.
std::string FormatJson(const Image::IImage& page, const CFindings& findings);

} // namespace Host
