// Images in files. A failure is a check error whose one line names the file.
#pragma once

#include "Platform/Image/Image.h"

#include <optional>
#include <string>

namespace Host {

// The first page of a PNG, TIFF, JPEG or PNM file, in the file's own colour type. Its resolution is the given one,
// else the file's, else 300 dpi with a warning.
Korv::CPtr<Image::IImage> ReadImageFile(const std::string& path, std::optional<int> resolution);

// Writes a black-and-white or colour image. The file appears whole or not at all.
void WritePngFile(const Image::IImage& image, const std::string& path);

} // namespace Host
