// The trained face detector, compiled into the library by the build.
#pragma once

#include <span>

namespace Image {

// dlib's frontal face detector in the form that `dlib::deserialize` reads.
std::span<const unsigned char> GetFaceDetectorModel();

} // namespace Image
