#pragma once

#include "Host/Findings.h"

namespace Host {

// The page, faded, with a frame of its kind's colour around every object.
Korv::CPtr<Image::IImage> DrawOverlay(const Image::IImage& page, const CFindings& findings);

} // namespace Host
