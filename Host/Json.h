#pragma once

#include "Host/Findings.h"

#include <iosfwd>

namespace Host {

// The report on a page, one object to a line. Written as it is made: on a page of noise it runs to tens of megabytes.
void WriteJson(std::ostream& out, const Image::IImage& page, const CFindings& findings);

} // namespace Host
