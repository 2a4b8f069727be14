// Projection profiles: how much ink each column or row of an image holds.
#pragma once

#include "Platform/Korv/Rect.h"
#include "Toolset/Statistics/HistogramObject.h"

namespace Image {
class IImage;
}

namespace Pagora {

struct CProjections {
    CHistogramObject Columns;
    CHistogramObject Rows;
};

// The black pixels of a black-and-white image.
CProjections CalculateProjectionHistograms(const Image::IImage& image);

// For each column of a rectangle inside the image, its black pixels or the sum of its gray values; a colour image is an
// internal error. The null rectangle stands for the whole image.
CHistogramObject CalculateProjectionHistogram(const Image::IImage& image, const Korv::CRect& rect = {});

} // namespace Pagora
