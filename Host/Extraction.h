#pragma once

#include "Host/Findings.h"
#include "Host/Options.h"
#include "Host/Page.h"

namespace Host {

// Asks the module, which must be loaded, for what the options name. The first timing is "load": the time that the page
// has already taken, and that of the images which the module adds to it.
CFindings Extract(const CPage& page, const COptions& options, double loadMilliseconds);

} // namespace Host
