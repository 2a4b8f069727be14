#pragma once

#include "Inc/SRect.h"
#include "Platform/Image/Image.h"
#include "Platform/Image/RleImageData.h"

#include <span>
#include <vector>

namespace Pagora {

// For each rectangle a buffer of its size with room for any content. The caller writes the lines.
std::vector<Korv::CPtr<CRLEImageData>> CreateRleRastersForRects(std::span<const CSRect> rects);

// Cuts many rectangles out of a black-and-white image in one pass over its lines. They may overlap and nest.
class CRleImagesCutter {
public:
    // A rectangle that is empty or not wholly inside the image is an internal error.
    CRleImagesCutter(const Image::IImage& image, std::span<const CSRect> rects);

    // The pixels of each rectangle, with its corner as origin, in the order of the rectangles.
    std::vector<Korv::CPtr<CRLEImageData>> Cut() const;

private:
    Korv::CPtr<const Image::IImage> image;
    std::vector<CSRect> rects;
    CSRect bounds;
    // Indices of the rectangles in the order in which the pass reaches them.
    std::vector<int> orderByTop;
};

} // namespace Pagora
