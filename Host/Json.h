#pragma once

#include "Host/Findings.h"

#include <iosfwd>

namespace Host {

// Adds the object to the report of its kind, in the layout of WriteJson.
void AddToReport(CFoundKind& kind, const CFoundObject& object);

// The report on a page, one object to a line, with the text that AddToReport made of each kind.
void WriteJson(std::ostream& out, const Image::IImage& page, const CFindings& findings);

} // namespace Host
