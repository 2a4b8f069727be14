/*
 * Derives a logger's resolution from an image.
 */
#include "Toolset/Structures/DebugInfoLogger.h"

#include "Platform/Image/Image.h"

namespace Pagora {

// The image need not outlive this call.
CDebugInfoLogger::CDebugInfoLogger(const Image::IImage& image) : CDebugInfoLogger(GetImageResolution(image)) {}

} // namespace Pagora
