#pragma once

#include "Platform/Image/Image.h"
#include "Platform/Objects/GradientRleImage.h"

namespace Pagora {

// The image is gray and at least as large as the gradient kernel.
bool CanCalculateExtendedGradients(const Image::IImage& image);

// Marks where the gray values of a page change sharply, which shows the soft and coloured lines that binarisation
// loses. A stroke's strength is the sum over its columns of the brightness step there, in gray levels.
class CExtendedGradientsCalculator {
public:
    // The scale on which the strengths of an edge are judged, in gray levels.
    static constexpr int LowStrength = 6;
    static constexpr int TypicalStrength = 20;

    struct CGradients {
        // The derivative along the rows, which marks vertical edges.
        Korv::CPtr<CGradientRleImage> Horizontal;
        // The derivative along the columns, which marks horizontal edges. It is "extended" to faint edges that are
        // long.
        Korv::CPtr<CGradientRleImage> Vertical;
    };

    // An image that `CanCalculateExtendedGradients` refuses is an internal error.
    explicit CExtendedGradientsCalculator(const Image::IImage& image);

    CGradients Calculate() const;

private:
    Korv::CPtr<const Image::IImage> image;
    // How far to either side of a faint pixel its edge must be seen, in pixels.
    int windowRadius;
};

} // namespace Pagora
