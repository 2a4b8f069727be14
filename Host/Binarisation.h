#pragma once

#include "Platform/Image/Image.h"

namespace Host {

// The black-and-white form of a gray page. Each pixel is judged against the paper around it, so light that fades
// gradually is forgiven, while an area that turns dark abruptly, such as a banner, stays black however large it is.
Korv::CPtr<Image::IImage> Binarise(const Image::IImage& gray);

} // namespace Host
