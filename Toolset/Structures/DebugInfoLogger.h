#pragma once

namespace Image {
class IImage;
}

namespace Pagora {

// The base of extractors, builders and experts, and the place where pictures of their intermediate stages would be
// written. No logging is built in: it only keeps the resolution of the image that its owner works on.
class CDebugInfoLogger {
public:
    explicit CDebugInfoLogger(int resolution) : loggedResolution(resolution) {}
    // Unequal horizontal and vertical resolutions are an internal error.
    explicit CDebugInfoLogger(const Image::IImage& image);

    // In dots per inch.
    int Resolution() const { return loggedResolution; }

private:
    int loggedResolution;
};

} // namespace Pagora
